#include "data/results_file.h"

#include "data/current_game.h"
#include "data/data_folder.h"

#include "data/draw_calendar.h"
#include "data/results_save.h"
#include "data/results_scan.h"
#include "base/Convert.h"
#include "base/Exception.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <optional>

TIntegerGrid *DrawResults = nullptr;
int16_t HighestNumber = 49;
int16_t NumbersPerDraw = 7;

const QString ResultsFileName = QStringLiteral("LOTNUM.INI");
const QString SectionNumberInfo = QStringLiteral("Number Information");
const QString SectionUserNumbers = QStringLiteral("user numbers");

namespace {
std::optional<QString> exeDirectoryOverride;
}

int FileNumbersPerDraw()
{
    return NumbersPerDraw >= 1 && NumbersPerDraw <= MaxBallsPerDraw ? NumbersPerDraw : MaxBallsPerDraw;
}

int FileHighestNumber()
{
    if (HighestNumber < 1)
        return 49;
    return HighestNumber > MaxBallNumber ? MaxBallNumber : HighestNumber;
}

int EffectiveNumbersPerDraw()
{
    return IsDefaultGame() ? FileNumbersPerDraw() : LineShape().Balls();
}

bool EraDrawsPlace(const TEra &era, int j)
{
    const TLineShape shape = LineShape();
    if (j < shape.Main)
        return j < era.Main;
    if (j < shape.Balls())
        return j - shape.Main < era.Bonus;
    return j - shape.Balls() < era.Extras.size();
}

int EffectiveHighestNumber()
{
    return IsDefaultGame() ? FileHighestNumber() : LineShape().Highest;
}

int BallNumberLimit()
{
    return IsDefaultGame() ? MaxBallNumber : LineShape().Highest;
}

void SetExeDirectoryOverride(const QString &directory)
{
    if (directory.isEmpty()) {
        exeDirectoryOverride.reset();
        ResetDataFolder();
        return;
    }
    exeDirectoryOverride = directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
    // The data and the settings in that folder too, as in portable mode.
    TDataFolder folder = ChooseDataFolder(directory, directory, QString());
    folder.Portable = true;
    SetDataFolder(folder);
}

QString ExeDirectory()
{
    if (exeDirectoryOverride)
        return *exeDirectoryOverride;
    QString path;
    if (QCoreApplication::instance())
        path = QCoreApplication::applicationFilePath();
    if (path.isEmpty())
        path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

std::unique_ptr<TIniFile> OpenIniFile(const QString &name)
{
    return std::make_unique<TIniFile>(DataPath(name));
}

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The first count runs of digits of text into out (0 for missing ones), each cut to 16 bits.
void ParseNumbersInto(QStringView text, int16_t *out, size_t count)
{
    std::fill(out, out + count, int16_t(0));
    const qsizetype n = text.size();
    qsizetype at = 0;
    for (size_t i = 0; i < count; ++i) {
        while (at < n && !IsDigit(text[at]))
            ++at;
        if (at >= n)
            break;
        qsizetype end = at;
        uint32_t value = 0;
        while (end < n && IsDigit(text[end])) {
            value = value * 10 + (text[end].unicode() - u'0');
            ++end;
        }
        // Nine digits or fewer always fit; longer runs go through the checked conversion.
        const int32_t v = end - at <= 9 ? static_cast<int32_t>(value) : StrToInt(text.mid(at, end - at));
        out[i] = static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
        at = end;
    }
}

} // namespace

std::vector<int16_t> ParseNumberList(QStringView text, int highestIndex)
{
    std::vector<int16_t> result(highestIndex < 0 ? 0 : static_cast<size_t>(highestIndex) + 1, 0);
    ParseNumbersInto(text, result.data(), result.size());
    return result;
}

std::array<uint8_t, 7> DecodeDrawLine(QStringView value)
{
    int16_t numbers[7];
    ParseNumbersInto(value.left(TIniFile::MaxValueLength), numbers, 7);
    std::array<uint8_t, 7> out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint8_t>(numbers[i] & 0xFF);
    return out;
}

namespace {

using namespace ResultsFile;

TLoadProblems lastLoadProblems;

QString ResultsPath()
{
    return QFileInfo(ResultsFilePath()).absoluteFilePath();
}

} // namespace

bool TLoadProblems::Empty() const
{
    return UnreadCount == 0 && OutOfRangeDraws.empty();
}

QString TLoadProblems::Message() const
{
    // Long lists name the first few.
    const auto list = [&](qsizetype count, const auto &item) {
        QStringList names;
        for (qsizetype i = 0; i < std::min(count, Named); ++i)
            names << item(i);
        QString out = names.join(QStringLiteral(", "));
        if (count > Named)
            out += QStringLiteral(" and %1 more").arg(count - Named);
        return out;
    };
    QStringList parts;
    if (UnreadCount > 0)
        parts << QStringLiteral("These lines of [%1] in %2 could not be read as draws: %3. They stay in the file as they are.")
                     .arg(SectionUserNumbers, FileName,
                          list(UnreadCount, [&](qsizetype i) { return QLatin1Char('\'') + UnreadKeys[i] + QLatin1Char('\''); }));
    const auto draws = [&] {
        return list(static_cast<qsizetype>(OutOfRangeDraws.size()),
                    [&](qsizetype i) { return QString::number(OutOfRangeDraws[static_cast<size_t>(i)]); });
    };
    if (!OutOfRangeDraws.empty() && ByEra)
        parts << QStringLiteral("These draws do not hold what their era draws (a number outside its ranges, in a place it does "
                                "not draw, or missing): %1. They are kept as they are.")
                     .arg(draws());
    else if (!OutOfRangeDraws.empty())
        parts << QStringLiteral("These draws hold numbers outside 1 to %1: %2. They are kept as they are.").arg(HighestNumber).arg(draws());
    return parts.join(QStringLiteral("\n\n"));
}

const TLoadProblems &LoadProblems()
{
    return lastLoadProblems;
}

TResultsEvents &ResultsEvents()
{
    static TResultsEvents events;
    return events;
}

namespace {

// Every draw straight into the table; a draw holding a number above the highest is listed
// (any of its bytes above highest: the bytes are 0 to 255, highest at most 54).
void FillTable(const Scan &scan, int columns, int highest)
{
    const uint16_t rows = scan.rowCount;
    std::unique_ptr<bool[]> present(new bool[rows > 0 ? rows : 1]);
    for (size_t d = 1; d <= rows; ++d)
        present[d - 1] = scan.draws[d].writer >= 0;
    const uint64_t kept = columns >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * columns)) - 1;
    constexpr uint64_t ones = ~uint64_t(0) / 255;
    const uint64_t above = ones * static_cast<uint64_t>(127 - highest);
    DrawResults->FillRowsWith(rows, static_cast<uint16_t>(columns), present.get(), [&](uint16_t d, uint8_t *cells) {
        const uint64_t packed = scan.draws[d].numbers & kept;
        if (columns == MaxBallsPerDraw) {
            for (int j = 0; j < MaxBallsPerDraw; ++j) // the usual shape, unrolled
                cells[j] = static_cast<uint8_t>(packed >> (8 * j));
        } else {
            for (int j = 0; j < columns; ++j)
                cells[j] = static_cast<uint8_t>(packed >> (8 * j));
        }
        if (((packed + above) | packed) & (ones << 7))
            lastLoadProblems.OutOfRangeDraws.push_back(d);
    });
    lastLoadProblems.HighestNumber = highest;
}

// What a draw of an era may hold in each place of the line: Lowest to Highest, 0 to 0 where
// the era draws no ball, anything in an extra place it does not draw.
struct TPlaceRanges {
    int Lowest[MostLineValues];
    int Highest[MostLineValues];
};

TPlaceRanges PlaceRangesOf(const TEra &era, const TLineShape &shape)
{
    TPlaceRanges ranges{};
    for (int j = 0; j < shape.Values(); ++j) {
        if (j < shape.Balls()) {
            const bool drawn = j < shape.Main ? j < era.Main : j - shape.Main < era.Bonus;
            ranges.Lowest[j] = drawn ? 1 : 0;
            ranges.Highest[j] = drawn ? era.Highest : 0;
        } else if (const qsizetype k = j - shape.Balls(); k < era.Extras.size()) {
            ranges.Lowest[j] = era.Extras[k].Lowest;
            ranges.Highest[j] = era.Extras[k].Highest;
        } else {
            ranges.Lowest[j] = 0;
            ranges.Highest[j] = 255;
        }
    }
    return ranges;
}

// Another game's draws: every value of the line, each draw that holds any number checked
// against its own era (a draw of zeros is missing): each of its balls 1 to its highest, 0 in
// the ball places it does not draw, each of its extra numbers within its range.
void FillGameTable(const Scan &scan, const TLineShape &shape)
{
    const uint16_t rows = scan.rowCount;
    std::unique_ptr<bool[]> present(new bool[rows > 0 ? rows : 1]);
    for (size_t d = 1; d <= rows; ++d)
        present[d - 1] = scan.draws[d].writer >= 0;
    const int values = shape.Values();
    const QList<int> firsts = EraFirstDraws();
    std::vector<TPlaceRanges> ranges;
    for (const TEra &era : CurrentGame().Eras)
        ranges.push_back(PlaceRangesOf(era, shape));
    if (ranges.empty()) { // a game without eras: nothing to check against
        TPlaceRanges any;
        std::fill(std::begin(any.Lowest), std::end(any.Lowest), 0);
        std::fill(std::begin(any.Highest), std::end(any.Highest), 255);
        ranges.push_back(any);
    }
    size_t era = 0;
    DrawResults->FillRowsWith(rows, static_cast<uint16_t>(values), present.get(), [&](uint16_t d, int16_t *cells) {
        const DrawSlot &slot = scan.draws[d];
        // Rows come in ascending order: the era only moves on.
        while (era + 1 < ranges.size() && firsts[static_cast<qsizetype>(era) + 1] <= d)
            ++era;
        const TPlaceRanges &range = ranges[era];
        bool any = false, outside = false;
        for (int j = 0; j < values; ++j) {
            const int v = StoredValue(slot, j);
            cells[j] = static_cast<int16_t>(v);
            any |= v != 0;
            outside |= v < range.Lowest[j] || v > range.Highest[j];
        }
        if (any && outside)
            lastLoadProblems.OutOfRangeDraws.push_back(d);
    });
    lastLoadProblems.HighestNumber = shape.Highest;
    lastLoadProblems.ByEra = true;
}

void NoteUnread(const Scan &scan, const QByteArray &bytes)
{
    lastLoadProblems.UnreadCount = static_cast<qsizetype>(scan.unread.size());
    for (const auto &[line, key] : scan.unread) {
        if (lastLoadProblems.UnreadKeys.size() >= TLoadProblems::Named)
            break;
        const qsizetype shown = std::min<qsizetype>(key.size(), MaxQuotedLength + 1);
        lastLoadProblems.UnreadKeys << QuotedText(QString::fromLatin1(bytes.constData() + key.start, shown));
    }
}

} // namespace

void LoadResults()
{
    if (!DrawResults)
        DrawResults = new TIntegerGrid();
    else
        DrawResults->Clear();
    lastLoadProblems = TLoadProblems();

    QByteArray bytes;
    if (ReadWholeFile(ResultsFilePath(), bytes) == ReadOutcome::Failed)
        throw Exception(FormatMessage(QStringLiteral("Unable to read %s"), ResultsPath()));
    lastLoadProblems.FileName = CurrentResultsFileName();
    const Scan scan = ScanFile(bytes, false, Lines::Fast, CurrentLineRules());
    HighestNumber = ShapeValue(bytes, scan.fromLine, scan.fromValue, 49);
    NumbersPerDraw = ShapeValue(bytes, scan.howManyLine, scan.howManyValue, 7);
    if (IsDefaultGame())
        FillTable(scan, EffectiveNumbersPerDraw(), EffectiveHighestNumber());
    else
        FillGameTable(scan, LineShape());
    NoteUnread(scan, bytes);
    Q_EMIT ResultsEvents().Reloaded();
}

bool SaveResults(const TCellSource &grid)
{
    const QString path = ResultsFilePath();
    QByteArray bytes;
    // A file that exists but cannot be read is never replaced.
    if (ReadWholeFile(path, bytes) == ReadOutcome::Failed)
        throw Exception(FormatMessage(QStringLiteral("Unable to write to %s"), ResultsPath()));
    const Scan scan = ScanFile(bytes, true, Lines::Fast, CurrentLineRules());
    const SavePlan plan = PlanSave(scan, grid);
    EnsureDataFolder();  // the desktop's data folder is made at the first save
    return WriteWholeFile(path, WriteSave(bytes, scan, plan, grid), TBackup::Keep);
}

void FreeResults()
{
    delete DrawResults;
    DrawResults = nullptr;
}
