#pragma once

#include "controls/FocusMark.h"
#include "controls/Retained.h"
#include "platform/Colour.h"
#include "platform/Panel.h"

#include <cstdint>
#include <functional>
#include <QRect>
#include <algorithm>
#include <vector>

enum ChartTypes : uint8_t { ctBar, ctPie, ctGraph };

struct TChartColumn {
    int16_t Column = 0;  // the key, also the column's label
    int16_t Value = 0;
};

using TClickColumnEvent = std::function<void(int16_t column)>;

// A list of labelled values drawn as bars, a pie or a line graph. Every change shows
// the picture at once, so a caller setting many columns sees the chart build up column
// by column. A bar chart whose layout and scale stay as they were (see SetLayout) draws
// and shows only the changed column's part of the picture, with the pixels a full
// rebuild gives; any other change rebuilds the whole. Pressing a bar selects it and raises OnClick.
// The chart takes the focus: Left, Right, Home, End, Page Up and Page Down (ten bars) move a
// mark between the bars of a bar chart, Enter or Space presses the marked bar as a click does. The mark is drawn over
// the picture while the chart has the focus (the bitmap, saved as the picture, never has it).
class TFrequencyChart : public TRetainedCanvas {
    Q_OBJECT
public:
    explicit TFrequencyChart(QWidget *parent = nullptr);
    ~TFrequencyChart() override;

    TAlign Align() const { return WidgetAlign(this); }
    void SetAlign(TAlign align) { SetWidgetAlign(this, align); }

    ChartTypes Style() const { return style_; }
    void SetStyle(ChartTypes style);
    TColor AxisColor() const { return axisColor_; }
    void SetAxisColor(TColor colour);
    bool Filled() const { return filled_; }
    void SetFilled(bool value);
    // Point size of the picture's text (the rest of the font follows Font).
    uint16_t FontHeight() const { return fontHeight_; }
    void SetFontHeight(uint16_t points);

    // Index (from 0) of the last bar pressed, -1 for none; survives ClearColumns.
    int16_t Selected() const { return selected_; }

    // Sets the value of the column with this key, appending it when there is none; redraws.
    // Without showNow a change drawn as a strip waits for the next paint or ShowPending.
    void SetColumnValue(int16_t column, int16_t value, bool showNow = true);
    // Empties the list without redrawing: the old picture stays until the next rebuild. The
    // layout goes back to the columns' own.
    void ClearColumns();
    // Lays the bars (and the graph's points) out for at least this many columns and scales
    // them to at least this value, from the next redraw on: a caller that knows what is
    // coming keeps the earlier bars in place while the columns arrive one by one.
    void SetLayout(int16_t columns, int highest);
    // The columns the bars are laid out for, and the value a bar of the full height stands for.
    int SlotCount() const { return std::max<int>(DataCount(), slots_); }
    int ScaleValue() const { return std::max(HighestValue(), scale_); }
    int16_t DataCount() const { return static_cast<int16_t>(data_.size()); }
    uint16_t DataSize() const { return static_cast<uint16_t>(data_.size() * 4); }
    const TChartColumn &Data(int index) const { return data_[static_cast<size_t>(index)]; }

    TClickColumnEvent OnClick;

    // Index of the bar the keyboard's mark is on, -1 without bars; it stays on the last bar
    // when there are fewer than before.
    int16_t FocusedBar() const;
    // Moves the mark to the bar (kept within the bars).
    void SetFocusedBar(int index);
    // Whether the mark shows now (the chart has the focus and its picture is drawn).
    bool FocusMarkShown() const;
    // Where a bar stands on the control: its slot from its left edge to the next bar's, the
    // height inside the frame; empty where there is no such bar or no bar chart.
    QRect BarRect(int index) const;
    // The bar a press at x hits, -1 for none.
    int BarAt(int x) const;

    void Redraw() override;

    // Values the drawing derives from the columns.
    int HighestValue() const;  // at least 1
    int TotalValue() const;
    int MaxColumn() const;     // -1 without columns
    static TColor ColumnColour(int index);
    TColor OutlineColour(TColor column) const;
    int LabelHeight();

protected:
    void ColorChanged() override;
    void FontChanged() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    virtual void ColumnClick(int16_t column);
    void Paint() override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Where a drawn bar and its label stand in the bitmap.
    struct TBarSpot {
        int left = 0, right = 0, top = 0;
        int labelX = 0, labelWidth = 0;
        bool labelShown = false;
    };
    // What the bitmap shows of a bar chart, as the last full rebuild and the changes since
    // drew it: a change in the same layout and scale needs only its own part redrawn.
    struct TBarsShown {
        bool valid = false;
        int places = 0, scale = 0, width = 0, height = 0, labelHeight = 0;
        int lastEnd = 0;  // where the last label written ends
        std::vector<TBarSpot> spots;
        std::vector<int> lineRows;  // the rows an odd number of scale lines cross, worked out at the first change
    };

    void DrawBars();
    void DrawBar(int index, const TBarSpot &spot, int base);
    void DrawLabel(int index, const TBarSpot &spot, int base);
    // The spot of bar index of the current columns; the label shows past lastEnd.
    TBarSpot SpotOf(int index, int lastEnd);
    // Redraws and shows only what the change of bar index touches; false where the change
    // needs a full rebuild (another layout or scale, another style, nothing shown yet).
    bool DrawBarChange(int index, bool appended, bool showNow);
    void DrawScale();
    void DrawGraph();
    void DrawPie();
    void FollowFont();
    // Selects the bar and raises OnClick, as pressing it does.
    void PressBar(int index);
    // Bitmap x of the right edge of bar index (the left of the next one).
    int BarEnd(int index) const;

    ChartTypes style_ = ctBar;
    TColor axisColor_ = clBlack;
    bool filled_ = true;
    uint16_t fontHeight_ = 7;
    int16_t selected_ = -1;
    int16_t focus_ = 0;
    int16_t slots_ = 0;
    int scale_ = 0;
    TBarsShown shown_;
    TFocusMark mark_{*this};
    std::vector<TChartColumn> data_;
};
