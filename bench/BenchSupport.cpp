#include "BenchSupport.h"

#include <algorithm>
#include <random>
#include <vector>

double MedianMicros(const std::function<void()> &fn, int runs)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        fn();
        const auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void RunAgainstBaseline(benchmark::State &state, const std::function<void()> &op, const std::function<void()> &baseline)
{
    const double base = MedianMicros(baseline);
    std::vector<double> times;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        op();
        const auto b = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    }
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    state.counters["op_us"] = median;
    state.counters["baseline_us"] = base;
    state.counters["ratio"] = base > 0 ? median / base : 0;
}

QByteArray GeneratedResultsFile(int draws)
{
    std::mt19937 rng(1234);
    QByteArray out("[Number Information]\r\nfrom=49\r\nhow many=7\r\n[user numbers]\r\n");
    for (int d = 1; d <= draws; ++d) {
        std::vector<int> balls(49);
        for (int i = 0; i < 49; ++i)
            balls[i] = i + 1;
        std::shuffle(balls.begin(), balls.end(), rng);
        std::sort(balls.begin(), balls.begin() + 6);
        out += QByteArray::number(d) + '=';
        for (int i = 0; i < 7; ++i)
            out += QByteArray::number(balls[i]) + ' ';
        out += "\r\n";
    }
    return out;
}
