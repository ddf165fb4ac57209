#pragma once

#include "data/draw_statistics.h"
#include "platform/StringGrid.h"

// A string grid that colours a cell whose text stands in a non-fixed cell of one of
// the four rows above it, by the distance to the nearest such row (RepeatDistance,
// data/draw_statistics.h). All text is black.
class TRepeatGrid : public TStringGrid {
    Q_OBJECT
public:
    static constexpr int LookBack = RepeatLookBack;

    explicit TRepeatGrid(QWidget *parent = nullptr);

    // Background for a repeat at distance 1 to 4.
    static TColor DistanceColour(int distance);

protected:
    void DrawCell(int col, int row, const TRect &rect, TGridDrawState state) override;
};
