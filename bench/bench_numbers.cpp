#include "BenchSupport.h"

#include "controls/Rptgrid.h"
#include "data/draw_calendar.h"
#include "data/results_file.h"
#include "base/Convert.h"
#include "views/Numbers.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <memory>
#include <vector>

namespace {

struct Window {
    TLoadedResults results;
    Tfrm_numbers *w = nullptr;
    Window()
    {
        w = TForm::Create<Tfrm_numbers>();
        w->resize(614, 459);
        w->show();
        QApplication::processEvents();
    }
    ~Window() { delete w; }
};

// The cheapest formatting of the list's 83,000 texts: one shared table of number texts
// (made before the timing) and each date's digits written straight into its string, all
// kept in one vector.
class TCheapestFormatting {
public:
    TCheapestFormatting()
    {
        for (int n = 0; n <= HighestCalendarDraw; ++n)
            numberTexts_.push_back(QString::number(n));
    }
    void operator()() const
    {
        const ShortDatePattern &pattern = CurrentShortDatePattern();
        std::vector<QString> cells;
        cells.reserve(static_cast<size_t>(DrawResults->RowCount()) * 9);
        for (int d = 1; d <= DrawResults->RowCount(); ++d) {
            cells.push_back(Text(d));
            char16_t date[MaxShortDateLength];
            const int n = FormatShortDate(DateOfDrawNumber(static_cast<int16_t>(d)), pattern, date);
            cells.emplace_back(reinterpret_cast<const QChar *>(date), n);
            for (int j = 1; j <= 7; ++j)
                cells.push_back(Text(DrawResults->GetValue(static_cast<uint16_t>(d), static_cast<uint16_t>(j))));
        }
        benchmark::DoNotOptimize(cells.data());
    }

private:
    QString Text(int n) const { return n >= 0 && n < static_cast<int>(numberTexts_.size()) ? numberTexts_[static_cast<size_t>(n)] : QString::number(n); }
    std::vector<QString> numberTexts_;
};

// The list filled again over its own rows, against the cheapest formatting.
void BM_FillNumbersGrid(benchmark::State &state)
{
    Window win;
    const TCheapestFormatting formatting;
    RunAgainstBaseline(state, [&] { win.w->FillNumbersGrid(); }, formatting);
    state.counters["rows"] = win.w->grid_numbers->RowCount();
}
BENCHMARK(BM_FillNumbersGrid)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The fill the start-up makes: a new window's list of one empty row grows to every draw.
void BM_FirstFillNumbersGrid(benchmark::State &state)
{
    TLoadedResults results;
    const TCheapestFormatting formatting;
    std::unique_ptr<Tfrm_numbers> w;
    RunAgainstBaseline(
        state, [&] { w->FillNumbersGrid(); }, formatting,
        [&] {
            w.reset();
            w.reset(TForm::Create<Tfrm_numbers>());
            w->resize(614, 459);
        });
    state.counters["rows"] = w->grid_numbers->RowCount();
}
BENCHMARK(BM_FirstFillNumbersGrid)->Unit(benchmark::kMillisecond)->Iterations(300);

// Save from the list's draws, as Save does, which give each ball as a number (CellNumber)
// without forming its text, against writing the same bytes through QSaveFile.
void BM_SaveFromTheList(benchmark::State &state)
{
    Window win;
    const QString path = win.results.FilePath(QStringLiteral("LOTNUM.INI"));
    const QString copy = win.results.FilePath(QStringLiteral("COPY.INI"));
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    file.close();
    RunAgainstBaseline(
        state, [&] { SaveResults(win.w->Draws().Cells()); },
        [&] {
            QSaveFile f(copy);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
            f.commit();
        });
}
BENCHMARK(BM_SaveFromTheList)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_PaintRepeatGridScreenful(benchmark::State &state)
{
    Window win;
    win.w->FillNumbersGrid();
    win.w->resize(800, 1000);
    QApplication::processEvents();
    TRepeatGrid *grid = win.w->grid_numbers;
    grid->SetTopRow(grid->RowCount() - grid->VisibleRowCount());
    for (auto _ : state) {
        QImage image = grid->RenderCells();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["visible_rows"] = grid->VisibleRowCount();
}
BENCHMARK(BM_PaintRepeatGridScreenful)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
