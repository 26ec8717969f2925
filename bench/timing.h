#pragma once
// Wall-clock timing and the median of repeated runs, which a single slow run does not move.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

class Stopwatch {
  public:
    Stopwatch() { ::QueryPerformanceCounter(&start_); }
    double Seconds() const {
        LARGE_INTEGER now, frequency;
        ::QueryPerformanceCounter(&now);
        ::QueryPerformanceFrequency(&frequency);
        return static_cast<double>(now.QuadPart - start_.QuadPart) /
               static_cast<double>(frequency.QuadPart);
    }

  private:
    LARGE_INTEGER start_;
};

inline double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

inline void PrintRuns(const char* name, const std::vector<double>& seconds) {
    std::printf("  %-10s", name);
    for (const double s : seconds) {
        std::printf(" %.3f", s);
    }
    std::printf("  (median %.3f s)\n", Median(seconds));
}

// Each run's ratio, taken from runs made next to each other, shows how far the machine moved.
inline void PrintRunRatios(const char* name, const std::vector<double>& side,
                           const std::vector<double>& reference) {
    std::printf("  %s run by run:", name);
    for (std::size_t i = 0; i < side.size() && i < reference.size(); ++i) {
        std::printf(" %.3f", side[i] / reference[i]);
    }
    std::printf("\n");
}

// The figure every timing benchmark ends with: the tool's median over the bare loop's.
inline void PrintRatio(const char* what, const std::vector<double>& tool,
                       const std::vector<double>& bare, double goal) {
    const double ratio = Median(tool) / Median(bare);
    std::printf("%s: ratio of medians %.3f (goal <= %.2f: %s)\n", what, ratio, goal,
                ratio <= goal ? "met" : "missed");
}

} // namespace bench
