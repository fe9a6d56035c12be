#pragma once
#include <algorithm>
#include <chrono>
#include <vector>

// The middle value (of an even count, the upper of the two middle ones); the
// values must not be empty.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median time of runs calls of work(run), in Unit (std::milli, std::micro).
template <class Unit, class Work>
double MedianTime(int runs, Work&& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work(i);
        times.push_back(
            std::chrono::duration<double, Unit>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(std::move(times));
}
