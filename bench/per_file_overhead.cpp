// Per-file overhead of a conversion run: the tool's run, waiting as the window waits, against a
// bare loop that starts and waits for the very same command lines. The script only makes an
// empty target, so whatever the run adds per file (naming, checks, its job, its wait) is all that
// differs. No window is
// shown: a wait that polled or slept would still add its delay to every file, and the bare loop,
// which pumps no messages, would otherwise hold up a window's senders.
#include <windows.h>

#include "bench/timing.h"
#include "conversion/conversion_run.h"
#include "conversion/script_command.h"
#include "conversion/win32_conversion_platform.h"
#include "helpers/unique_handle.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kImages = 300;

struct Command {
    std::string application;
    std::vector<char> line; // CreateProcessA may write into it
};

// Starts and waits as plainly as Windows allows, with the same console and show mode as the tool.
bool StartAndWaitBare(Command& command) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessA(command.application.c_str(), command.line.data(), nullptr, nullptr, FALSE,
                          CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup,
                          &info)) {
        return false;
    }
    const ZezirUra::UniqueHandle process(info.hProcess);
    const ZezirUra::UniqueHandle thread(info.hThread);
    ::WaitForSingleObject(process.Get(), INFINITE);
    return true;
}

double TimeBareLoop(std::vector<Command>& commands) {
    const bench::Stopwatch watch;
    for (Command& command : commands) {
        if (!StartAndWaitBare(command)) {
            std::fprintf(stderr, "the bare loop could not start %s\n", command.application.c_str());
            std::exit(1);
        }
    }
    return watch.Seconds();
}

Command MakeCommand(const std::string& application, const std::string& line) {
    Command command{application, {line.begin(), line.end()}};
    command.line.push_back('\0');
    return command;
}

// Times one run of the tool; the command lines of its script runs go into `commands`.
double TimeTool(const std::string& images, const std::string& tools,
                std::vector<Command>& commands) {
    conversion::Win32ConversionPlatform platform(tools);
    const bench::Stopwatch watch;
    const conversion::RunReport report = conversion::RunConversion(images, platform);
    const double seconds = watch.Seconds();
    if (report.ConvertedCount() != kImages) {
        std::fprintf(stderr, "the tool converted %zu of %d images\n", report.ConvertedCount(),
                     kImages);
        std::exit(1);
    }
    const std::string interpreter = platform.CommandInterpreter();
    commands.clear();
    for (const conversion::SourceResult& source : report.sources) {
        commands.push_back(
            MakeCommand(interpreter, conversion::ScriptCommandLine(interpreter, report.script,
                                                                   source.source, source.target)));
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    const testsupport::TempFolder scratch;
    const std::string images = scratch.MakeFolder("maps");
    const std::string tools = scratch.MakeFolder("tools");
    for (int i = 0; i < kImages; ++i) {
        testsupport::WriteText(images + "\\sheet " + std::to_string(1000 + i) + ".png", "x");
    }
    // The tool counts an image as converted only once its target exists.
    testsupport::WriteText(tools + "\\image_to_tif.bat", "@type nul >\"%~2\"\r\n");

    // A few bare starts first, so that the first timed run does not pay for Wine's warming up.
    conversion::Win32ConversionPlatform platform(tools);
    const std::string interpreter = platform.CommandInterpreter();
    for (int i = 0; i < 5; ++i) {
        Command warmUp = MakeCommand(interpreter, "\"" + interpreter + "\" /d /c exit 0");
        StartAndWaitBare(warmUp);
    }
    std::printf("Per-file overhead: %d images, a script that makes an empty target, %d runs each\n",
                kImages, runs);
    std::fflush(stdout);

    // The tool's first run tells the command lines it built, which the bare loop then replays.
    // Alternating order, so that a slow spell of the machine falls on both sides alike.
    std::vector<double> tool, bare;
    std::vector<Command> commands;
    for (int run = 0; run < runs; ++run) {
        if (run % 2 == 0) {
            tool.push_back(TimeTool(images, tools, commands));
            bare.push_back(TimeBareLoop(commands));
        } else {
            bare.push_back(TimeBareLoop(commands));
            tool.push_back(TimeTool(images, tools, commands));
        }
    }
    std::printf("  first command line: %s\n", commands.front().line.data());
    bench::PrintRuns("tool (s)", tool);
    bench::PrintRuns("bare (s)", bare);
    std::printf("  per file: tool %.2f ms, bare %.2f ms\n", bench::Median(tool) * 1000 / kImages,
                bench::Median(bare) * 1000 / kImages);
    bench::PrintRatio("Per-file overhead", tool, bare, 1.02);
    return 0;
}
