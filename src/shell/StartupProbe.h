#pragma once

// For timing the start-up from outside (bench/time_startup.sh): when the environment
// variable ANALYSIS_STARTUP_PROBE names a widget, the process ends as soon as that widget
// has painted for the first time, printing the milliseconds since the probe was installed
// and the peak resident size so far (for bench/measure_memory.sh) on stderr. Without the
// variable nothing is installed and nothing changes.
void InstallStartupProbe();
