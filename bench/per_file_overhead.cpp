// Per-file overhead of a conversion run: the tool's run, one script at a time as the window drives
// it, against a bare loop that starts and waits for the very same command lines. Whatever the run
// adds per file (naming, checks, its job, its notice) is all that differs.
//
// By default the folder holds copies of an A4 PDF page, converted at 300 dpi by the shipped script
// and engine. With --starts-only it holds 300 small files and a script that only makes an empty
// target, which shows the cost of a start alone, without the conversion's spread.
//
// No window is shown: a wait that polled or slept would still add its delay to every file, and the
// bare loop, which pumps no messages, would otherwise hold up a window's senders.
#include <windows.h>

#include "bench/engine_run.h"
#include "bench/timing.h"
#include "conversion/script_command.h"
#include "helpers/unique_handle.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 12;
constexpr int kQuickFiles = 300;

// The folder to convert and the program folder whose script converts it.
struct Setup {
    std::string images;
    std::string programFolder;
    int count = 0;
    bool tifs = false; // the script writes real TIFs, not empty targets
};

struct Command {
    std::string application;
    std::vector<char> line; // CreateProcessA may write into it
    std::string target;
};

// Starts and waits as plainly as Windows allows, with the same console and show mode as the tool.
// Empty when the command ran and ended with 0; otherwise what went wrong.
std::string StartAndWaitBare(Command& command) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessA(command.application.c_str(), command.line.data(), nullptr, nullptr, FALSE,
                          CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup,
                          &info)) {
        return "could not start it (error " + std::to_string(::GetLastError()) + ")";
    }
    const ZezirUra::UniqueHandle process(info.hProcess);
    const ZezirUra::UniqueHandle thread(info.hThread);
    ::WaitForSingleObject(process.Get(), INFINITE);
    DWORD exitCode = 1;
    ::GetExitCodeProcess(process.Get(), &exitCode);
    return exitCode == 0 ? std::string() : "exit code " + std::to_string(exitCode);
}

double TimeBareLoop(std::vector<Command>& commands, bool tifs) {
    const bench::Stopwatch watch;
    for (Command& command : commands) {
        if (const std::string failure = StartAndWaitBare(command); !failure.empty()) {
            bench::Fail("the bare loop failed on " + std::string(command.line.data()) + ": " +
                        failure);
        }
    }
    const double seconds = watch.Seconds();
    for (const Command& command : commands) {
        if (!bench::TargetMade(command.target, tifs)) {
            bench::Fail("the bare loop made no target at " + command.target);
        }
        ::DeleteFileA(command.target.c_str());
    }
    return seconds;
}

Command MakeCommand(const std::string& application, const std::string& line,
                    const std::string& target = {}) {
    Command command{application, {line.begin(), line.end()}, target};
    command.line.push_back('\0');
    return command;
}

// Times one run of the tool; the command lines of its script runs go into `commands`.
double TimeTool(const Setup& setup, std::vector<Command>& commands) {
    conversion::RunReport report;
    const double seconds = bench::TimeRun(setup.images, setup.programFolder, 1, report);
    bench::RequireConverted(report, static_cast<std::size_t>(setup.count), setup.tifs, "the tool");
    const std::string interpreter =
        conversion::Win32ConversionPlatform(setup.programFolder).CommandInterpreter();
    commands.clear();
    for (const conversion::SourceResult& source : report.sources) {
        commands.push_back(MakeCommand(
            interpreter,
            conversion::ScriptCommandLine(interpreter, report.script, source.source, source.target),
            source.target));
    }
    bench::RemoveTargets(report);
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    const bool startsOnly = argc > 1 && std::strcmp(argv[1], "--starts-only") == 0;
    if (!startsOnly && argc < 3) {
        std::fprintf(stderr, "usage: bench_per_file_overhead <program folder> <page.pdf> [runs]\n"
                             "       bench_per_file_overhead --starts-only [runs]\n");
        return 64;
    }
    const char* runsText =
        startsOnly ? (argc > 2 ? argv[2] : nullptr) : (argc > 3 ? argv[3] : nullptr);
    const int runs = runsText ? std::atoi(runsText) : (startsOnly ? 3 : 5);
    if (runs < 1) {
        bench::Fail("the number of runs must be at least 1");
    }
    // The tool's scripts learn that it watches them; the bare loop's get the same environment.
    ::SetEnvironmentVariableA("IMAGE_TO_TIF_WATCHED", "1");

    const testsupport::TempFolder scratch;
    Setup setup;
    if (startsOnly) {
        setup.images = scratch.MakeFolder("maps");
        setup.programFolder = scratch.MakeFolder("program");
        setup.count = kQuickFiles;
        for (int i = 0; i < kQuickFiles; ++i) {
            testsupport::WriteText(setup.images + "\\sheet " + std::to_string(1000 + i) + ".png",
                                   "x");
        }
        // The tool counts an image as converted only once its target exists.
        testsupport::WriteText(setup.programFolder + "\\image_to_tif.bat",
                               "@type nul >\"%~2\"\r\n");
    } else {
        setup.programFolder = argv[1];
        bench::RequireProgramFolder(setup.programFolder);
        setup.images = bench::MakePageFolder(scratch, "pages", argv[2], kPages);
        setup.count = kPages;
        setup.tifs = true;
    }

    // Warming up, so that the first timed run does not pay for Wine's and the disk's first use:
    // a few bare starts, and one page converted.
    const std::string interpreter = conversion::Win32ConversionPlatform().CommandInterpreter();
    for (int i = 0; i < 5; ++i) {
        Command warmUp = MakeCommand(interpreter, "\"" + interpreter + "\" /d /c exit 0");
        StartAndWaitBare(warmUp);
    }
    if (!startsOnly) {
        conversion::RunReport report;
        bench::TimeRun(bench::MakePageFolder(scratch, "warm-up", argv[2], 1), setup.programFolder,
                       1, report);
        bench::RequireConverted(report, 1, true, "the warm-up");
    }
    const std::string images =
        startsOnly ? "files, a script that makes an empty target"
                   : std::string("copies of ") + argv[2] + " converted by the engine";
    std::printf("Per-file overhead: %d %s, %d runs each\n", setup.count, images.c_str(), runs);
    std::fflush(stdout);

    // The tool's first run tells the command lines it built, which the bare loop then replays.
    // Alternating order, so that a slow spell of the machine falls on both sides alike.
    std::vector<double> tool, bare;
    std::vector<Command> commands;
    for (int run = 0; run < runs; ++run) {
        if (run % 2 == 0) {
            tool.push_back(TimeTool(setup, commands));
            bare.push_back(TimeBareLoop(commands, setup.tifs));
        } else {
            bare.push_back(TimeBareLoop(commands, setup.tifs));
            tool.push_back(TimeTool(setup, commands));
        }
    }
    std::printf("  first command line: %s\n", commands.front().line.data());
    bench::PrintRuns("tool (s)", tool);
    bench::PrintRuns("bare (s)", bare);
    std::printf("  per file: tool %.2f ms, bare %.2f ms\n",
                bench::Median(tool) * 1000 / setup.count, bench::Median(bare) * 1000 / setup.count);
    bench::PrintRunRatios("tool/bare", tool, bare);
    bench::PrintRatio("Per-file overhead", tool, bare, 1.02);
    return 0;
}
