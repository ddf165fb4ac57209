#include "BenchSupport.h"

#include "data/draw_calendar.h"
#include "data/results_file.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <vector>

namespace {

// Rows of texts; like the string grid, it answers CellNumber from a number it keeps in one
// flat table (four bytes a cell) instead of reading the text.
class RowsSource : public TCellSource {
public:
    static constexpr int Columns = 9;
    std::vector<std::vector<QString>> rows;
    std::vector<uint32_t> numbers; // row after row; NoNumber where the text is no plain number
    static constexpr uint32_t NoNumber = ~uint32_t(0);
    void Add(std::vector<QString> row)
    {
        row.resize(Columns);
        for (const QString &text : row) {
            uint32_t v = 0;
            numbers.push_back(PlainNumber(text, v) ? v : NoNumber);
        }
        rows.push_back(std::move(row));
    }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    QString CellText(int column, int row) const override { return rows[row][column]; }
    bool CellNumber(int column, int row, uint32_t &value) const override
    {
        value = numbers[static_cast<size_t>(row) * Columns + static_cast<size_t>(column)];
        return value != NoNumber;
    }
};

// Argument 0: results generated here; 1: the committed example (bench/make_example.sh), which
// other tools can read too.
QByteArray ResultsFor(int64_t which)
{
    if (which == 0)
        return FileOf(GeneratedDraws(HighestCalendarDraw));
    QFile f(QStringLiteral(ANALYSIS_EXAMPLE_FILE));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", ANALYSIS_EXAMPLE_FILE);
    return f.readAll();
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    explicit Fixture(int64_t which)
    {
        SetExeDirectoryOverride(dir.path());
        path = dir.filePath(ResultsFileName);
        bytes = ResultsFor(which);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    ~Fixture() { SetExeDirectoryOverride(QString()); }
};

void BM_LoadResults(benchmark::State &state)
{
    Fixture fx(state.range(0));
    RunAgainstBaseline(
        state, [] { LoadResults(); },
        [&] {
            // Baseline: read the file's bytes and count its lines.
            QFile f(fx.path);
            f.open(QIODevice::ReadOnly);
            const QByteArray b = f.readAll();
            benchmark::DoNotOptimize(b.count('\n'));
        });
    state.counters["draws"] = DrawResults ? DrawResults->RowCount() : 0;
    FreeResults();
}
BENCHMARK(BM_LoadResults)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SaveResults(benchmark::State &state)
{
    Fixture fx(state.range(0));
    LoadResults();
    RowsSource grid;
    for (int d = 1; d <= DrawResults->RowCount(); ++d) {
        std::vector<QString> row{QString::number(d), DateToStr(DateOfDrawNumber(static_cast<int16_t>(d)))};
        for (int j = 1; j <= 7; ++j)
            row.push_back(QString::number(DrawResults->GetValue(d, j)));
        grid.Add(std::move(row));
    }
    const QString other = fx.dir.filePath("COPY.INI");
    RunAgainstBaseline(
        state, [&] { SaveResults(grid); },
        [&] {
            // Baseline: write the same bytes to a new file the same safe way.
            QSaveFile f(other);
            f.open(QIODevice::WriteOnly);
            f.write(fx.bytes);
            f.commit();
        });
    FreeResults();
}
BENCHMARK(BM_SaveResults)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
