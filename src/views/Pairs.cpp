#include "views/Pairs.h"

#include "controls/Progress.h"
#include "controls/Scatter.h"
#include "data/current_game.h"
#include "data/draw_range.h"
#include "data/pair_count.h"
#include "data/results_file.h"
#include "platform/Application.h"
#include "platform/Buttons.h"
#include "base/CellSource.h"
#include "base/Convert.h"
#include "platform/Dialogs.h"
#include "platform/Panel.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <limits>
#include <vector>

QPointer<Tfrm_pairs> frm_pairs;

namespace {

const QString Title = QStringLiteral("Frequency of Pairs");

} // namespace

// The counts as File, Export writes them: a row for each pair of the numbers 1 to highest,
// first below second, with its count (whole: the chart's cells stop at 32,767).
class TPairCells final : public TCellSource {
public:
    TPairCells(const TPairCounts &counts, int highest)
    {
        rows_.reserve(static_cast<size_t>(highest * (highest - 1) / 2));
        for (int first = 1; first < highest; ++first)
            for (int second = first + 1; second <= highest; ++second)
                rows_.push_back({first, second, counts.Count(first, second)});
    }

    int RowCount() const override { return static_cast<int>(rows_.size()); }

    QString CellText(int column, int row) const override
    {
        if (row < 0 || row >= RowCount() || column < 0 || column > 2)
            return QString();
        const Row &r = rows_[static_cast<size_t>(row)];
        return QString::number(column == 0 ? r.first : column == 1 ? r.second : r.count);
    }

private:
    struct Row {
        int first;
        int second;
        int32_t count;
    };
    std::vector<Row> rows_;
};

Tfrm_pairs::Tfrm_pairs(QWidget *parent) : TForm(parent)
{
    SetCaption(Title);
    SetFormStyle(fsMDIChild);
    SetPosition(poDefault);
    SetBounds(37, 74, 573, 430);
    SetHelpContext(106);
    SetFont(TFont(QStringLiteral("MS Sans Serif"), -13, clBlack));

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->SetWidth(93);
    Panel1->SetAlign(alRight);

    Panel3 = new TPanel(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->SetHeight(40);
    Panel3->SetBevelOuter(bvNone);
    Panel3->SetAlign(alTop);

    btn_calculate = new TBitBtn(Panel3);
    btn_calculate->setObjectName(QStringLiteral("btn_calculate"));
    btn_calculate->SetBounds(6, 8, 81, 25);
    btn_calculate->SetCaption(QStringLiteral("Calculate"));
    btn_calculate->OnClick = [this] { btn_calculateClick(); };

    progress_pair = new TProgressBar(Panel1);
    progress_pair->setObjectName(QStringLiteral("progress_pair"));
    progress_pair->SetAlign(alClient);
    progress_pair->SetBarSize(10);
    progress_pair->SetBorderColor(clBlack);
    progress_pair->SetMinValue(1);
    progress_pair->SetMaxValue(100);
    progress_pair->SetValue(1);
    progress_pair->SetPercent(0);
    progress_pair->SetOrientation(poHorizontal);
    progress_pair->SetStyle(pbSolid);

    Panel2 = new TPanel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->SetBorderWidth(4);
    Panel2->SetAlign(alClient);

    Label3 = new QLabel(QStringLiteral("Shows how many times a pair combination has been drawn."), Panel2);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(TFont(QStringLiteral("MS Sans Serif"), -13, clBlack).ToQFont());
    Label3->resize(Label3->width(), 24);
    SetWidgetAlign(Label3, alTop);

    Label7 = new QLabel(QStringLiteral("Colour indicates frequency"), Panel2);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->adjustSize();
    SetWidgetAlign(Label7, alBottom);

    ScatterChart1 = new TScatterChart(Panel2);
    ScatterChart1->setObjectName(QStringLiteral("ScatterChart1"));
    ScatterChart1->setAccessibleName(QStringLiteral("Pair chart"));
    SetWidgetAlign(ScatterChart1, alClient);
    ScatterChart1->SetHint(QStringLiteral("Press \"Calculate\" to load data"));
    ScatterChart1->SetShowHint(true);
    ScatterChart1->SetFont(TFont(QStringLiteral("Arial"), -8, clBlack));
    ScatterChart1->SetAxisColor(clBlack);
    ScatterChart1->SetDrawEnabled(true);
    ScatterChart1->SetDrawAxes(true);
    ScatterChart1->SetStyle(ctGrid);
    ScatterChart1->OnClick = [this](int16_t row, int16_t column) { ScatterChart1Click(row, column); };
    ScatterChart1->setAccessibleName(QStringLiteral("Pair chart"));

    AlignChildren(Panel1);
    AlignChildren(Panel2);
    AlignChildren(this);
}

Tfrm_pairs::~Tfrm_pairs() = default;

void Tfrm_pairs::FormCreate() { DescribeChart(EffectiveHighestNumber()); }

void Tfrm_pairs::DescribeChart(int highest)
{
    ScatterChart1->setAccessibleDescription(
        QStringLiteral("How often each pair of numbers, 1 to %1, was drawn together").arg(highest));
}

void Tfrm_pairs::btn_calculateClick()
{
    if (calculating_)
        return;
    QPointer<Tfrm_pairs> self(this);
    calculating_ = true;
    btn_calculate->SetEnabled(false);
    // Whatever happens below, the window is left usable (unless it went away meanwhile).
    const auto restore = qScopeGuard([&self] {
        if (!self)
            return;
        self->ScatterChart1->SetDrawEnabled(true);
        self->btn_calculate->SetEnabled(true);
        self->calculating_ = false;
    });

    ScatterChart1->ClearCounts();
    pairCells_.reset();
    ScatterChart1->SetDrawEnabled(false);  // counting does not redraw; the old picture stays

    static const TIntegerGrid noDraws;
    const TIntegerGrid &results = DrawResults ? *DrawResults : noDraws;
    const TAnalysisRange &range = CurrentAnalysisRange();
    const TDrawSpan span = SpanOf(range, results.RowCount());
    SetCaption(Title + RangeCaption(range, span));
    progress_pair->SetMinValue(static_cast<int16_t>(span.Empty() ? 1 : span.First));
    progress_pair->SetMaxValue(static_cast<int16_t>(span.Final));
    progress_pair->SetValue(static_cast<int16_t>(span.Empty() ? 1 : span.First));

    // The event loop runs after each draw, so the window stays responsive. The count
    // has read every draw before the first of these calls: a Save in the Drawn Numbers
    // window meanwhile reloads the results without disturbing it. The pace makes a pass
    // that comes within a quarter of a millisecond of the last one cost a clock read at
    // most; the first pass and the one after the last draw are real, so the count handles
    // whatever came during it. The bar shows its steps by itself.
    TMessagePace pace;
    const TPairCounts counts = CountPairs(results, EffectiveNumbersPerDraw(), [&](int draw) {
        if (!self)
            return false;
        progress_pair->SetValue(static_cast<int16_t>(draw));
        if (draw == span.Final)
            pace.Expire();
        Application.ProcessMessages(pace);
        return !self.isNull();
    }, span);
    if (!self)
        return;

    const int highest = EffectiveHighestNumber();
    DescribeChart(highest);
    pairCells_ = std::make_unique<TPairCells>(counts, highest);
    for (int low = 1; low <= counts.HighestLow(); ++low)
        for (int high = low; high <= counts.HighestHigh(); ++high)
            if (const int32_t n = counts.Count(low, high); n > 0)
                ScatterChart1->SetCount(static_cast<int16_t>(low), static_cast<int16_t>(high),
                                        static_cast<int16_t>(std::min<int32_t>(n, std::numeric_limits<int16_t>::max())));
    // Another game's chart has a row for every smaller and a column for every larger number
    // of the game, drawn or not, so that its cells keep their places from one count to the next.
    if (!IsDefaultGame() && highest >= 2 && ScatterChart1->GetCount(static_cast<int16_t>(highest - 1), static_cast<int16_t>(highest)) == 0)
        ScatterChart1->SetCount(static_cast<int16_t>(highest - 1), static_cast<int16_t>(highest), 0);
    ScatterChart1->SetDrawEnabled(true);  // draws the whole chart once
    btn_calculate->SetEnabled(true);
    calculating_ = false;
    ScatterChart1->SetHint(QStringLiteral("click to get more details"));
}

void Tfrm_pairs::ScatterChart1Click(int16_t row, int16_t column)
{
    // While counting, the chart holds no counts yet: a press would tell a wrong 0.
    if (calculating_ || column <= row)
        return;
    MessageDlg(QStringLiteral("The pair (") + IntToStr(row) + QStringLiteral(",") + IntToStr(column) +
                   QStringLiteral(")") + QStringLiteral(" has occured ") + IntToStr(ScatterChart1->GetCount(row, column)) +
                   QStringLiteral(" times"),
               mtInformation, mbOK);
}

TExportTable Tfrm_pairs::ExportTable() const
{
    TExportTable table;
    if (!pairCells_)
        return table;
    table.Titles = QStringList{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Count")};
    table.Cells = pairCells_.get();
    table.RowCount = pairCells_->RowCount();
    return table;
}

TGraphicControl *Tfrm_pairs::ExportChart() const
{
    return ScatterChart1;
}
