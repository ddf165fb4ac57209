#include "BenchSupport.h"

#include "controls/Rptgrid.h"
#include "controls/Ticket.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kCols = 9;

QString CellFor(int col, int row)
{
    return col == 0 ? QString::number(row + 1) : QString::number((row * 7 + col * 13) % 49 + 1);
}

// Filling 10,000 rows of nine cells against formatting the same strings alone.
void BM_StringGridFill(benchmark::State &state)
{
    TStringGrid grid;
    grid.resize(500, 400);
    grid.SetColCount(kCols);
    grid.SetFixedCols(2);
    grid.SetFixedRows(0);
    std::vector<QString> sink(static_cast<size_t>(kRows) * kCols);
    RunAgainstBaseline(
        state,
        [&] {
            grid.SetRowCount(1);
            grid.SetRowCount(kRows);
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kCols; ++c)
                    grid.SetCell(c, r, CellFor(c, r));
        },
        [&] {
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kCols; ++c)
                    sink[static_cast<size_t>(r) * kCols + c] = CellFor(c, r);
            benchmark::DoNotOptimize(sink.data());
        });
}
BENCHMARK(BM_StringGridFill)->Unit(benchmark::kMillisecond)->Iterations(10);

// One screenful of the Drawn Numbers list (a repeat grid of 10,000 rows, scrolled to
// the end) against drawing the same texts straight onto an image.
void BM_RepeatGridPaintScreen(benchmark::State &state)
{
    TRepeatGrid grid;
    grid.resize(440, 400);
    grid.SetColCount(kCols);
    grid.SetFixedCols(2);
    grid.SetFixedRows(0);
    grid.SetDefaultRowHeight(18);
    grid.SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
    grid.SetScrollBars(ssVertical);
    grid.SetRowCount(kRows);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            grid.SetCell(c, r, CellFor(c, r));
    grid.SetRow(kRows - 1);
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    TFont font = grid.Font();
    RunAgainstBaseline(
        state, [&] { benchmark::DoNotOptimize(grid.RenderCells()); },
        [&] {
            QPainter p(&image);
            p.setFont(font.ToQFont());
            int top = grid.TopRow();
            for (int r = 0; r < grid.VisibleRowCount(); ++r)
                for (int c = 0; c < kCols; ++c)
                    p.drawText(c * 45 + 2, r * 19 + 14, grid.Cells(c, top + r));
        });
}
BENCHMARK(BM_RepeatGridPaintScreen)->Unit(benchmark::kMillisecond)->Iterations(50);

// A full paint of the Drawn Numbers ticket against drawing its 49 boxes and numbers
// straight onto an image.
void BM_TicketPaint(benchmark::State &state)
{
    QWidget form;
    TLotteryTicket ticket(&form);
    ticket.SetFont(TFont("MS Sans Serif", -11, clBlack));
    ticket.SetBounds(5, 41, 100, 224);
    ticket.SetStyle(LtsNumbers);
    QImage image(100, 224, QImage::Format_RGB32);
    QFont font = ticket.Font().ToQFont();
    RunAgainstBaseline(
        state, [&] { ticket.PaintNow(); },
        [&] {
            QPainter p(&image);
            p.fillRect(image.rect(), Qt::lightGray);
            p.setFont(font);
            for (int n = 1; n <= 49; ++n) {
                QRect cell(((n - 1) % 5) * 20, ((n - 1) / 5) * 22, 19, 21);
                p.setBrush(Qt::white);
                p.drawRect(cell);
                p.drawText(cell, Qt::AlignCenter, QString::number(n));
            }
        });
}
BENCHMARK(BM_TicketPaint)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
