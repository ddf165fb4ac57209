#include "views/Freq.h"

#include "controls/Freqency.h"
#include "controls/Progress.h"
#include "data/draw_range.h"
#include "data/frequency_count.h"
#include "data/results_file.h"
#include "platform/Application.h"
#include "platform/Buttons.h"
#include "base/Convert.h"
#include "platform/Panel.h"
#include "platform/Screen.h"
#include "platform/StringGrid.h"

#include <QLabel>
#include <algorithm>

QPointer<Tfrm_frequency> frm_frequency;

namespace {

// The progress bar holds 16-bit values: a count of more balls than that is shown in
// steps of several balls, so the bar still runs from empty to full.
struct TBallSteps {
    int32_t per = 1;
    explicit TBallSteps(int32_t balls) : per((balls - 1) / 32767 + 1) {}
    int16_t Of(int32_t balls) const { return static_cast<int16_t>((balls + per - 1) / per); }
};

const QString Title = QStringLiteral("Frequency of Numbers");

}  // namespace

Tfrm_frequency::Tfrm_frequency(QWidget *parent) : TForm(parent)
{
    SetCaption(Title);
    SetFormStyle(fsMDIChild);
    SetPosition(poDefault);
    SetBounds(55, 80, 580, 367);
    SetHelpContext(102);
    SetFont(TFont(QStringLiteral("MS Sans Serif"), -13, clBlack));

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->SetWidth(97);
    Panel1->SetAlign(alRight);

    Panel3 = new TPanel(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->SetHeight(41);
    Panel3->SetBevelOuter(bvNone);
    Panel3->SetAlign(alTop);

    btn_calculate = new TBitBtn(Panel3);
    btn_calculate->setObjectName(QStringLiteral("btn_calculate"));
    btn_calculate->SetBounds(8, 8, 81, 25);
    btn_calculate->SetCaption(QStringLiteral("Calculate"));
    btn_calculate->SetHint(QStringLiteral("Press \"Calculate\" to load data"));
    btn_calculate->OnClick = [this] { btn_calculateClick(); };

    progress_frequency = new TProgressBar(Panel1);
    progress_frequency->setObjectName(QStringLiteral("progress_frequency"));
    progress_frequency->SetAlign(alClient);
    progress_frequency->SetBarSize(10);
    progress_frequency->SetBorderColor(clBlack);
    progress_frequency->SetMinValue(0);
    progress_frequency->SetMaxValue(100);
    progress_frequency->SetValue(0);
    progress_frequency->SetPercent(0);
    progress_frequency->SetOrientation(poVertical);
    progress_frequency->SetStyle(pbBars);

    Panel2 = new TPanel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->SetBorderWidth(4);
    Panel2->SetAlign(alClient);

    Label4 = new QLabel(QStringLiteral("Shows how many times a number has been drawn"), Panel2);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->adjustSize();
    SetWidgetAlign(Label4, alTop);

    FrequencyChart1 = new TFrequencyChart(Panel2);
    FrequencyChart1->setObjectName(QStringLiteral("FrequencyChart1"));
    FrequencyChart1->setAccessibleName(QStringLiteral("Frequency chart"));
    FrequencyChart1->SetAlign(alClient);
    FrequencyChart1->SetFontHeight(7);
    FrequencyChart1->SetFilled(true);
    FrequencyChart1->SetDrawEnabled(true);
    FrequencyChart1->SetAxisColor(clBlack);
    FrequencyChart1->SetStyle(ctBar);
    FrequencyChart1->OnClick = [this](int16_t column) { FrequencyChart1Click(column); };
    FrequencyChart1->setAccessibleName(QStringLiteral("Frequency chart"));

    grid_frequencies = new TStringGrid(Panel2);
    grid_frequencies->setObjectName(QStringLiteral("grid_frequencies"));
    grid_frequencies->setAccessibleName(QStringLiteral("Frequencies"));
    grid_frequencies->resize(grid_frequencies->width(), 65);
    SetWidgetAlign(grid_frequencies, alBottom);
    grid_frequencies->SetDefaultColWidth(40);
    grid_frequencies->SetColCount(49);
    grid_frequencies->SetFixedCols(0);
    grid_frequencies->SetRowCount(2);
    grid_frequencies->SetFixedRows(1);
    grid_frequencies->SetScrollBars(ssHorizontal);
    grid_frequencies->SetFont(TFont(QStringLiteral("MS Sans Serif"), -13, clBlack));

    AlignChildren(Panel1);
    AlignChildren(Panel2);
    AlignChildren(this);
}

void Tfrm_frequency::FormCreate()
{
    const int highest = EffectiveHighestNumber();
    DescribeChart(highest);
    grid_frequencies->SetColCount(highest);
    for (int n = 1; n <= highest; ++n)
        grid_frequencies->SetCellNumber(n - 1, 0, n);
}

void Tfrm_frequency::btn_calculateClick()
{
    // Should anything fail on the way, the button and the cursor still come back.
    TBusy busy(btn_calculate);

    FrequencyChart1->ClearColumns();

    static const TIntegerGrid noDraws;
    const TIntegerGrid &results = DrawResults ? *DrawResults : noDraws;
    const TAnalysisRange &range = CurrentAnalysisRange();
    const TDrawSpan span = SpanOf(range, results.RowCount());
    SetCaption(Title + RangeCaption(range, span));
    const int perDraw = EffectiveNumbersPerDraw();
    const TBallSteps steps(perDraw * span.Size());
    progress_frequency->SetMaxValue(steps.Of(perDraw * span.Size()));
    progress_frequency->SetValue(0);

    const TFrequencyCounts counts =
        CountFrequencies(results, perDraw, [&](int32_t total) { progress_frequency->SetValue(steps.Of(total)); }, span);

    const int highest = EffectiveHighestNumber();
    DescribeChart(highest);
    progress_frequency->SetMaxValue(static_cast<int16_t>(highest));
    progress_frequency->SetValue(0);

    // The bars stand where and as high as they will at the end, so each column added draws
    // only its own bar and label.
    int scale = 0;
    for (int n = 1; n <= highest; ++n)
        scale = std::max(scale, std::min(counts.Count[n], 32767));
    FrequencyChart1->SetLayout(static_cast<int16_t>(highest), scale);
    FrequencyChart1->SetFilled(false);
    for (int n = 1; n <= highest; ++n) {
        const int32_t count = counts.Count[n];
        // The bar's paint at once shows the new column with it, one paint of the window for both;
        // where the bar does not move, the column is shown alone.
        FrequencyChart1->SetColumnValue(static_cast<int16_t>(n), static_cast<int16_t>(std::min(count, 32767)), false);
        progress_frequency->SetValue(static_cast<int16_t>(n));
        FrequencyChart1->ShowPending();
    }
    FrequencyChart1->SetFilled(true);
    // After the chart: each cell set marks the grid for a paint, which every chart and bar
    // shown at once would bring forward, one whole grid paint a column.
    for (int n = 1; n <= highest; ++n)
        grid_frequencies->SetCellNumber(n - 1, 1, counts.Count[n]);

    busy.End();
    FrequencyChart1->SetHint(QStringLiteral("Click to see number in grid below"));
    Application.ProcessMessages();
}

void Tfrm_frequency::DescribeChart(int highest)
{
    FrequencyChart1->setAccessibleDescription(QStringLiteral("Frequency of each number, 1 to %1").arg(highest));
}

void Tfrm_frequency::FrequencyChart1Click(int16_t column)
{
    grid_frequencies->SetCol(column - 1);
}

TExportTable Tfrm_frequency::ExportTable() const
{
    return GridExportTable(*grid_frequencies);
}

TGraphicControl *Tfrm_frequency::ExportChart() const
{
    return FrequencyChart1;
}
