// Renders the ticket in each style and state, a repeat grid, progress bars, the
// frequency chart and the scatter chart in their styles, into PNG files in the
// directory given on the command line, to look at.
#include "controls/Freqency.h"
#include "controls/Progress.h"
#include "controls/Rptgrid.h"
#include "controls/Scatter.h"
#include "controls/Ticket.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <cstdio>

namespace {

// Set once in main, before the first picture is written; the free Save below reads it for each
// file.
QString outDir;

// Writes outDir/name.png; the name carries no extension. A failed write is reported on stderr and
// the run goes on, so the exit status stays 0 and stderr is the place to look when a picture is
// absent.
void Save(const QImage &image, const QString &name)
{
    QString path = QDir(outDir).filePath(name + ".png");
    if (!image.save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

// Several tickets side by side with a caption-free gap, scaled up for looking.
class Sheet {
public:
    void Add(TLotteryTicket &ticket) { Add(ticket.Picture()); }
    // The deep copy has pixels of its own, so a sheet keeps the state at the moment of Add, though
    // the same ticket is changed and added again, or destroyed before the sheet is saved.
    void Add(const QImage &picture) { images_.push_back(picture.copy()); }
    void Save(const QString &name, int scale = 2)
    {
        // The width starts with the left margin of 10, and each picture adds its own width and a
        // gap of 10; the height is that of the tallest. Three pictures of 100 by 224 give 10 + 3 x
        // 110 = 340 by 224 + 20 = 244, saved at scale 2 as 680 by 488.
        int w = 10, h = 0;
        for (const QImage &i : images_) {
            w += i.width() + 10;
            h = std::max(h, i.height());
        }
        QImage sheet(w, h + 20, QImage::Format_RGB32);
        sheet.fill(Qt::darkGray);
        QPainter p(&sheet);
        int x = 10;
        for (const QImage &i : images_) {
            p.drawImage(x, 10, i);
            x += i.width() + 10;
        }
        // The painter lets go of the sheet before scaled reads it. The :: on the call that follows
        // is needed because the member Save hides the free function of that name.
        p.end();
        ::Save(sheet.scaled(sheet.size() * scale), name);
    }

private:
    // In the order of Add, which is the order from left to right. Save does not empty it, so each
    // picture file gets a Sheet of its own.
    std::vector<QImage> images_;
};

// Gives a ticket the same marks wherever it is used, so that sheets differ by style and size
// alone. The bonus, 17, is none of the six highlighted numbers. Drawing is switched off around the
// changes and is on at the end, whatever it was before.
void Mark(TLotteryTicket &t)
{
    t.SetDrawEnabled(false);
    t.ClearTicket();
    for (int n : {3, 12, 25, 38, 44, 49})
        t.SetHighlighted(n, true);
    t.SetBonusNumber(17);
    t.SetDrawEnabled(true);
}

}  // namespace

// Returns 2 without a directory. Otherwise each block below builds its controls, brings them into
// a state and saves what they drew; the blocks share only the form and outDir.
int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: gallery <output directory>\n");
        return 2;
    }
    // Must come before QApplication, which chooses its platform plugin when constructed. It
    // replaces a value already in the environment, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    outDir = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent directories too; a directory that already exists is no error.
    QDir().mkpath(outDir);

    // Parent of all the controls. Being declared first it is destroyed last: each control on the
    // stack removes itself from the form before the form would delete its children.
    QWidget form;
    form.resize(800, 600);

    // Every style plain, then marked (six numbers and the bonus).
    const LotteryTicketStyle styles[] = {LtsNumbers, LtsColouredNumbers, LtsCircles, LtsColouredBalls, LtsCamelot};
    // Runs parallel to styles: entry i names the file of style i, as in ticket_circles.png for
    // LtsCircles. A new style needs an entry at the same place in both arrays and a higher bound
    // in the loop.
    const char *names[] = {"numbers", "coloured_numbers", "circles", "coloured_balls", "camelot"};
    for (int i = 0; i < 5; ++i) {
        Sheet sheet;
        TLotteryTicket ticket(&form);
        ticket.SetFont(TFont("MS Sans Serif", -11));
        ticket.SetBounds(5, 41, 100, 224);
        ticket.SetStyle(styles[i]);
        ticket.PaintNow();
        sheet.Add(ticket);
        Mark(ticket);
        sheet.Add(ticket);
        // A press on 30 (plain) repaints only its cell.
        ticket.SetHighlighted(3, false);
        ticket.SetHighlighted(30, true);
        // Third picture of the sheet: 3 has lost its highlight and 30 gained one, so 12, 25, 30,
        // 38, 44 and 49 are highlighted beside the bonus 17. Drawing was on during both changes,
        // unlike in Mark.
        sheet.Add(ticket);
        sheet.Save(QString("ticket_%1").arg(names[i]));
    }

    // Hide styles with some hidden numbers (one of them highlighted).
    {
        Sheet sheet;
        const LotteryTicketHideStyle hides[] = {LthsHide, LthsCross, LthsGrey, LthsGreyAndCross};
        for (LotteryTicketHideStyle hide : hides) {
            TLotteryTicket ticket(&form);
            ticket.SetFont(TFont("MS Sans Serif", -11));
            ticket.SetBounds(5, 41, 100, 224);
            ticket.SetStyle(LtsColouredNumbers);
            ticket.SetDrawEnabled(false);
            ticket.SetHideStyle(hide);
            for (int n : {2, 9, 14, 21, 33, 40, 47})
                ticket.SetShown(n, false);
            ticket.SetHighlighted(21, true);
            // 5 is not among the hidden numbers, so each picture also has an ordinary highlighted
            // number to compare with the hidden 21.
            ticket.SetHighlighted(5, true);
            ticket.SetDrawEnabled(true);
            sheet.Add(ticket);
        }
        sheet.Save("ticket_hide_styles");
    }

    // Sizes: a tiny ticket (no text), 54 numbers in 7 columns, a big one with a bigger font, bonus off.
    {
        Sheet sheet;
        TLotteryTicket tiny(&form);
        tiny.SetBounds(0, 0, 60, 80);
        Mark(tiny);
        sheet.Add(tiny);

        TLotteryTicket wide(&form);
        wide.SetFont(TFont("MS Sans Serif", -11));
        // 54 is no multiple of 7 (7 x 7 = 49 leaves 5), so this ticket also shows how an
        // incomplete grid of numbers looks.
        wide.SetMaxNumbers(54);
        wide.SetColumns(7);
        wide.SetBounds(0, 0, 161, 180);
        Mark(wide);
        sheet.Add(wide);

        TLotteryTicket big(&form);
        big.SetFont(TFont("Arial", -16, clBlack));
        big.SetBounds(0, 0, 180, 300);
        big.SetStyle(LtsCircles);
        big.SetEnableBonus(false);
        Mark(big);
        sheet.Add(big);

        TLotteryTicket camelot(&form);
        camelot.SetFont(TFont("MS Sans Serif", -11));
        camelot.SetStyle(LtsCamelot);
        camelot.SetColumns(7);
        camelot.SetBounds(0, 0, 210, 180);
        camelot.SetCamelotLineThickness(3);
        Mark(camelot);
        sheet.Add(camelot);
        sheet.Save("ticket_sizes");
    }

    // A repeat grid as the Drawn Numbers window sets it up, with the selected row in view.
    {
        TRepeatGrid grid(&form);
        grid.setGeometry(0, 0, 440, 260);
        // Two fixed columns for the draw's number and date, then seven for its balls. The widths
        // set below add up to 37 + 89 + 7 x 39 = 399 of the 440 pixels, and 12 rows of 18 take 216
        // of the 260, before any grid lines.
        grid.SetColCount(9);
        grid.SetFixedCols(2);
        grid.SetFixedRows(0);
        grid.SetRowCount(12);
        grid.SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
        grid.SetScrollBars(ssVertical);
        grid.SetFont(TFont("MS Sans Serif", -13, clBlack));
        grid.SetDefaultRowHeight(18);
        grid.SetColWidths(0, 37);
        grid.SetColWidths(1, 89);
        for (int c = 2; c < 9; ++c)
            grid.SetColWidths(c, 39);
        const int draws[12][7] = {
            {3, 11, 19, 27, 35, 43, 7},  {5, 11, 20, 28, 36, 44, 1},  {2, 12, 21, 29, 37, 45, 3},
            {6, 13, 22, 30, 38, 46, 4},  {3, 14, 23, 31, 39, 47, 8},  {1, 15, 22, 32, 40, 48, 9},
            {2, 16, 24, 33, 41, 49, 10}, {7, 17, 25, 34, 42, 11, 6},  {8, 18, 26, 31, 43, 12, 5},
            {9, 19, 27, 35, 44, 13, 4}, {10, 20, 28, 36, 45, 14, 3}, {7, 21, 29, 37, 46, 15, 2}};
        for (int r = 0; r < 12; ++r) {
            grid.SetCell(0, r, QString::number(r + 1));
            grid.SetCell(1, r, QString("%1/11/1994").arg(r + 1, 2, 10, QChar('0')));
            for (int j = 0; j < 7; ++j)
                grid.SetCell(j + 2, r, QString::number(draws[r][j]));
        }
        // Rows count from 0, so this selects the row labelled 7.
        grid.SetRow(6);
        Save(grid.RenderCells().scaled(grid.RenderCells().size() * 2), "repeat_grid");
        // The picture above came straight from RenderCells; the next one is a grab of the whole
        // widget. Processing the events first delivers the pending show, resize and paint events.
        form.show();
        grid.show();
        QApplication::processEvents();
        Save(grid.grab().toImage(), "repeat_grid_widget");

        // Forty rows scrolled to the end, as after Add, with the last row selected.
        grid.SetRowCount(40);
        // Rows 0 to 11 keep their text. The new ones reuse the twelve draws with the balls
        // rotated: row 15 takes draws[3] from index 1, giving 13, 22, 30, 38, 46, 4, 6. The day r
        // - 11 runs from 01 to 28, so each date exists.
        for (int r = 12; r < 40; ++r) {
            grid.SetCell(0, r, QString::number(r + 1));
            grid.SetCell(1, r, QString("%1/12/1994").arg(r - 11, 2, 10, QChar('0')));
            for (int j = 0; j < 7; ++j)
                grid.SetCell(j + 2, r, QString::number(draws[r % 12][(j + r) % 7]));
        }
        // Needs the new row count: with 40 rows and, say, 14 visible, the top row is 26 and rows
        // 26 to 39 are in view.
        grid.SetTopRow(grid.RowCount() - grid.VisibleRowCount());
        grid.SetRow(39);
        QApplication::processEvents();
        Save(grid.grab().toImage(), "repeat_grid_scrolled");
    }

    // Progress bars in both orientations and the drawn styles, at a few percentages.
    {
        // Room for two columns of horizontal bars, 110 apart from x = 10, then ten vertical bars
        // 60 apart from x = 230. The last starts at 770 and ends at 820; the tallest end at 310.
        // More percentages or styles need a larger sheet.
        QImage sheet(850, 330, QImage::Format_RGB32);
        sheet.fill(Qt::lightGray);
        QPainter p(&sheet);
        int x = 10, y = 10;
        for (TProgressBarStyle style : {pbSolid, pbBars}) {
            for (int percent : {0, 8, 37, 50, 100}) {
                TProgressBar bar(&form);
                bar.SetFont(TFont("MS Sans Serif", -13, clBlack));
                bar.SetColor(clSilver);
                bar.SetBounds(0, 0, 100, 30);
                bar.SetStyle(style);
                bar.SetPercent(percent);
                p.drawImage(x, y, bar.Picture());
                y += 40;
            }
            x += 110;
            y = 10;
        }
        // x carries on from the loop above, so the vertical bars stand to the right of the
        // horizontal ones.
        for (TProgressBarStyle style : {pbSolid, pbBars}) {
            for (int percent : {0, 8, 37, 50, 100}) {
                TProgressBar bar(&form);
                bar.SetFont(TFont("MS Sans Serif", -13, clBlack));
                bar.SetColor(clSilver);
                bar.SetBounds(0, 0, 50, 300);
                bar.SetOrientation(poVertical);
                bar.SetStyle(style);
                bar.SetPercent(percent);
                p.drawImage(x, 10, bar.Picture());
                x += 60;
            }
        }
        p.end();
        Save(sheet.scaled(sheet.size() * 2), "progress_bars");
    }

    // The frequency chart in each style, with counts like those of a few hundred draws.
    {
        const int counts[49] = {41, 38, 45, 36, 40, 33, 47, 39, 42, 35, 44, 37, 31, 43, 40, 38, 46, 34, 39, 41,
                                36, 42, 48, 35, 37, 40, 43, 33, 39, 45, 38, 41, 36, 44, 40, 37, 50, 34, 42, 39,
                                35, 43, 38, 41, 46, 36, 40, 44, 37};
        // Columns are numbered from 1 and counts from 0; columns must not exceed 49, the size of
        // counts. Clearing comes first because the loop sets only 1 to columns: going from 49 to
        // the six of the pie would otherwise leave 7 to 49 as they were.
        auto fill = [&](TFrequencyChart &chart, int columns) {
            chart.SetDrawEnabled(false);
            chart.ClearColumns();
            for (int n = 1; n <= columns; ++n)
                chart.SetColumnValue(static_cast<int16_t>(n), static_cast<int16_t>(counts[n - 1]));
            chart.SetDrawEnabled(true);
        };
        auto shot = [&](TFrequencyChart &chart, const QString &name, int scale) {
            const QImage &picture = chart.Picture();
            Save(picture.scaled(picture.size() * scale), name);
        };
        // One chart serves all the shots, so style, size and filling carry over from one to the
        // next and the order of the calls matters.
        TFrequencyChart chart(&form);
        chart.SetFont(TFont("MS Sans Serif", -13, clBlack));
        chart.SetBounds(0, 0, 465, 233);
        shot(chart, "chart_empty", 1);
        fill(chart, 49);
        shot(chart, "chart_bars", 1);
        chart.SetFilled(false);
        shot(chart, "chart_bars_outlined", 1);
        chart.SetFilled(true);
        // A press on the bar of 37 (index 36): its cross and its label on white.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(345, 100), QPointF(345, 100), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent returns after the chart has handled the press, so the next shot already shows
        // its effect.
        QApplication::sendEvent(&chart, &press);
        shot(chart, "chart_bars_selected", 1);
        chart.SetStyle(ctGraph);
        shot(chart, "chart_graph", 1);
        chart.SetStyle(ctPie);
        chart.SetBounds(0, 0, 201, 201);
        fill(chart, 6);
        shot(chart, "chart_pie", 2);
        chart.SetFilled(false);
        shot(chart, "chart_pie_outlined", 2);
        chart.SetDrawEnabled(false);
        chart.ClearColumns();
        // Columns that exist but add up to zero, unlike the chart with no columns at the start: a
        // pie has no total here to take shares of.
        for (int n = 1; n <= 4; ++n)
            chart.SetColumnValue(static_cast<int16_t>(n), 0);
        chart.SetDrawEnabled(true);
        shot(chart, "chart_pie_zero", 2);
    }

    // The scatter chart in each style over pair-like counts, with axes, a pressed cell
    // and the crosshair; and the shaded style without axes.
    {
        Sheet charts;
        auto fill = [](TScatterChart &chart) {
            chart.SetDrawEnabled(false);
            // A fixed seed gives each chart the same counts in each run, so the styles can be
            // compared. The unsigned product wraps modulo 2^32 by design, and the upper half is
            // used because the low bits of such a generator repeat quickly. The first step gives
            // 3429651764; shifted by 16 that is 52332, which 49 divides, so the first ball is 1.
            unsigned seed = 7;
            for (int d = 0; d < 300; ++d) {
                int balls[7];
                for (int &b : balls) {
                    seed = seed * 1103515245u + 12345u;
                    b = int((seed >> 16) % 49) + 1;
                }
                // Each pair of positions is visited once, at most 21 a draw. Balls are drawn
                // independently and may repeat, so equal ones are skipped. The smaller number goes
                // first: 12 and 5 count at (5, 12), never at (12, 5).
                for (int i = 0; i < 7; ++i)
                    for (int j = i + 1; j < 7; ++j)
                        if (balls[i] != balls[j])
                            chart.IncrementCount(int16_t(std::min(balls[i], balls[j])), int16_t(std::max(balls[i], balls[j])));
            }
            chart.SetDrawEnabled(true);
        };
        for (ScatterChartTypes style : {ctPoint, ctBlob, ctGrid}) {
            TScatterChart chart(&form);
            chart.SetFont(TFont("Arial", -8, clBlack));
            chart.SetColor(clWhite);
            chart.SetDrawAxes(true);
            chart.SetStyle(style);
            chart.SetBounds(0, 0, 460, 353);
            fill(chart);
            form.show();
            QApplication::processEvents();
            // The press comes first and the move, with no button held, goes elsewhere, so one
            // picture holds both the pressed cell and the crosshair away from it.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 120), chart.mapToGlobal(QPointF(300, 120)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&chart, &press);
            QMouseEvent move(QEvent::MouseMove, QPointF(200, 200), chart.mapToGlobal(QPointF(200, 200)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&chart, &move);
            charts.Add(chart.Picture());
        }
        {
            TScatterChart chart(&form);
            chart.SetColor(clWhite);
            chart.SetStyle(ctGrid);
            chart.SetBounds(0, 0, 200, 200);
            fill(chart);
            charts.Add(chart.Picture());
        }
        charts.Save("scatter_styles", 1);
    }
    return 0;
}
