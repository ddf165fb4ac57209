#pragma once

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

// Median wall time of a few runs of fn, in microseconds.
double MedianMicros(const std::function<void()> &fn, int runs = 15);

// Times each iteration of op itself, and reports it beside the baseline measured in
// the same run: counters op_us, baseline_us and ratio (op / baseline).
void RunAgainstBaseline(benchmark::State &state, const std::function<void()> &op, const std::function<void()> &baseline);

// LOTNUM.INI text with the given number of draws, seven numbers each.
QByteArray GeneratedResultsFile(int draws);
