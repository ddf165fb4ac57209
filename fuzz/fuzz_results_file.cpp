// Arbitrary bytes as an INI file and as LOTNUM.INI: nothing may crash, and what is
// saved must load back to the same draws.
#include "data/results_file.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

QString g_dir;

class TableSource : public TCellSource {
public:
    int RowCount() const override { return DrawResults ? DrawResults->RowCount() : 0; }
    QString CellText(int column, int row) const override
    {
        if (column < 2)
            return QString::number(row + 1);
        return QString::number(DrawResults->GetValue(static_cast<uint16_t>(row + 1), static_cast<uint16_t>(column - 1)));
    }
};

using Entries = std::vector<std::pair<QString, QString>>;

// Upper case for ASCII letters only, so that the key stays within Latin-1.
QString AsciiUpper(QString key)
{
    for (QChar &c : key)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return key;
}

Entries EntriesOf(TIniFile &ini, const QString &section)
{
    Entries out;
    ini.ForEachEntry(section, [&](QStringView k, QStringView v) { out.emplace_back(k.toString(), v.toString()); });
    return out;
}

void ExerciseIni(const QByteArray &bytes)
{
    TIniFile ini(QStringLiteral("/nonexistent/fuzz.ini"));
    ini.LoadFromBytes(bytes);
    QStringList keys;
    ini.ReadSection(SectionUserNumbers, keys);
    for (const QString &k : keys) {
        ini.ReadString(SectionUserNumbers, k, QString());
        ini.ReadInteger(SectionUserNumbers, k, 0);
    }
    ini.ReadInteger(SectionNumberInfo, QStringLiteral("from"), 49);
    const QByteArray first = ini.ToBytes();
    // Unchanged text is written back exactly as read.
    TIniFile again(QStringLiteral("/nonexistent/fuzz.ini"));
    again.LoadFromBytes(first);
    if (again.ToBytes() != first)
        std::abort();

    // Writes on the same object, driven by the input: rewrite keys of the file (every
    // third one, and case-folded copies), add some, erase a section and write it again.
    // The object must then read as a fresh parse of what it would write.
    for (qsizetype i = 0; i < keys.size(); i += 3)
        ini.WriteString(SectionUserNumbers, i % 2 ? AsciiUpper(keys[i]) : keys[i], QString::number(i));
    ini.WriteString(QStringLiteral("Fuzz"), QStringLiteral("k"), QString::fromLatin1(bytes.left(40)));
    ini.WriteString(QStringLiteral("Fuzz"), QStringLiteral("k"), QString::fromLatin1(bytes.right(40)));
    ini.EraseSection(SectionNumberInfo);
    ini.WriteInteger(SectionNumberInfo, QStringLiteral("from"), 5);
    ini.WriteInteger(SectionNumberInfo, QStringLiteral("from"), 6);
    if (ini.ReadInteger(SectionNumberInfo, QStringLiteral("from"), 0) != 6)
        std::abort();
    TIniFile written(QStringLiteral("/nonexistent/fuzz.ini"));
    written.LoadFromBytes(ini.ToBytes());
    for (const QString &section : {SectionUserNumbers, SectionNumberInfo, QStringLiteral("Fuzz")}) {
        if (EntriesOf(ini, section) != EntriesOf(written, section))
            std::abort();
        QStringList a, b;
        ini.ReadSection(section, a);
        written.ReadSection(section, b);
        if (a != b)
            std::abort();
    }
    for (const QString &k : keys)
        if (ini.ReadString(SectionUserNumbers, k, QStringLiteral("?")) != written.ReadString(SectionUserNumbers, k, QStringLiteral("?")))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_dir = QDir::tempPath() + QStringLiteral("/analysis-fuzz-") + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(g_dir);
    SetExeDirectoryOverride(g_dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    ExerciseIni(bytes);

    const QString path = g_dir + QLatin1Char('/') + ResultsFileName;
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(bytes);
    }
    bool loaded = true;
    try {
        LoadResults();
    } catch (const Exception &) {
        loaded = false;
    }
    if (loaded && DrawResults) {
        // Save what was read and read it back: the same draws.
        std::vector<std::vector<int16_t>> before;
        const int columns = EffectiveNumbersPerDraw();
        for (int r = 1; r <= DrawResults->RowCount(); ++r) {
            std::vector<int16_t> row;
            for (int j = 1; j <= columns; ++j)
                row.push_back(DrawResults->GetValue(static_cast<uint16_t>(r), static_cast<uint16_t>(j)));
            before.push_back(row);
        }
        TableSource source;
        SaveResults(source);
        LoadResults();
        if (static_cast<size_t>(DrawResults->RowCount()) != before.size())
            std::abort();
        for (int r = 1; r <= DrawResults->RowCount(); ++r)
            for (int j = 1; j <= columns; ++j)
                if (DrawResults->GetValue(static_cast<uint16_t>(r), static_cast<uint16_t>(j)) != before[static_cast<size_t>(r - 1)][static_cast<size_t>(j - 1)])
                    std::abort();
    }
    FreeResults();
    HighestNumber = 49;
    NumbersPerDraw = 7;
    return 0;
}
