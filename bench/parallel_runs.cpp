// Conversions at once: a folder of A4 PDF pages converted by the shipped script and engine at
// 300 dpi, with one script at a time and with two, as the window drives a run (a notice at each
// script's end, then the next start). Drawing a page keeps one processor busy for seconds, so on
// two cores two at once should take little more than half the time of one at a time.
// Usage: bench_parallel_runs <program folder> <page.pdf> [runs]
#include <windows.h>

#include "bench/engine_run.h"
#include "bench/timing.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 12;

double TimeChecked(const std::string& pages, const std::string& programFolder, std::size_t atOnce) {
    conversion::RunReport report;
    const double seconds = bench::TimeRun(pages, programFolder, atOnce, report);
    bench::RequireConverted(report, kPages, true, std::to_string(atOnce) + " at once");
    bench::RemoveTargets(report);
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_parallel_runs <program folder> <page.pdf> [runs]\n");
        return 64;
    }
    const std::string programFolder = argv[1];
    const std::string page = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    if (runs < 1) {
        bench::Fail("the number of runs must be at least 1");
    }
    bench::RequireProgramFolder(programFolder);
    const testsupport::TempFolder scratch;
    const std::string pages = bench::MakePageFolder(scratch, "pages", page, kPages);

    // One page first, so that the first timed run does not pay for Wine's and the disk's warming.
    conversion::RunReport warmUp;
    bench::TimeRun(bench::MakePageFolder(scratch, "warm-up", page, 1), programFolder, 1, warmUp);
    bench::RequireConverted(warmUp, 1, true, "the warm-up");

    std::printf("Conversions at once: %d copies of %s, %d runs each\n", kPages, page.c_str(), runs);
    std::fflush(stdout);
    std::vector<double> one, two;
    for (int run = 0; run < runs; ++run) {
        // Alternating order, so that a slow spell of the machine falls on both sides alike.
        if (run % 2 == 0) {
            one.push_back(TimeChecked(pages, programFolder, 1));
            two.push_back(TimeChecked(pages, programFolder, 2));
        } else {
            two.push_back(TimeChecked(pages, programFolder, 2));
            one.push_back(TimeChecked(pages, programFolder, 1));
        }
    }
    bench::PrintRuns("1 (s)", one);
    bench::PrintRuns("2 (s)", two);
    std::printf("  per page: one at a time %.2f s, two at once %.2f s\n",
                bench::Median(one) / kPages, bench::Median(two) / kPages);
    bench::PrintRunRatios("two/one", two, one);
    bench::PrintRatio("Two at once against one at a time", two, one, 0.55);
    return 0;
}
