#pragma once

#include "data/results_table.h"

#include <QByteArray>
#include <vector>

// Builders of draws shared by the data, window and benchmark code's tests.

// Draws as rows of ball numbers, draw 1 first; the last number of a row is the bonus.
using DrawRows = std::vector<std::vector<int>>;

// LOTNUM.INI holding the draws, laid out as the program writes it.
QByteArray FileOf(const DrawRows &draws, int from = 49, int howMany = 7);
// n draws of six different main numbers and a bonus, changing from draw to draw.
DrawRows SampleDraws(int n);
// Writes the draws into a results table: row d is draw d, its balls in columns 1, 2, ...
void FillGrid(TIntegerGrid &grid, const DrawRows &draws);
