#include "data/guesses.h"

#include "data/current_game.h"
#include "data/draw_calendar.h"
#include "data/results_file.h"
#include "base/Convert.h"
#include "base/Exception.h"

#include <algorithm>
#include <array>

const QString GuessesFileName = QStringLiteral("GUESSES.INI");
const QString SectionGuessedNumbers = QStringLiteral("guessed numbers");

int SplitFields(QStringView text, QChar separator, TFields &fields)
{
    fields.fill(QString());
    int count = 0;
    while (count < SplitFieldsCapacity) {
        const qsizetype at = text.indexOf(separator);
        if (at < 0)
            break;
        if (at > 0)
            fields[static_cast<size_t>(count++)] = text.left(at).toString();
        text = text.mid(at + 1);
        if (text.isEmpty())
            break;
    }
    if (count < SplitFieldsCapacity - 1 && !text.isEmpty())
        fields[static_cast<size_t>(count++)] = text.toString();
    return count;
}

namespace {

// The calendar's dates, also past its last draw, where its 16-bit day count would wrap:
// the draws that far out are never held, but a guess may name one.
TDateTime DrawDate(int draw)
{
    if (draw <= HighestCalendarDraw)
        return DateOfDrawNumber(static_cast<int16_t>(draw));
    const int e = draw - LastWeeklyDraw;
    return DateOfDrawNumber(1) + 805.0 + 7.0 * (e / 2) + (e % 2 == 1 ? 4.0 : 0.0);
}

} // namespace

QString DrawText(int draw)
{
    return IntToStr(draw) + QStringLiteral(" (") + DateToStr(DrawDate(draw)) + QLatin1Char(')');
}

QString DrawTextOfDate(const QString &date)
{
    return DrawText(DrawNumberOfDate(date));
}

QString GuessValue(const TGuessRow &row)
{
    const QChar colon = QLatin1Char(':');
    QString value = row.Date + colon + row.Wks + colon;
    for (const QString &n : row.Numbers)
        value += n + colon;
    return value;
}

namespace {

// Reads one stored value into out: true when the list shows it.
bool ParseGuessEntry(const QString &key, const QString &value, int perDraw, TStoredGuesses &out)
{
    TFields fields;
    if (SplitFields(value, QLatin1Char(':'), fields) != perDraw + 1) {
        out.Kept.push_back(value);
        return false;
    }
    TGuessRow row;
    row.Date = fields[0];
    row.Wks = fields[1];
    try {
        row.Draw = DrawTextOfDate(row.Date);
    } catch (const EConvertError &) {
        out.Kept.push_back(value);
        out.UnreadableDateKeys << key;
        return false;
    }
    for (int i = 2; i <= perDraw; ++i)
        row.Numbers.push_back(fields[static_cast<size_t>(i)]);
    out.Guesses.push_back(std::move(row));
    return true;
}

} // namespace

TStoredGuesses ParseGuessEntries(const std::vector<std::pair<QString, QString>> &entries, int perDraw)
{
    TStoredGuesses out;
    for (const auto &[key, value] : entries)
        ParseGuessEntry(key, value, perDraw, out);
    return out;
}

bool ParseGuessValues(const QStringList &values, int perDraw, std::vector<TGuessRow> &rows)
{
    TStoredGuesses parsed;
    for (const QString &value : values)
        if (!ParseGuessEntry(QString(), value, perDraw, parsed))
            return false;
    rows = std::move(parsed.Guesses);
    return true;
}

TStoredGuesses ReadGuesses(TIniFile &ini, int perDraw)
{
    // Key names are not used: every line of the section is one stored value, so that
    // two lines under one key are two guesses.
    TStoredGuesses out;
    out.Lines = ini.ReadSectionLines(SectionGuessedNumbers);
    out.LineGuess.reserve(out.Lines.size());
    for (const TIniFile::SectionLine &line : out.Lines) {
        if (line.key.isEmpty())
            out.LineGuess.push_back(TStoredGuesses::NoEntry);
        else if (ParseGuessEntry(line.key, line.value, perDraw, out))
            out.LineGuess.push_back(static_cast<int>(out.Guesses.size()) - 1);
        else
            out.LineGuess.push_back(TStoredGuesses::NotListed);
    }
    return out;
}

void WriteGuesses(TIniFile &ini, const std::vector<QString> &values)
{
    std::vector<TIniFile::SectionLine> lines;
    int key = 0;
    for (const QString &value : values) {
        lines.emplace_back();
        lines.back().text = IntToStr(++key) + QLatin1Char('=') + value;
    }
    ini.ReplaceSection(SectionGuessedNumbers, lines);
}

void WriteGuessList(TIniFile &ini, const TStoredGuesses &stored, const std::vector<TGuessRow> &rows,
                    const std::vector<int> &origins)
{
    using Line = TIniFile::SectionLine;
    const auto guesses = static_cast<int>(stored.Guesses.size());
    const auto lineCount = std::min(stored.Lines.size(), stored.LineGuess.size());
    std::vector<int> lineOfGuess(stored.Guesses.size(), -1), rowOfGuess(stored.Guesses.size(), -1);
    for (size_t i = 0; i < lineCount; ++i)
        if (stored.LineGuess[i] >= 0 && stored.LineGuess[i] < guesses)
            lineOfGuess[static_cast<size_t>(stored.LineGuess[i])] = static_cast<int>(i);
    const auto origin = [&](size_t r) {
        const int o = r < origins.size() ? origins[r] : -1;
        return o >= 0 && o < guesses && lineOfGuess[static_cast<size_t>(o)] >= 0 ? o : -1;
    };
    for (size_t r = 0; r < rows.size(); ++r)
        if (origin(r) >= 0)
            rowOfGuess[static_cast<size_t>(origin(r))] = static_cast<int>(r);

    std::vector<Line> out;
    int key = 0;
    // A stored entry under the next key: the line whole when the key is already that,
    // else the text after its "=" under the new key.
    const auto storedEntry = [&](const Line &line) {
        const QString k = IntToStr(++key);
        Line written = line;
        if (line.key != k)
            written.text = k + QLatin1Char('=') + line.text.mid(line.valueAt);
        out.push_back(std::move(written));
    };
    size_t next = 0;
    const auto putRow = [&](size_t r) {
        const int o = origin(r);
        const QString value = GuessValue(rows[r]);
        if (o >= 0) {
            const Line &line = stored.Lines[static_cast<size_t>(lineOfGuess[static_cast<size_t>(o)])];
            if (value == GuessValue(stored.Guesses[static_cast<size_t>(o)])) {
                storedEntry(line);
                return;
            }
            Line changed;
            changed.text = IntToStr(++key) + QLatin1Char('=') + value;
            changed.end = line.end;
            out.push_back(std::move(changed));
            return;
        }
        Line added;
        added.text = IntToStr(++key) + QLatin1Char('=') + value;
        out.push_back(std::move(added));
    };
    // The guesses entered since, after the row before them.
    const auto putEntered = [&] {
        while (next < rows.size() && origin(next) < 0)
            putRow(next++);
    };
    bool keptDone = false;
    const auto putKept = [&] {
        if (keptDone || next < rows.size())
            return;
        keptDone = true;
        for (size_t i = 0; i < lineCount; ++i)
            if (stored.LineGuess[i] == TStoredGuesses::NotListed)
                storedEntry(stored.Lines[i]);
    };

    // The list starts at the first listed guess's line, else at the first entry's, else
    // at the section's start (where a key written to it would go).
    const auto firstLine = [&](auto wanted) {
        for (size_t i = 0; i < lineCount; ++i)
            if (wanted(stored.LineGuess[i]))
                return i;
        return lineCount;
    };
    size_t anchor = firstLine([](int g) { return g >= 0; });
    if (anchor == lineCount)
        anchor = firstLine([](int g) { return g == TStoredGuesses::NotListed; });
    if (anchor == lineCount)
        anchor = 0;
    for (size_t i = 0; i < lineCount; ++i) {
        if (i == anchor) {
            putEntered();
            putKept();
        }
        const int g = stored.LineGuess[i];
        if (g == TStoredGuesses::NotListed)
            continue;
        if (g < 0 || g >= guesses) {
            out.push_back(stored.Lines[i]);
            continue;
        }
        const int r = rowOfGuess[static_cast<size_t>(g)];
        if (r < 0)
            continue; // deleted
        while (next <= static_cast<size_t>(r))
            putRow(next++);
        putEntered();
        putKept();
    }
    while (next < rows.size())
        putRow(next++);
    putKept();
    ini.ReplaceSection(SectionGuessedNumbers, out);
}

bool GuessNumber(const QString &text, int32_t &value)
{
    return TryStrToInt(text, value);
}

namespace {
QStringView FirstDrawText(const QString &drawText)
{
    const qsizetype blank = drawText.indexOf(QLatin1Char(' '));
    return blank < 0 ? QStringView(drawText) : QStringView(drawText).left(blank);
}
} // namespace

int32_t FirstDrawOf(const QString &drawText)
{
    return StrToInt(FirstDrawText(drawText));
}

bool TryFirstDrawOf(const QString &drawText, int32_t &draw)
{
    return TryStrToInt(FirstDrawText(drawText), draw);
}

TGuessPlaces CurrentGuessPlaces()
{
    if (IsDefaultGame())
        return TGuessPlaces(EffectiveNumbersPerDraw());
    const TLineShape shape = LineShape();
    return TGuessPlaces(shape.Main, shape.Balls());
}

bool NumberCameUp(const TIntegerGrid &results, TGuessPlaces places, int64_t first, int64_t count, int32_t number)
{
    if (number < 1)
        return false;
    const int64_t held = results.RowCount();
    for (int64_t d = std::max<int64_t>(first, 1); d < first + count; ++d) {
        if (d > held)
            break;
        for (int j = 1; j <= places.Balls; ++j)
            if (results.GetValue(static_cast<uint16_t>(d), static_cast<uint16_t>(j)) == number)
                return true;
    }
    return false;
}

int CountMatches(const TIntegerGrid &results, TGuessPlaces places, int draw, const std::vector<int32_t> &numbers)
{
    if (draw < 1 || draw > results.RowCount())
        return 0;
    // The draw's main numbers, read once.
    std::array<int16_t, 8> balls{};
    const int mains = std::clamp(places.Main, 0, static_cast<int>(balls.size()));
    for (int j = 0; j < mains; ++j)
        balls[static_cast<size_t>(j)] = results.GetValue(static_cast<uint16_t>(draw), static_cast<uint16_t>(j + 1));
    int matches = 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int32_t g = numbers[i];
        const auto before = numbers.begin() + static_cast<std::ptrdiff_t>(i);
        if (g < 1 || std::find(numbers.begin(), before, g) != before)
            continue;
        if (std::find(balls.begin(), balls.begin() + mains, g) != balls.begin() + mains)
            ++matches;
    }
    return matches;
}

namespace {

// The main numbers of the draws as bits, each draw read once per check however many
// guesses play it.
class TDrawBits {
public:
    TDrawBits(const TIntegerGrid &results, TGuessPlaces places)
        : results_(results), mains_(std::clamp(places.Main, 0, 8)), bits_(static_cast<size_t>(results.RowCount()) + 1)
    {
    }
    // Draw d's main numbers (d from 1 to the results' rows). The draws are read in order up
    // to the highest asked for so far.
    const TNumberBits &Of(int d)
    {
        while (read_ < d) {
            ++read_;
            std::array<int16_t, 8> balls{};
            results_.GetValues(static_cast<uint16_t>(read_), balls.data(), static_cast<uint16_t>(mains_));
            TNumberBits &b = bits_[static_cast<size_t>(read_)];
            for (int j = 0; j < mains_; ++j) {
                const int16_t n = balls[static_cast<size_t>(j)];
                if (n >= 1 && n <= TNumberBits::Most)
                    b.Add(n);
            }
        }
        return bits_[static_cast<size_t>(d)];
    }

private:
    const TIntegerGrid &results_;
    int mains_;
    std::vector<TNumberBits> bits_;
    int read_ = 0;
};

} // namespace

int CheckGuesses(const std::vector<TGuessRow> &guesses, const TIntegerGrid &results, TGuessPlaces places,
                 const TCheckEvents &events)
{
    int total = 0;
    const int64_t held = results.RowCount();
    TDrawBits draws(results, places);
    for (size_t r = 0; r < guesses.size(); ++r) {
        const TGuessRow &guess = guesses[r];
        int wins = 0;
        const int64_t first = FirstDrawOf(guess.Draw);
        const int64_t count = StrToInt(guess.Wks);
        std::vector<int32_t> numbers;  // the numbers above 127, each once: matched one by one
        TNumberBits bits;
        bool converted = false;
        for (int64_t d = std::max<int64_t>(first, 1); d < first + count; ++d) {
            if (d > held)
                break;
            // The numbers are read at the first draw that is checked, as the cells are.
            if (!converted) {
                for (const QString &text : guess.Numbers) {
                    const int32_t n = StrToInt(text);
                    if (n >= 1 && n <= TNumberBits::Most)
                        bits.Add(n);
                    else if (n > TNumberBits::Most && std::find(numbers.begin(), numbers.end(), n) == numbers.end())
                        numbers.push_back(n);
                }
                converted = true;
            }
            int matches = bits.Shared(draws.Of(static_cast<int>(d)));
            if (!numbers.empty())
                matches += CountMatches(results, places, static_cast<int>(d), numbers);
            if (matches >= WinningMatches) {
                ++wins;
                ++total;
                if (events.OnWin)
                    events.OnWin(static_cast<int>(r), static_cast<int>(d), matches);
                if (events.Stopped && events.Stopped())
                    return total;
            }
        }
        if (events.OnRowDone)
            events.OnRowDone(static_cast<int>(r), wins);
    }
    return total;
}
