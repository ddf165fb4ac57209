#pragma once

// For timing the start-up from outside (bench/time_startup.sh): when the environment
// variable ANALYSIS_STARTUP_PROBE names a widget, the process ends as soon as that widget
// has painted for the first time, printing the milliseconds since the probe was installed
// and the peak resident size so far (for bench/measure_memory.sh) on stderr. Without the
// variable nothing is installed and nothing changes. With ANALYSIS_CLOSE_AFTER_START set, the
// program's windows are closed the usual way once the Drawn Numbers list has painted, so a
// script can run a whole start and end without a display (the boxes offscreen take their
// first answer).
void InstallStartupProbe();
