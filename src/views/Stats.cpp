#include "views/Stats.h"

#include "controls/HistoryPlot.h"
#include "data/number_history.h"

#include "controls/Progress.h"
#include "data/current_game.h"
#include "data/draw_calendar.h"
#include "data/draw_range.h"
#include "data/results_file.h"
#include "data/statistics_report.h"
#include "platform/Buttons.h"
#include "base/CellSource.h"
#include "base/Convert.h"
#include "base/Handler.h"
#include "platform/Panel.h"
#include "platform/Screen.h"
#include "platform/StdCtrls.h"
#include "platform/StringGrid.h"
#include "views/CheckReport.h"
#include "views/Numbers.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <cmath>

QPointer<Tfrm_statistics> frm_statistics;

namespace {

const QString Title = QStringLiteral("Statistics");

// The texts of a table view's model as it is sorted.
class TShownCells : public TCellSource {
public:
    // columns: the model's columns shown, in order.
    TShownCells(const QAbstractItemModel *model, std::vector<int> columns) : model_(model), columns_(std::move(columns)) {}
    int RowCount() const override { return model_->rowCount(); }
    QString CellText(int column, int row) const override
    {
        return column >= 0 && column < static_cast<int>(columns_.size())
                   ? model_->index(row, columns_[static_cast<size_t>(column)]).data().toString()
                   : QString();
    }

private:
    const QAbstractItemModel *model_;
    std::vector<int> columns_;
};

// Rows of texts as cells (the history of a number, for Export).
class TRowCells : public TCellSource {
public:
    explicit TRowCells(std::vector<QStringList> rows) : rows_(std::move(rows)) {}
    int RowCount() const override { return static_cast<int>(rows_.size()); }
    QString CellText(int column, int row) const override { return rows_.at(static_cast<size_t>(row)).value(column); }

private:
    std::vector<QStringList> rows_;
};

// The pages of the odds and of a number's history.
constexpr int BottomHeight = 200;

// An extra number's caption and table: three rows of 20 pixels, their lines and a scroll bar.
constexpr int ExtraLabelHeight = 18;
constexpr int ExtraGridHeight = 80;

} // namespace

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
    SetCaption(Title);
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
    memo_test->setAccessibleName(QStringLiteral("Tests"));
    memo_test->resize(memo_test->width(), 150);
    SetWidgetAlign(memo_test, alBottom);
    memo_test->SetLines({QStringLiteral("Press \"Calculate\" to count the draws.")});

    if (!IsDefaultGame() && LineShape().Extras > 0) {
        panel_extras = new TPanel(Panel3);
        panel_extras->setObjectName(QStringLiteral("panel_extras"));
        panel_extras->SetBevelOuter(bvNone);
        for (int x = 0; x < LineShape().Extras; ++x) {
            auto *label = new QLabel(panel_extras);
            label->setObjectName(QStringLiteral("label_extra%1").arg(x + 1));
            label->resize(label->width(), ExtraLabelHeight);
            label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
            SetWidgetAlign(label, alTop);
            auto *grid = new TStringGrid(panel_extras);
            grid->setObjectName(QStringLiteral("grid_extra%1").arg(x + 1));
            grid->resize(grid->width(), ExtraGridHeight);
            SetWidgetAlign(grid, alTop);
            grid->SetDefaultColWidth(40);
            grid->SetDefaultRowHeight(20);
            grid->SetColCount(2);
            grid->SetRowCount(3);
            grid->SetFixedCols(1);
            grid->SetFixedRows(1);
            grid->SetColWidths(0, 64);
            grid->SetScrollBars(ssHorizontal);
            grid->SetFont(TFont(QStringLiteral("MS Sans Serif"), -13, clBlack));
            grid->SetCell(0, 0, QStringLiteral("Value"));
            grid->SetCell(0, 1, QStringLiteral("Drawn"));
            grid->SetCell(0, 2, QStringLiteral("Expected"));
            // Its name for a reader: the extra number's, as the latest era calls it.
            const QList<TEra> &eras = CurrentGame().Eras;
            QString name = QStringLiteral("Extra %1").arg(x + 1);
            for (auto era = eras.rbegin(); era != eras.rend(); ++era)
                if (x < era->Extras.size()) {
                    name = era->Extras[x].Name;
                    break;
                }
            grid->setAccessibleName(name);
            label_extras.push_back(label);
            grid_extras.push_back(grid);
        }
        panel_extras->resize(panel_extras->width(), LineShape().Extras * (ExtraLabelHeight + ExtraGridHeight));
        SetWidgetAlign(panel_extras, alBottom);
        AlignChildren(panel_extras);
    }

    // Below the table, in two pages: the odds of the prize tiers, and the history of the
    // number selected (it asks for one until one is; the table never moves under the mouse).
    {
        tabs_bottom = new QTabWidget(Panel3);
        tabs_bottom->setObjectName(QStringLiteral("tabs_bottom"));
        tabs_bottom->setAccessibleName(QStringLiteral("Prize tiers and the history of a number"));
        tabs_bottom->resize(tabs_bottom->width(), BottomHeight);
        SetWidgetAlign(tabs_bottom, alBottom);
        panel_odds = new TPanel(tabs_bottom);
        panel_odds->setObjectName(QStringLiteral("panel_odds"));
        panel_odds->SetBevelOuter(bvNone);
        label_odds = new QLabel(QStringLiteral("Past draws do not change the odds of the next draw."), panel_odds);
        label_odds->setObjectName(QStringLiteral("label_odds"));
        label_odds->resize(label_odds->width(), ExtraLabelHeight);
        label_odds->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        SetWidgetAlign(label_odds, alTop);
        grid_odds = new TStringGrid(panel_odds);
        grid_odds->setObjectName(QStringLiteral("grid_odds"));
        grid_odds->setAccessibleName(QStringLiteral("Prize tiers"));
        SetWidgetAlign(grid_odds, alClient);
        grid_odds->SetDefaultRowHeight(20);
        grid_odds->SetColCount(4);
        grid_odds->SetFixedCols(0);
        grid_odds->SetFixedRows(1);
        grid_odds->SetScrollBars(ssVertical);
        grid_odds->SetFont(TFont(QStringLiteral("MS Sans Serif"), -13, clBlack));
        const int widths[] = {220, 150, 130, 130};
        const char *const titles[] = {"Prize tier", "Odds of a line", "Your wins", "Expected wins"};
        for (int c = 0; c < 4; ++c) {
            grid_odds->SetColWidths(c, widths[c]);
            grid_odds->SetCell(c, 0, QString::fromLatin1(titles[c]));
        }
        AlignChildren(panel_odds);
        tabs_bottom->addTab(panel_odds, QStringLiteral("Prize tiers"));

        panel_history = new TPanel(tabs_bottom);
        panel_history->setObjectName(QStringLiteral("panel_history"));
        panel_history->SetBevelOuter(bvNone);
        plot_history = new TNumberHistoryPlot(panel_history);
        plot_history->setObjectName(QStringLiteral("plot_history"));
        plot_history->SetAlign(alClient);
        plot_history->setAccessibleName(QStringLiteral("History of the number selected"));
        AlignChildren(panel_history);
        tabs_bottom->addTab(panel_history, QStringLiteral("History of the number selected"));
        SetBounds(x(), y(), width(), height() + BottomHeight);
        ShowOdds(false);
    }

    model_statistics = new TStatisticsModel(this);
    model_statistics->setObjectName(QStringLiteral("model_statistics"));
    sort_statistics = new QSortFilterProxyModel(this);
    sort_statistics->setObjectName(QStringLiteral("sort_statistics"));
    sort_statistics->setSourceModel(model_statistics);
    sort_statistics->setSortRole(TStatisticsModel::SortRole);

    grid_statistics = new QTableView(Panel3);
    grid_statistics->setObjectName(QStringLiteral("grid_statistics"));
    grid_statistics->setAccessibleName(QStringLiteral("Number statistics"));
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

    connect(grid_statistics->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Guarded([this](const QModelIndex &current, const QModelIndex &) { ShowHistory(current.isValid() ? NumberAtRow(current.row()) : 0); }));

    // A game that draws no bonus ball has no Bonus column to show or export.
    if (!IsDefaultGame() && LineShape().Bonus == 0)
        grid_statistics->setColumnHidden(TStatisticsModel::colBonus, true);
    std::vector<int> shown;
    for (int c = 0; c < TStatisticsModel::ColumnCount; ++c)
        if (!grid_statistics->isColumnHidden(c))
            shown.push_back(c);
    shownCells_ = std::make_unique<TShownCells>(sort_statistics, shown);

    AlignChildren(Panel1);
    AlignChildren(Panel3);
    AlignChildren(this);
}

Tfrm_statistics::~Tfrm_statistics() = default;

TGraphicControl *Tfrm_statistics::ExportChart() const
{
    return historyCells_ ? plot_history : nullptr;
}

void Tfrm_statistics::ShowHistory(int number)
{
    const bool shown = number > 0 && model_statistics->rowCount() > 0;
    if (shown) {
        static const TIntegerGrid noDraws;
        const TIntegerGrid &draws = DrawResults ? *DrawResults : noDraws;
        plot_history->SetHistory(NumberHistory(draws, number, SpanOf(CurrentAnalysisRange(), draws.RowCount())));
        historyCells_ = std::make_unique<TRowCells>(NumberHistoryCells(plot_history->History()));
        tabs_bottom->setCurrentWidget(panel_history);
    } else {
        plot_history->SetHistory(TNumberHistory{});
        historyCells_.reset();
    }
}

TExportTable Tfrm_statistics::ExportTable() const
{
    if (historyCells_) {
        TExportTable history;
        history.Titles = NumberHistoryTitles();
        history.Cells = historyCells_.get();
        history.RowCount = historyCells_->RowCount();
        return history;
    }
    TExportTable table;
    for (int c = 0; c < TStatisticsModel::ColumnCount; ++c)
        if (!grid_statistics->isColumnHidden(c))
            table.Titles << model_statistics->headerData(c, Qt::Horizontal).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
    table.Cells = shownCells_.get();
    table.RowCount = sort_statistics->rowCount();
    return table;
}

void Tfrm_statistics::btn_calculateClick()
{
    // Should anything fail on the way, the button and the cursor still come back.
    const TBusy busy(btn_calculate);

    static const TIntegerGrid noDraws;
    const TIntegerGrid &draws = DrawResults ? *DrawResults : noDraws;
    // The bar holds 16-bit values (and the default game's calendar dates up to its last draw).
    const int rows = std::min<int>(draws.RowCount(), IsDefaultGame() ? int{HighestCalendarDraw} : int{INT16_MAX});
    const TAnalysisRange &range = CurrentAnalysisRange();
    const TDrawSpan span = SpanOf(range, draws.RowCount());
    SetCaption(Title + RangeCaption(range, span));
    const int first = std::min(span.First, std::max(rows, 1));
    progress_statistics->SetMinValue(static_cast<int16_t>(first));
    progress_statistics->SetMaxValue(static_cast<int16_t>(rows));
    progress_statistics->SetValue(static_cast<int16_t>(first));

    const TDrawStatistics statistics =
        CalculateStatistics(draws, CurrentStatisticsShape(), [this, rows](int d) {
            if (d <= rows)
                progress_statistics->SetValue(static_cast<int16_t>(d));
        }, span);
    model_statistics->SetStatistics(statistics);
    // Lay the table out now rather than at its timer: else its first paint after the reset
    // shows the rows without their scroll bar, and two more paints follow.
    grid_statistics->doItemsLayout();
    ShowTests(statistics);
}

void Tfrm_statistics::ShowTests(const TDrawStatistics &statistics)
{
    memo_test->SetLines(StatisticsReport(statistics));
    ShowExtras(statistics);
    ShowOdds(true);
}

void Tfrm_statistics::ShowOdds(bool withGuesses)
{
    static const TIntegerGrid noDraws;
    TGuessLines guesses;
    if (withGuesses)
        guesses = CurrentGuessLines();
    const std::vector<TTierExpectation> tiers =
        TierExpectations(guesses.Lines, DrawResults ? *DrawResults : noDraws, CurrentGame(), CheckReportSpan());
    // Two significant digits below 0.1, so a jackpot's expectation does not read as none.
    const auto expected = [](double x) {
        if (x <= 0 || x >= 0.1)
            return Fixed(x, 2);
        return Fixed(x, std::min(12, static_cast<int>(std::ceil(-std::log10(x))) + 1));
    };
    grid_odds->SetRowCount(std::max<int>(static_cast<int>(tiers.size()), 1) + 1);
    for (size_t i = 0; i < tiers.size(); ++i) {
        const TTierExpectation &t = tiers[i];
        const int row = static_cast<int>(i) + 1;
        grid_odds->SetCell(0, row, t.Tier);
        grid_odds->SetCell(1, row, t.OneIn > 0 ? OneInText(t.OneIn) : QStringLiteral("(earlier rules)"));
        grid_odds->SetCell(2, row, withGuesses ? IntToStr(t.Hits) : QString());
        grid_odds->SetCell(3, row, withGuesses ? expected(t.Expected) : QString());
    }
}

void Tfrm_statistics::ShowExtras(const TDrawStatistics &statistics)
{
    for (size_t x = 0; x < grid_extras.size() && x < statistics.Extras.size(); ++x) {
        const TExtraStatistics &extra = statistics.Extras[x];
        label_extras[x]->setText(ExtraTestLine(extra));
        TStringGrid *grid = grid_extras[x];
        const int values = static_cast<int>(extra.Values.size());
        grid->SetColCount(values + 1);
        for (int i = 0; i < values; ++i) {
            const TExtraValue &v = extra.Values[static_cast<size_t>(i)];
            grid->SetCellNumber(i + 1, 0, v.Value);
            grid->SetCellNumber(i + 1, 1, v.Count);
            grid->SetCell(i + 1, 2, Fixed(v.Expected, 1));
        }
    }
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
