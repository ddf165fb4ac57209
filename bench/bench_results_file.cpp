#include "BenchSupport.h"

#include "data/current_game.h"
#include "data/draw_calendar.h"
#include "data/results_file.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <vector>

namespace {

// Rows of texts (number, date, then the line's values); like the string grid, it answers
// CellNumber from a number it keeps in one flat table (four bytes a cell) instead of reading
// the text.
template <int Columns>
class RowsSource : public TCellSource {
public:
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
    // A row's numbers at once, as the string grid gives them.
    int RowNumbers(int firstColumn, int count, int row, uint32_t *values) const override
    {
        const uint32_t *cells = numbers.data() + static_cast<size_t>(row) * Columns + static_cast<size_t>(firstColumn);
        int n = 0;
        while (n < count && cells[n] != NoNumber) {
            values[n] = cells[n];
            ++n;
        }
        return n;
    }
};

// Another game with every place a line can have: 6 + 2 balls, then 5 and two extra numbers.
TGame WideGame()
{
    TGame game;
    game.Name = QStringLiteral("Bench");
    game.Eras = {TEra{QDate(1994, 11, 19), 49, 6, 2, {}},
                 TEra{QDate(2010, 1, 2), 50, 5, 0, {{QStringLiteral("Star"), 1, 12}, {QStringLiteral("Joker"), 0, 9}}}};
    game.Calendar = DefaultGame().Calendar;
    return game;
}

// The wide game's file of 9,248 generated draws, as its save writes it.
QByteArray WideFile(const QString &path)
{
    LoadResults();
    RowsSource<12> grid;
    const DrawRows draws = GeneratedDraws(HighestCalendarDraw);
    for (int d = 1; d <= HighestCalendarDraw; ++d) {
        const std::vector<int> &g = draws[static_cast<size_t>(d - 1)];
        std::vector<QString> row{QString::number(d), QString()};
        for (int j = 0; j < 7; ++j)
            row.push_back(QString::number(g[static_cast<size_t>(j)]));
        row.push_back(QString::number(g[0] % 49 + 1));
        row.push_back(QString::number(d % 12 + 1));
        row.push_back(QString::number(d % 10));
        grid.Add(std::move(row));
    }
    SaveResults(grid);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// Argument 0: results generated here; 1: the committed example (bench/make_example.sh), which
// other tools can read too; 2: another game of ten values a line, generated.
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
        if (which == 2) {
            UseGame(WideGame(), QStringLiteral("BENCH"));
            path = dir.filePath(CurrentResultsFileName());
            bytes = WideFile(path);
            return;
        }
        path = dir.filePath(ResultsFileName);
        bytes = ResultsFor(which);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    ~Fixture()
    {
        UseDefaultGame();
        SetExeDirectoryOverride(QString());
    }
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
BENCHMARK(BM_LoadResults)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

template <int Columns>
void SaveResultsOf(benchmark::State &state, Fixture &fx)
{
    LoadResults();
    RowsSource<Columns> grid;
    for (int d = 1; d <= DrawResults->RowCount(); ++d) {
        std::vector<QString> row{QString::number(d), DateToStr(DateOfDrawNumber(static_cast<int16_t>(d)))};
        for (int j = 1; j <= Columns - 2; ++j)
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

void BM_SaveResults(benchmark::State &state)
{
    Fixture fx(state.range(0));
    if (state.range(0) == 2)
        SaveResultsOf<12>(state, fx);
    else
        SaveResultsOf<9>(state, fx);
}
BENCHMARK(BM_SaveResults)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
