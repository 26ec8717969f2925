// Conversions at once: the same folder converted with one script at a time and with two, as the
// window drives a run (a notice at each script's end, then the next start). Each script keeps a
// processor busy for a fixed amount of work, as a conversion of a large PDF page does, so on two
// cores two at once should take little more than half the time of one at a time.
#include <windows.h>

#include "bench/timing.h"
#include "conversion/conversion_run.h"
#include "conversion/win32_conversion_platform.h"
#include "helpers/app_folder.h"
#include "helpers/unique_handle.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kImages = 12;

// One run as the window drives it; the time from the click to the last result.
double TimeRun(const std::string& images, const std::string& tools, std::size_t atOnce) {
    conversion::Win32ConversionPlatform platform(tools);
    const ZezirUra::UniqueHandle ended(::CreateEventA(nullptr, FALSE, FALSE, nullptr));
    const bench::Stopwatch watch;
    conversion::ConversionRun run(images, platform, atOnce);
    for (;;) {
        while (run.Next()) {
            run.StartNext([&] { ::SetEvent(ended.Get()); });
        }
        if (!run.ScriptRunning()) {
            break;
        }
        ::WaitForSingleObject(ended.Get(), INFINITE);
        run.ScriptEnded();
    }
    const double seconds = watch.Seconds();
    if (run.Report().ConvertedCount() != kImages) {
        std::fprintf(stderr, "%zu at once converted %zu of %d images\n", atOnce,
                     run.Report().ConvertedCount(), kImages);
        std::exit(1);
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    const char* work = argc > 2 ? argv[2] : "600"; // millions of steps per image
    const testsupport::TempFolder scratch;
    const std::string images = scratch.MakeFolder("maps");
    const std::string tools = scratch.MakeFolder("tools");
    for (int i = 0; i < kImages; ++i) {
        testsupport::WriteText(images + "\\page " + std::to_string(100 + i) + ".pdf", "x");
    }
    testsupport::WriteText(tools + "\\image_to_tif.bat", "@\"" + ZezirUra::AppFolder() +
                                                             "\\bench_burn_cpu.exe\" " + work +
                                                             " \"%~2\"\r\n");
    std::printf("Conversions at once: %d images, each %s million steps of work, %d runs each\n",
                kImages, work, runs);
    std::fflush(stdout);

    std::vector<double> one, two;
    for (int run = 0; run < runs; ++run) {
        // Alternating order, so that a slow spell of the machine falls on both sides alike.
        if (run % 2 == 0) {
            one.push_back(TimeRun(images, tools, 1));
            two.push_back(TimeRun(images, tools, 2));
        } else {
            two.push_back(TimeRun(images, tools, 2));
            one.push_back(TimeRun(images, tools, 1));
        }
    }
    bench::PrintRuns("1 (s)", one);
    bench::PrintRuns("2 (s)", two);
    bench::PrintRatio("Two at once against one at a time", two, one, 0.55);
    return 0;
}
