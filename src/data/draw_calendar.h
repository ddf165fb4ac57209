#pragma once

#include "base/Convert.h"

#include <QString>
#include <cstdint>

// Draw 1 was on Saturday 19 November 1994; one draw a week on Saturdays up to
// draw 116 on 1 February 1997, then two a week, on Wednesdays and Saturdays.
constexpr int16_t LastWeeklyDraw = 116;
// The highest draw whose 16-bit day arithmetic holds.
constexpr int16_t HighestCalendarDraw = 9248;

TDateTime DateOfDrawNumber(int16_t draw);
// The first draw on or after the date in the short date format; at least 1.
// Raises EConvertError "'%s' is not a valid date" for a text that is no date.
int16_t DrawNumberOfDate(const QString &text);
