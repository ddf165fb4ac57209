#include "views/Stats.h"

#include "controls/Progress.h"
#include "data/draw_calendar.h"
#include "data/results_file.h"
#include "platform/Buttons.h"
#include "platform/CellSource.h"
#include "platform/Convert.h"
#include "platform/Handler.h"
#include "platform/Panel.h"
#include "platform/Screen.h"
#include "platform/StdCtrls.h"
#include "views/Numbers.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <algorithm>
#include <cmath>

Tfrm_statistics *frm_statistics = nullptr;

namespace {

QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString Signed(double value)
{
    const QString text = Fixed(value, 2);
    return value > 0 && text != QLatin1String("0.00") ? QLatin1Char('+') + text : text == QLatin1String("-0.00") ? QStringLiteral("0.00") : text;
}

QString PValueText(double p)
{
    return p < 0.001 ? QStringLiteral("p < 0.001") : QStringLiteral("p = ") + Fixed(p, 3);
}

// "18%", "0.4%", "less than 0.1%" of fair games.
QString ShareText(double p)
{
    if (p < 0.001)
        return QStringLiteral("less than 0.1%");
    return (p < 0.1 ? Fixed(p * 100, 1) : Fixed(p * 100, 0)) + QLatin1Char('%');
}

QString DateOf(int draw)
{
    return DateToStr(DateOfDrawNumber(static_cast<int16_t>(draw)));
}

QString RangeText(const TDrawRange &r)
{
    if (r.First == r.Last)
        return QStringLiteral("draw %1 (%2)").arg(r.First).arg(DateOf(r.First));
    return QStringLiteral("draws %1 to %2 (%3 to %4)").arg(r.First).arg(r.Last).arg(DateOf(r.First), DateOf(r.Last));
}

// Full draws a game needs before every pair is expected MinExpected times.
int DrawsForPairs(int highest, int perDraw)
{
    if (perDraw < 2 || highest < 3)
        return 0;
    const double q = static_cast<double>(perDraw) * (perDraw - 1) / (static_cast<double>(highest) * (highest - 1));
    return static_cast<int>(std::ceil(MinExpected / q - 1e-9));
}

QString TestLine(const QString &what, const TChiSquareTest &test, const QString &each, int drawsNeeded)
{
    if (test.DegreesOfFreedom < 1)
        return what + QStringLiteral(": no test (too few numbers or draws).");
    if (!test.Valid) {
        QString line = what + QStringLiteral(": not tested: each %1 is expected %2 times in these draws, and the test needs at least %3")
                                  .arg(each, Fixed(test.SmallestExpected, 1), Fixed(MinExpected, 0));
        if (drawsNeeded > 0)
            line += QStringLiteral(" (about %1 full draws)").arg(drawsNeeded);
        return line + QLatin1Char('.');
    }
    return what + QStringLiteral(": chi-square %1 with %2 degrees of freedom, %3.")
                      .arg(Fixed(test.Statistic, 2))
                      .arg(test.DegreesOfFreedom)
                      .arg(PValueText(test.PValue));
}

QString MeaningSentence(const TDrawStatistics &s)
{
    static const QString chances =
        QStringLiteral("past draws do not change the chances of the next draw, in which every number is as likely as any other.");
    if (!s.Numbers.Valid)
        return QStringLiteral("There are too few draws yet to tell chance from a pattern; in any case, ") + chances;
    // The more telling of the tests made.
    const bool pairs = s.Pairs.Valid && s.Pairs.PValue < s.Numbers.PValue;
    const double p = pairs ? s.Pairs.PValue : s.Numbers.PValue;
    const QString what = pairs ? QStringLiteral("pair counts") : QStringLiteral("counts");
    if (p >= 0.05)
        return QStringLiteral("A fair game gives %1 at least as uneven as these in %2 of cases, so the draws look like chance, no number is hot or cold, and ")
                   .arg(what, ShareText(p)) + chances;
    if (p >= 0.001)
        return QStringLiteral("A fair game gives %1 as uneven as these in only %2 of cases, which is unusual but happens by chance in one test of twenty, so it shows no pattern to bet on, and ")
                   .arg(what, ShareText(p)) + chances;
    return QStringLiteral("A fair game gives %1 as uneven as these in %2 of cases, so check the results for typing mistakes; even if they are right, ")
               .arg(what, ShareText(p)) + chances;
}

// The texts of a table view's model as it is sorted.
class TShownCells : public TCellSource {
public:
    explicit TShownCells(const QAbstractItemModel *model) : model_(model) {}
    int RowCount() const override { return model_->rowCount(); }
    QString CellText(int column, int row) const override { return model_->index(row, column).data().toString(); }

private:
    const QAbstractItemModel *model_;
};

} // namespace

QStringList StatisticsReport(const TDrawStatistics &s)
{
    QStringList lines;
    if (s.LastDraw == 0) {
        lines << QStringLiteral("There are no draws to count.");
        return lines;
    }
    lines << QStringLiteral("%1 draws held, up to draw %2 of %3.").arg(s.HeldDraws).arg(s.LastDraw).arg(DateOf(s.LastDraw));
    lines << TestLine(QStringLiteral("Numbers"), s.Numbers, QStringLiteral("number"), 0);
    lines << TestLine(QStringLiteral("Pairs"), s.Pairs, QStringLiteral("pair"), DrawsForPairs(s.HighestNumber, s.NumbersPerDraw));
    lines << MeaningSentence(s);
    if (s.Gaps.Missing.empty()) {
        lines << QStringLiteral("No draws are missing between draw 1 and draw %1.").arg(s.LastDraw);
    } else {
        lines << QStringLiteral("Missing draws, to enter in the Drawn Numbers window:");
        for (const TDrawRange &r : DrawRanges(s.Gaps.Missing))
            lines << QStringLiteral("    ") + RangeText(r);
    }
    if (!s.Gaps.Incomplete.empty()) {
        // A number outside the game is no number here, so a full draw holding one is listed.
        lines << QStringLiteral("Draws with fewer than %1 numbers from 1 to %2:").arg(s.NumbersPerDraw).arg(s.HighestNumber);
        for (const TDrawRange &r : DrawRanges(s.Gaps.Incomplete))
            lines << QStringLiteral("    ") + RangeText(r);
    }
    return lines;
}

void TStatisticsModel::SetStatistics(const TDrawStatistics &statistics)
{
    beginResetModel();
    statistics_ = statistics;
    endResetModel();
}

int TStatisticsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(statistics_.Balls.size());
}

int TStatisticsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TStatisticsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TBallStatistics &b = statistics_.Balls[static_cast<size_t>(index.row())];
    const bool drawn = b.LastDraw > 0;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == SortRole) {
        // Never drawn sorts after every draw: longest since, latest first appearance.
        switch (index.column()) {
        case colNumber: return b.Number;
        case colMain: return b.Main;
        case colBonus: return b.Bonus;
        case colTotal: return b.Total;
        case colExpected: return b.Expected;
        case colDeviation: return b.Deviation;
        case colSinceLast: return drawn ? b.SinceLast : statistics_.LastDraw + 1;
        case colLongestGap: return b.LongestGap;
        case colFirstDrawn: return drawn ? b.FirstDraw : statistics_.LastDraw + 1;
        default: return {};
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case colNumber: return IntToStr(b.Number);
    case colMain: return IntToStr(b.Main);
    case colBonus: return IntToStr(b.Bonus);
    case colTotal: return IntToStr(b.Total);
    case colExpected: return Fixed(b.Expected, 1);
    case colDeviation: return Signed(b.Deviation);
    case colSinceLast: return drawn ? IntToStr(b.SinceLast) : QStringLiteral("never");
    case colLongestGap: return IntToStr(b.LongestGap);
    case colFirstDrawn: return drawn ? IntToStr(b.FirstDraw) : QStringLiteral("never");
    default: return {};
    }
}

QVariant TStatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Two lines where a caption is long, so that every column fits the window.
    static const char *const captions[ColumnCount] = {"Number",          "Main",          "Bonus",        "Total",       "Expected",
                                                      "Deviation\n(SD)", "Since last\ndrawn", "Longest\ngap", "First\ndrawn"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(captions[section]) : QVariant();
}

Tfrm_statistics::Tfrm_statistics(QWidget *parent) : TForm(parent)
{
    setObjectName(QStringLiteral("frm_statistics"));
    SetCaption(QStringLiteral("Statistics"));
    SetFormStyle(fsMDIChild);
    SetPosition(poDefault);
    SetBounds(0, 0, 840, 560);
    SetFont(TFont(QStringLiteral("MS Sans Serif"), -13, clBlack));
    SetHelpContext(107);

    // Right-hand side: Calculate above the upright progress bar.
    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->SetWidth(97);
    Panel1->SetAlign(alRight);

    Panel2 = new TPanel(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->SetHeight(40);
    Panel2->SetBevelOuter(bvNone);
    Panel2->SetAlign(alTop);

    btn_calculate = new TBitBtn(Panel2);
    btn_calculate->setObjectName(QStringLiteral("btn_calculate"));
    btn_calculate->SetBounds(6, 8, 81, 25);
    btn_calculate->SetCaption(QStringLiteral("Calculate"));
    btn_calculate->OnClick = [this] { btn_calculateClick(); };

    progress_statistics = new TProgressBar(Panel1);
    progress_statistics->setObjectName(QStringLiteral("progress_statistics"));
    progress_statistics->SetAlign(alClient);
    progress_statistics->SetBarSize(10);
    progress_statistics->SetBorderColor(clBlack);
    progress_statistics->SetMinValue(1);
    progress_statistics->SetMaxValue(100);
    progress_statistics->SetValue(1);
    progress_statistics->SetPercent(0);
    progress_statistics->SetOrientation(poVertical);
    progress_statistics->SetStyle(pbSolid);

    // The table fills the rest, between its caption and the tests below it.
    Panel3 = new TPanel(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->SetBorderWidth(4);
    Panel3->SetAlign(alClient);

    Label1 = new QLabel(QStringLiteral("Shows how often each number was drawn against a fair game. Click a heading to sort, double-click a number to see its last draw"), Panel3);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->resize(Label1->width(), 34);
    SetWidgetAlign(Label1, alTop);

    memo_test = new TMemo(Panel3);
    memo_test->setObjectName(QStringLiteral("memo_test"));
    memo_test->resize(memo_test->width(), 150);
    SetWidgetAlign(memo_test, alBottom);
    memo_test->SetLines({QStringLiteral("Press \"Calculate\" to count the draws.")});

    model_statistics = new TStatisticsModel(this);
    model_statistics->setObjectName(QStringLiteral("model_statistics"));
    sort_statistics = new QSortFilterProxyModel(this);
    sort_statistics->setObjectName(QStringLiteral("sort_statistics"));
    sort_statistics->setSourceModel(model_statistics);
    sort_statistics->setSortRole(TStatisticsModel::SortRole);

    grid_statistics = new QTableView(Panel3);
    grid_statistics->setObjectName(QStringLiteral("grid_statistics"));
    SetWidgetAlign(grid_statistics, alClient);
    grid_statistics->setModel(sort_statistics);
    grid_statistics->setSortingEnabled(true);
    grid_statistics->sortByColumn(TStatisticsModel::colNumber, Qt::AscendingOrder);
    grid_statistics->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_statistics->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_statistics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_statistics->setWordWrap(false);
    grid_statistics->verticalHeader()->hide();
    grid_statistics->verticalHeader()->setDefaultSectionSize(20);
    // Each column as wide as the longest line of its caption and the sort mark; the last
    // takes what is left.
    QHeaderView *header = grid_statistics->horizontalHeader();
    header->setStretchLastSection(true);
    header->setHighlightSections(false);   // a bold caption of the selected row would not fit
    const QFontMetrics metrics(header->font());
    for (int c = 0; c < TStatisticsModel::ColumnCount; ++c) {
        int widest = metrics.horizontalAdvance(QStringLiteral("0000"));
        for (const QString &line : model_statistics->headerData(c, Qt::Horizontal).toString().split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        header->resizeSection(c, widest + 30);
    }
    connect(grid_statistics, &QAbstractItemView::doubleClicked, this,
            Guarded([this](const QModelIndex &index) { grid_statisticsDblClick(index); }));

    shownCells_ = std::make_unique<TShownCells>(sort_statistics);

    AlignChildren(Panel1);
    AlignChildren(Panel3);
    AlignChildren(this);
}

Tfrm_statistics::~Tfrm_statistics() = default;

TExportTable Tfrm_statistics::ExportTable() const
{
    TExportTable table;
    for (int c = 0; c < TStatisticsModel::ColumnCount; ++c)
        table.Titles << model_statistics->headerData(c, Qt::Horizontal).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
    table.Cells = shownCells_.get();
    table.RowCount = sort_statistics->rowCount();
    return table;
}

void Tfrm_statistics::btn_calculateClick()
{
    btn_calculate->SetEnabled(false);
    Screen.SetCursor(crHourGlass);
    // Should anything fail on the way, the button and the cursor still come back.
    struct Restore {
        TBitBtn *button;
        ~Restore()
        {
            Screen.SetCursor(crDefault);
            button->SetEnabled(true);
        }
    } restore{btn_calculate};

    static const TIntegerGrid noDraws;
    const TIntegerGrid &draws = DrawResults ? *DrawResults : noDraws;
    const int rows = std::min<int>(draws.RowCount(), HighestCalendarDraw);
    progress_statistics->SetMinValue(1);
    progress_statistics->SetMaxValue(static_cast<int16_t>(rows));
    progress_statistics->SetValue(1);

    const TDrawStatistics statistics =
        CalculateStatistics(draws, EffectiveHighestNumber(), EffectiveNumbersPerDraw(), [this, rows](int d) {
            if (d <= rows)
                progress_statistics->SetValue(static_cast<int16_t>(d));
        });
    model_statistics->SetStatistics(statistics);
    ShowTests(statistics);
}

void Tfrm_statistics::ShowTests(const TDrawStatistics &statistics)
{
    memo_test->SetLines(StatisticsReport(statistics));
}

int Tfrm_statistics::NumberAtRow(int row) const
{
    const QModelIndex index = sort_statistics->index(row, TStatisticsModel::colNumber);
    return index.isValid() ? sort_statistics->data(index, TStatisticsModel::SortRole).toInt() : 0;
}

void Tfrm_statistics::grid_statisticsDblClick(const QModelIndex &index)
{
    const QModelIndex source = sort_statistics->mapToSource(index);
    if (!source.isValid())
        return;
    const TBallStatistics &ball = model_statistics->Statistics().Balls.at(static_cast<size_t>(source.row()));
    // A number never drawn has no draw to show; nor is there one without the list.
    if (ball.LastDraw == 0 || !frm_numbers)
        return;
    if (frm_numbers->WindowState() == wsMinimized)
        frm_numbers->SetWindowState(wsNormal);
    frm_numbers->ShowDraw(ball.LastDraw);
}
