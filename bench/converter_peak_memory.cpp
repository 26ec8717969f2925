// Peak memory of one conversion: starts the converter on one image, waits for it and reads the
// process's peak working set. Windows keeps the figure after the process has ended; Wine reads it
// from the live process only, so it is also sampled while the conversion runs and the larger of
// the two is reported (a sample misses at most the growth of the last interval before the end).
// With --refused the source is a damaged one that the converter must refuse (exit code 1, no
// target), as cheaply as it can: its goal is the one of a refusal.
// bench_converter_peak_memory [--refused] <tarv_convert.exe> <source> <target> [converter options]
#include <windows.h>

#include "bench/process_memory.h"
#include "bench/timing.h"
#include "helpers/unique_handle.h"
#include "helpers/wide_arguments.h"
#include "helpers/wide_text.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::MemoryOf;
using bench::MiB;

constexpr DWORD kSampleMilliseconds = 20;
constexpr double kGoalMiB = 1024.0;
constexpr double kRefusalGoalMiB = 100.0;
// A refusal comes within moments, whatever the header claims.
constexpr double kRefusalGoalSeconds = 2.0;

} // namespace

int main() {
    // The wide command line, so that the paths reach the converter as they were given.
    std::vector<std::wstring> arguments = ZezirUra::WideArguments();
    const bool refused = arguments.size() > 1 && arguments[1] == L"--refused";
    if (refused) {
        arguments.erase(arguments.begin() + 1);
    }
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: bench_converter_peak_memory [--refused] <tarv_convert.exe> "
                             "<source> <target> [converter options]\n");
        return 2;
    }
    // Each word quoted: the benchmark's paths hold no quotes.
    std::wstring commandLine;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        commandLine += (i > 1 ? L" \"" : L"\"") + arguments[i] + L"\"";
    }
    const std::wstring& target = arguments[3];
    ::DeleteFileW(target.c_str());

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    const bench::Stopwatch watch;
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &started)) {
        std::fprintf(stderr, "cannot start %s: error %lu\n",
                     ZezirUra::Utf8Text(commandLine).c_str(), ::GetLastError());
        return 1;
    }
    const ZezirUra::UniqueHandle process(started.hProcess);
    const ZezirUra::UniqueHandle thread(started.hThread);

    SIZE_T sampled = 0;
    while (::WaitForSingleObject(process.Get(), kSampleMilliseconds) == WAIT_TIMEOUT) {
        sampled = std::max(sampled, MemoryOf(process.Get()).PeakWorkingSetSize);
    }
    const double seconds = watch.Seconds();
    const SIZE_T afterExit = MemoryOf(process.Get()).PeakWorkingSetSize;
    DWORD exitCode = 1;
    ::GetExitCodeProcess(process.Get(), &exitCode);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool written = attributes != INVALID_FILE_ATTRIBUTES;
    ::DeleteFileW(target.c_str());
    const bool asExpected = refused ? exitCode == 1 && !written : exitCode == 0 && written;
    if (!asExpected) {
        std::fprintf(stderr, "Converter memory: %s was %s (exit code %lu%s)\n",
                     ZezirUra::Utf8Text(arguments[2]).c_str(),
                     refused ? "not refused" : "not converted", exitCode,
                     written ? ", a target" : ", no target");
        return 1;
    }

    const double peak = MiB(std::max(sampled, afterExit));
    const double goal = refused ? kRefusalGoalMiB : kGoalMiB;
    std::printf("Converter memory: %s %s in %.1f s, peak working set %.1f MiB "
                "(after the end %.1f MiB, sampled while running %.1f MiB; goal <= %.0f MiB: %s)\n",
                ZezirUra::Utf8Text(arguments[2]).c_str(), refused ? "refused" : "converted",
                seconds, peak, MiB(afterExit), MiB(sampled), goal,
                peak > 0.0 && peak <= goal ? "met" : "missed");
    if (refused) {
        std::printf("Converter time: %s refused in %.1f s (goal <= %.0f s: %s)\n",
                    ZezirUra::Utf8Text(arguments[2]).c_str(), seconds, kRefusalGoalSeconds,
                    seconds <= kRefusalGoalSeconds ? "met" : "missed");
    }
    return 0;
}
