#include "data/results_file.h"

#include "data/draw_calendar.h"
#include "platform/Convert.h"
#include "platform/Exception.h"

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

int EffectiveNumbersPerDraw()
{
    return NumbersPerDraw >= 1 && NumbersPerDraw <= MaxBallsPerDraw ? NumbersPerDraw : MaxBallsPerDraw;
}

int EffectiveHighestNumber()
{
    if (HighestNumber < 1)
        return 49;
    return HighestNumber > MaxBallNumber ? MaxBallNumber : HighestNumber;
}

void SetExeDirectoryOverride(const QString &directory)
{
    if (directory.isEmpty()) {
        exeDirectoryOverride.reset();
        return;
    }
    exeDirectoryOverride = directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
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
    return std::make_unique<TIniFile>(ExeDirectory() + name);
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

int32_t KeyToInt(QStringView key)
{
    if (key.size() > 0 && key.size() <= 9) {
        int32_t value = 0;
        bool plain = true;
        for (const QChar c : key) {
            if (!IsDigit(c)) {
                plain = false;
                break;
            }
            value = value * 10 + (c.unicode() - u'0');
        }
        if (plain)
            return value;
    }
    return StrToInt(key);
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

void LoadResults()
{
    if (!DrawResults)
        DrawResults = new TIntegerGrid();
    else
        DrawResults->Clear();

    const std::unique_ptr<TIniFile> ini = OpenIniFile(ResultsFileName);
    if (ini->ReadFailed())
        throw Exception(FormatMessage(QStringLiteral("Unable to read %s"), QFileInfo(ini->FileName()).absoluteFilePath()));
    HighestNumber = static_cast<int16_t>(ini->ReadInteger(SectionNumberInfo, QStringLiteral("from"), 49));
    NumbersPerDraw = static_cast<int16_t>(ini->ReadInteger(SectionNumberInfo, QStringLiteral("how many"), 7));
    const int columns = EffectiveNumbersPerDraw();

    // Decode first and store afterwards, highest draw first, so the table's row block
    // is allocated once at its final size rather than once per draw. A bad key or
    // number ends the load; the draws before it are kept.
    struct Draw {
        uint16_t number;
        std::array<uint8_t, 7> balls;
    };
    std::vector<Draw> draws;
    std::optional<EConvertError> failure;
    ini->ForEachEntry(SectionUserNumbers, [&](QStringView key, QStringView value) {
        if (failure)
            return;
        try {
            const int32_t d = KeyToInt(key);
            if (value.isEmpty())
                return;
            const std::array<uint8_t, 7> balls = DecodeDrawLine(value);
            // Keys outside the calendar's draws are not draws: they are left out.
            if (d >= 1 && d <= HighestCalendarDraw)
                draws.push_back(Draw{static_cast<uint16_t>(d), balls});
        } catch (const EConvertError &e) {
            failure = e;
        }
    });

    size_t highest = 0;
    for (size_t i = 1; i < draws.size(); ++i)
        if (draws[i].number > draws[highest].number)
            highest = i;
    const auto store = [&](const Draw &draw) {
        int16_t values[MaxBallsPerDraw];
        for (int j = 0; j < columns; ++j)
            values[j] = draw.balls[static_cast<size_t>(j)];
        DrawResults->SetValues(draw.number, values, static_cast<uint16_t>(columns));
    };
    if (!draws.empty())
        store(draws[highest]);
    for (const Draw &draw : draws)
        store(draw);

    if (failure)
        throw *failure;
}

void SaveResults(const TCellSource &grid)
{
    const std::unique_ptr<TIniFile> ini = OpenIniFile(ResultsFileName);
    ini->EraseSection(SectionUserNumbers);
    ini->EraseSection(SectionNumberInfo);
    ini->WriteInteger(SectionNumberInfo, QStringLiteral("from"), HighestNumber);
    ini->WriteInteger(SectionNumberInfo, QStringLiteral("how many"), NumbersPerDraw);
    const int columns = EffectiveNumbersPerDraw();
    const int rows = grid.RowCount();
    QString value;
    for (int r = 1; r <= rows; ++r) {
        value.clear();
        for (int j = 1; j <= columns; ++j) {
            value += grid.CellText(j + 1, r - 1);
            value += QLatin1Char(' ');
        }
        ini->WriteString(SectionUserNumbers, IntToStr(r), value);
    }
    // One atomic write: on failure the old file stays as it was.
    ini->UpdateFile();
}

void FreeResults()
{
    delete DrawResults;
    DrawResults = nullptr;
}
