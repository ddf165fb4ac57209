#pragma once

#include "data/results_table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// Where each ball of each draw stands in the history of its number: the draw in which
// the number first appeared, or how many draws before it the number was last drawn.
// One pass over the draws in order, one look-up in a table of the 54 ball numbers per
// ball. The tables live only during the call.

// A ball cell that stays empty: the number was not drawn before (last drawn), or the
// value read is no ball number (outside 1 to 54, such as the 0 of a short draw).
constexpr int16_t NoValue = -1;
// Ball positions the windows show; positions beyond the seventh are not looked at.
constexpr int ShownBallPositions = 7;

// The ball cells of one draw, positions 1 to 7 at indexes 0 to 6.
using TBallCells = std::array<int16_t, ShownBallPositions>;
// Told each draw, in order, as soon as its cells are known: a window writes the row and
// moves its progress bar while the calculation goes on.
using TDrawProgress = std::function<void(int draw, const TBallCells &cells)>;

// Row d - 1 holds draw d: for each ball position up to numbersPerDraw, the draw in
// which that ball's number was first drawn (the draw itself for a first appearance).
std::vector<TBallCells> FirstAppearances(const TIntegerGrid &draws, int numbersPerDraw,
                                         const TDrawProgress &progress = {});

// Row d - 1 holds draw d: for each ball position up to numbersPerDraw, d minus the draw
// in which that ball's number was drawn last before this position; NoValue the first
// time. The table is updated position by position, so a number that stands twice in a
// draw shows 0 at its second position.
std::vector<TBallCells> LastDrawnDistances(const TIntegerGrid &draws, int numbersPerDraw,
                                           const TDrawProgress &progress = {});
