#pragma once

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

// Median wall time of a few runs of fn, in microseconds.
double MedianMicros(const std::function<void()> &fn, int runs = 15);

// Times op and the baseline alternately, once each per iteration, and reports the medians:
// counters op_us, baseline_us and ratio (op / baseline).
void RunAgainstBaseline(benchmark::State &state, const std::function<void()> &op, const std::function<void()> &baseline);

// LOTNUM.INI text with the given number of draws, seven numbers each.
QByteArray GeneratedResultsFile(int draws);
