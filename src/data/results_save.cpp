#include "data/results_save.h"

#include "data/current_game.h"
#include "data/draw_calendar.h"
#include "data/game_file.h"
#include "data/results_file.h"
#include "base/IniGrammar.h"

#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ResultsFile {

namespace {

// The value a row is written as: its numbers, each followed by a blank. Another game's
// line keeps every place: an empty cell is 0, and so is each place era (when given) does
// not draw.
void RowValue(const TCellSource &grid, const SavePlan &plan, int r, QString &value, const TEra *era = nullptr)
{
    value.resize(0);
    for (int j = 1; j <= plan.columns; ++j) {
        if (plan.anotherGame) {
            const QString text = era && !EraDrawsPlace(*era, j - 1) ? QString() : grid.CellText(j + 1, r - 1);
            value += text.trimmed().isEmpty() ? QStringLiteral("0") : text;
        } else {
            value += grid.CellText(j + 1, r - 1);
        }
        value += QLatin1Char(' ');
    }
}

// Whether the grid's row r reads as the stored numbers (the low eight bits of each, as a
// reload keeps them).
bool RowReadsAsStored(const TCellSource &grid, const SavePlan &plan, int r, const DrawSlot &stored, uint64_t kept, QString &value)
{
    const int columns = plan.columns;
    // Cells that are each one plain number compare directly; anything else (an empty cell,
    // two numbers in one) through the value the row would be written as.
    uint32_t shownNumbers[MostLineValues] = {};
    if (grid.RowNumbers(2, columns, r - 1, shownNumbers) == columns) {
        // The low bytes of the first eight, packed as the scan packs them (kept drops those
        // past the columns).
#if defined(__SSE2__)
        const __m128i low = _mm_set1_epi32(0xFF);
        const __m128i first = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(shownNumbers)), low);
        const __m128i next = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(shownNumbers + 4)), low);
        const __m128i words = _mm_packs_epi32(first, next);
        const uint64_t shownPacked = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(words, words))) & kept;
#else
        uint64_t shownPacked = 0;
        for (int j = 0; j < std::min(columns, 8); ++j)
            shownPacked |= static_cast<uint64_t>(shownNumbers[j] & 0xFF) << (8 * j);
#endif
        if (columns > 8) [[unlikely]] {
            for (int j = 8; j < columns; ++j)
                if ((shownNumbers[j] & 0xFF) != static_cast<uint32_t>(StoredValue(stored, j)))
                    return false;
        }
        return shownPacked == (stored.numbers & kept);
    }
    RowValue(grid, plan, r, value);
    if (plan.anotherGame) {
        const std::vector<int16_t> shown = ParseNumberList(QStringView(value).left(TIniFile::MaxValueLength), columns - 1);
        for (int j = 0; j < columns; ++j)
            if ((shown[static_cast<size_t>(j)] & 0xFF) != StoredValue(stored, j))
                return false;
        return true;
    }
    const std::array<uint8_t, 7> shown = DecodeDrawLine(value);
    for (int j = 0; j < columns; ++j)
        if (shown[static_cast<size_t>(j)] != static_cast<uint8_t>(stored.numbers >> (8 * j)))
            return false;
    return true;
}

// A row past the file's last draw that holds no number (zeros or empty cells: a draw the
// list shows as missing, as between the file's draws and an import's) is no draw to write.
bool RowHoldsNoNumber(const TCellSource &grid, int columns, int r)
{
    for (int j = 0; j < columns; ++j) {
        uint32_t v = 0;
        if (grid.CellNumber(2 + j, r - 1, v) ? v != 0 : !grid.CellText(2 + j, r - 1).trimmed().isEmpty())
            return false;
    }
    return true;
}

// A row is written when a reload would not give what the grid shows; rows past the file's
// last draw are the user's new draws and written, unless they hold no number.
void MarkChangedRows(const Scan &scan, const TCellSource &grid, SavePlan &plan)
{
    const uint64_t kept = plan.columns >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * plan.columns)) - 1;
    plan.changed.assign(static_cast<size_t>(plan.rows) + 1, 0);
    plan.anyChanged = plan.rows > scan.rowCount;
    QString value;
    value.reserve(64);
    for (int r = 1; r <= plan.rows; ++r) {
        const bool same = r <= scan.rowCount ? RowReadsAsStored(grid, plan, r, scan.draws[static_cast<size_t>(r)], kept, value)
                                             : RowHoldsNoNumber(grid, plan.columns, r);
        plan.changed[static_cast<size_t>(r)] = !same;
        plan.anyChanged |= !same;
    }
}

// New lines for changed draws that no line names: after the line of the nearest lower
// draw, else before the first line of a draw, else after the section's last entry.
void PlaceNewLines(const Scan &scan, SavePlan &plan)
{
    int32_t front = scan.numbersHeader, lastEntry = scan.numbersHeader;
    bool seenDraw = false;
    for (int32_t i = scan.numbersHeader + 1; scan.numbersHeader >= 0 && i <= plan.numbersEnd; ++i) {
        const FileLine &l = scan.lines[static_cast<size_t>(i)];
        if (l.key.size() == 0)
            continue;
        lastEntry = i;
        if (l.draw != 0 && !seenDraw) {
            seenDraw = true;
            front = i - 1;
        }
    }
    if (!seenDraw)
        front = lastEntry;
    int32_t previous = -1;
    for (int d = 1; d <= plan.rows; ++d) {
        const int32_t at = scan.LineOf(d);
        if (at >= 0)
            previous = at;
        else if (plan.changed[static_cast<size_t>(d)])
            plan.inserts.emplace_back(previous >= 0 ? previous : front, static_cast<uint16_t>(d));
    }
    std::stable_sort(plan.inserts.begin(), plan.inserts.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
}

// Lines copied from the file and lines written new, each with the right line end: a copied
// line keeps its own, and so does a line written in place of one; a new line takes the end
// of the line before it (the file's first where none is, or where that had none).
class LineWriter {
public:
    LineWriter(const QByteArray &bytes, const QByteArray &firstEnd, QByteArray &out)
        : bytes_(bytes), firstEnd_(firstEnd), lastEnd_(firstEnd), out_(out)
    {
    }

    void Copy(const FileLine &l)
    {
        if (pendingEnd_) {
            Flush();
            out_ += firstEnd_;
        }
        // Lines that follow each other in the file are copied as one run.
        if (l.start != runEnd_ || runStart_ == runEnd_) {
            Flush();
            runStart_ = l.start;
        }
        runEnd_ = l.next;
        const QByteArrayView end = EndOf(l);
        pendingEnd_ = end.isEmpty();
        lastEnd_ = pendingEnd_ ? QByteArrayView(firstEnd_) : end;
    }

    // replaced: the line this one takes the place of; it keeps that line's end (the file's
    // first for the file's last line, which had none).
    void Add(QByteArrayView text, const FileLine *replaced = nullptr)
    {
        Flush();
        if (pendingEnd_)
            out_ += firstEnd_;
        out_ += text;
        if (replaced) {
            const QByteArrayView own = EndOf(*replaced);
            lastEnd_ = own.isEmpty() ? QByteArrayView(firstEnd_) : own;
        }
        out_ += lastEnd_;
        pendingEnd_ = false;
    }

    void Flush()
    {
        out_.append(bytes_.constData() + runStart_, runEnd_ - runStart_);
        runStart_ = runEnd_ = 0;
    }

private:
    // The line end of l: CR LF, LF or CR, or none (the file's last line).
    QByteArrayView EndOf(const FileLine &l) const
    {
        const char *const start = bytes_.constData() + l.start, *const next = bytes_.constData() + l.next;
        if (next == start || !IniGrammar::IsLineEnd(next[-1]))
            return {};
        const bool pair = next[-1] == '\n' && next - 2 >= start && next[-2] == '\r';
        return QByteArrayView(next - 1 - pair, next);
    }

    const QByteArray &bytes_;
    const QByteArray &firstEnd_;
    QByteArrayView lastEnd_;
    QByteArray &out_;
    bool pendingEnd_ = false; // the last line copied had no line end (the file's last line)
    qsizetype runStart_ = 0, runEnd_ = 0;
};

class SaveWriter {
public:
    SaveWriter(const QByteArray &bytes, const Scan &scan, const SavePlan &plan, const TCellSource &grid, QByteArray &out)
        : bytes_(bytes), scan_(scan), plan_(plan), grid_(grid), lines_(scan.lines), out_(bytes, scan.lineEnd, out)
    {
        value_.reserve(64);
    }

    // Another game's section, for a file that has none, before everything else.
    void GameSection()
    {
        if (plan_.gameSection)
            for (const QString &line : GameSectionLines(CurrentGame()))
                out_.Add(line.toLatin1());
    }

    // Lines of other sections (and those before the first), as they were.
    void OtherLines()
    {
        for (int32_t i = scan_.otherLines.first; i < scan_.otherLines.second; ++i)
            if (Line(i).region == Region::Other)
                out_.Copy(Line(i));
    }

    // "Number Information": the shape lines stay as they are while they read as the values
    // in use; missing ones are added after the section's last entry.
    void NumberInformation()
    {
        if (!scan_.hasInfo) {
            out_.Add(QByteArray("[") + SectionNumberInfo.toLatin1() + ']');
            MissingShape();
            return;
        }
        const bool fromKept = ShapeValue(bytes_, scan_.fromLine, scan_.fromValue, 49) == plan_.from;
        const bool howManyKept = ShapeValue(bytes_, scan_.howManyLine, scan_.howManyValue, 7) == plan_.howMany;
        const auto inSection = [&](int32_t i) {
            return i == scan_.infoHeader || (i < static_cast<int32_t>(lines_.size()) && Line(i).region == Region::Info);
        };
        int32_t last = scan_.infoHeader;
        for (int32_t i = scan_.infoHeader; inSection(i); ++i)
            if (Line(i).key.size() > 0)
                last = i;
        for (int32_t i = scan_.infoHeader; inSection(i); ++i) {
            if (i == scan_.fromLine && !fromKept)
                out_.Add(ShapeLine("from", plan_.from), &Line(i));
            else if (i == scan_.howManyLine && !howManyKept)
                out_.Add(ShapeLine("how many", plan_.howMany), &Line(i));
            else
                out_.Copy(Line(i));
            if (i == last)
                MissingShape();
        }
    }

    // "user numbers": every line as it was, but the lines of changed draws, which take the
    // grid's value under the key as the file spells it, and those of deleted draws.
    void UserNumbers()
    {
        if (scan_.hasNumbers && !plan_.anyChanged && plan_.rows >= scan_.rowCount) {
            // Nothing changed, added or deleted: the section as it was, one run of its lines
            // (only the file's last line can lack a line end).
            out_.Copy(FileLine{Line(scan_.numbersHeader).start, Line(plan_.numbersEnd).next, Span{}, Region::Numbers, 0});
        } else if (scan_.hasNumbers) {
            for (int32_t i = scan_.numbersHeader; i <= plan_.numbersEnd; ++i) {
                const FileLine &l = Line(i);
                const int d = l.draw;
                if (i == scan_.numbersHeader || d == 0)
                    out_.Copy(l);
                else if (d > plan_.rows && d <= scan_.rowCount)
                    ; // a draw the user deleted: every line naming it goes
                else if (d <= plan_.rows && plan_.changed[static_cast<size_t>(d)] && scan_.LineOf(d) == i)
                    DrawLine(QByteArrayView(bytes_.constData() + l.key.start, l.key.size()), d, &l);
                else
                    out_.Copy(l);
                InsertsAfter(i);
            }
        } else if (!plan_.inserts.empty()) {
            out_.Add(QByteArray("[") + SectionUserNumbers.toLatin1() + ']');
            InsertsAfter(-1);
        }
    }

    // Later copies of the two sections are never read; they stay after the ones that are.
    void LateLines()
    {
        for (int32_t i = scan_.lateLines.first; i < scan_.lateLines.second; ++i)
            if (Line(i).region == Region::Late)
                out_.Copy(Line(i));
    }

    void Finish() { out_.Flush(); }

private:
    const FileLine &Line(int32_t i) const { return lines_[static_cast<size_t>(i)]; }

    static QByteArray ShapeLine(const char *key, int16_t current) { return QByteArray(key) + '=' + QByteArray::number(current); }

    void MissingShape()
    {
        if (scan_.fromLine < 0)
            out_.Add(ShapeLine("from", plan_.from));
        if (scan_.howManyLine < 0)
            out_.Add(ShapeLine("how many", plan_.howMany));
    }

    void DrawLine(QByteArrayView key, int d, const FileLine *replaced = nullptr)
    {
        RowValue(grid_, plan_, d, value_, plan_.anotherGame ? &EraOfDrawNumber(d) : nullptr);
        QByteArray text;
        text.reserve(key.size() + value_.size() + 1);
        text += key;
        text += '=';
        text += value_.toLatin1();
        out_.Add(text, replaced);
    }

    void InsertsAfter(int32_t i)
    {
        for (; nextInsert_ != plan_.inserts.cend() && nextInsert_->first == i; ++nextInsert_)
            DrawLine(QByteArray::number(nextInsert_->second), nextInsert_->second);
    }

    const QByteArray &bytes_;
    const Scan &scan_;
    const SavePlan &plan_;
    const TCellSource &grid_;
    const std::vector<FileLine> &lines_;
    LineWriter out_;
    QString value_;
    std::vector<std::pair<int32_t, uint16_t>>::const_iterator nextInsert_ = plan_.inserts.cbegin();
};

} // namespace

SavePlan PlanSave(const Scan &scan, const TCellSource &grid)
{
    SavePlan plan;
    plan.anotherGame = !IsDefaultGame();
    if (plan.anotherGame) {
        const TEra newest = CurrentGame().Eras.isEmpty() ? TEra() : CurrentGame().Eras.last();
        plan.columns = LineShape().Values();
        plan.from = static_cast<int16_t>(newest.Highest);
        plan.howMany = static_cast<int16_t>(newest.Main + newest.Bonus);
        plan.gameSection = !scan.hasGame;
    } else {
        plan.columns = EffectiveNumbersPerDraw();
        plan.from = HighestNumber;
        plan.howMany = NumbersPerDraw;
    }
    plan.rows = std::min(grid.RowCount(), scan.rules.lastDraw);
    plan.numbersEnd = scan.NumbersEnd();
    MarkChangedRows(scan, grid, plan);
    if (plan.anyChanged)
        PlaceNewLines(scan, plan);
    return plan;
}

QByteArray WriteSave(const QByteArray &bytes, const Scan &scan, const SavePlan &plan, const TCellSource &grid)
{
    QByteArray out;
    out.reserve(bytes.size() + static_cast<qsizetype>(plan.inserts.size()) * 32 + 128);
    if (scan.bom)
        out.append(IniGrammar::Utf8Bom);
    SaveWriter writer(bytes, scan, plan, grid, out);
    writer.GameSection();
    writer.OtherLines();
    writer.NumberInformation();
    writer.UserNumbers();
    writer.LateLines();
    writer.Finish();
    return out;
}

} // namespace ResultsFile
