#pragma once
// What the benchmarks with real conversions share: the built program folder (the script with the
// engine beside it), a folder of copies of one PDF page, a run driven as the window drives it,
// and the check that every page really became a TIF. A benchmark whose conversions failed would
// time the failures, so any miss ends it with an error.
#include <windows.h>

#include "bench/timing.h"
#include "conversion/conversion_run.h"
#include "conversion/run_summary.h"
#include "conversion/win32_conversion_platform.h"
#include "helpers/unique_handle.h"
#include "tests/support/temp_folder.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

[[noreturn]] inline void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}

inline bool IsFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The program folder of a build, as the release ships it: the script and the engine beside it.
inline void RequireProgramFolder(const std::string& programFolder) {
    for (const char* part : {"\\image_to_tif.bat", "\\engine\\gdal_translate.exe"}) {
        if (!IsFile(programFolder + part)) {
            Fail("no " + programFolder + part + ": build the program with its engine first");
        }
    }
}

// `count` copies of the page, "page 101.pdf" on, in a new folder `name` of the scratch folder.
inline std::string MakePageFolder(const testsupport::TempFolder& scratch, const std::string& name,
                                  const std::string& page, int count) {
    const std::string folder = scratch.MakeFolder(name);
    for (int i = 0; i < count; ++i) {
        const std::string copy = folder + "\\page " + std::to_string(101 + i) + ".pdf";
        if (!::CopyFileA(page.c_str(), copy.c_str(), FALSE)) {
            Fail("cannot copy " + page + " to " + copy);
        }
    }
    return folder;
}

// One run as the window drives it: start scripts while there is room, wait for a notice that one
// ended, take its result. Returns the seconds from the start to the last result.
inline double TimeRun(const std::string& folder, const std::string& programFolder,
                      std::size_t atOnce, conversion::RunReport& report) {
    conversion::Win32ConversionPlatform platform(programFolder);
    const ZezirUra::UniqueHandle ended(::CreateEventA(nullptr, FALSE, FALSE, nullptr));
    const Stopwatch watch;
    conversion::ConversionRun run(folder, platform, atOnce);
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
    report = run.Report();
    return seconds;
}

// A target that exists and, when `tif`, starts as a classic little-endian TIFF does.
inline bool TargetMade(const std::string& target, bool tif) {
    if (!IsFile(target)) {
        return false;
    }
    if (!tif) {
        return true;
    }
    std::ifstream file(target, std::ios::binary);
    char start[4] = {};
    file.read(start, sizeof start);
    return file && std::string(start, sizeof start) == std::string("II*\0", 4);
}

// Every image of the run converted, and each target there. `who` names the side for the error.
inline void RequireConverted(const conversion::RunReport& report, std::size_t count, bool tifs,
                             const std::string& who) {
    if (report.problem != conversion::RunProblem::None || report.sources.size() != count ||
        report.ConvertedCount() != count) {
        // The window's own words for what went wrong, so a failed run can be looked into.
        std::string why;
        for (const std::string& line : conversion::ProblemLines(report)) {
            why += "\n  " + line;
        }
        Fail(who + " converted " + std::to_string(report.ConvertedCount()) + " of " +
             std::to_string(count) + " images (" + std::to_string(report.sources.size()) +
             " handed over)" + why);
    }
    for (const conversion::SourceResult& source : report.sources) {
        if (!TargetMade(source.target, tifs)) {
            Fail(who + ": no TIF made at " + source.target);
        }
    }
}

// The next run, on either side, writes every target anew rather than over an old one.
inline void RemoveTargets(const conversion::RunReport& report) {
    for (const conversion::SourceResult& source : report.sources) {
        ::DeleteFileA(source.target.c_str());
    }
}

} // namespace bench
