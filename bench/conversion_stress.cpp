// Conversions over and over, to catch a failure that comes once in a thousand: a folder of copies
// of one image converted by the shipped script and engine, round after round, each round once by
// the tool's run (as the window drives it) and once by a bare loop that replays the same command
// lines one after another with a reason file of its own. Unlike the timing benchmarks it never
// stops at a failure: it prints each one as it happens, with the reason the script left, the exit
// code and what the output folder held, and counts them all at the end.
// Usage: bench_conversion_stress <program folder> <image> [rounds] [at once] [copies]
#include <windows.h>

#include "bench/engine_run.h"
#include "conversion/run_summary.h"
#include "conversion/script_command.h"
#include "helpers/reason_file.h"
#include "helpers/reason_variable.h"
#include "helpers/unique_handle.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

// Gives the UTC time of day down to the millisecond, such as 09:05:03.042, so a failure can be
// matched with other logs of the same moment. The text takes 12 characters, well within the
// buffer.
std::string Now() {
    SYSTEMTIME time;
    ::GetSystemTime(&time);
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", time.wHour, time.wMinute, time.wSecond,
                  time.wMilliseconds);
    return text;
}

// The extension comes back with its dot, or empty when the file name has none. A dot before the
// last slash belongs to a folder: in C:\v1.2\scan the dot is at 5 and the slash at 7, so the
// result is empty, while C:\v1.2\scan.png gives .png.
std::string ExtensionOf(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("\\/");
    return dot == std::string::npos || (slash != std::string::npos && dot < slash)
               ? std::string()
               : path.substr(dot);
}

std::string MakeCopies(const testsupport::TempFolder& scratch, const std::string& image,
                       int copies) {
    const std::string folder = scratch.MakeFolder("images");
    for (int i = 0; i < copies; ++i) {
        // Three copies of a PNG become page 101.png, page 102.png and page 103.png. The space in
        // each name means that the command lines have to cope with paths that hold spaces.
        const std::string copy = folder + "\\page " + std::to_string(101 + i) + ExtensionOf(image);
        if (!::CopyFileA(image.c_str(), copy.c_str(), FALSE)) {
            bench::Fail("cannot copy " + image + " to " + copy);
        }
    }
    return folder;
}

// The names in the output folder, to tell a left partial file or a missing target.
std::string Listing(const std::string& folder) {
    std::string names;
    WIN32_FIND_DATAA found;
    const ZezirUra::UniqueFindHandle search(::FindFirstFileA((folder + "\\*").c_str(), &found));
    // A folder that is missing or cannot be searched yields an empty listing, the same as a folder
    // with nothing in it.
    if (search) {
        do {
            const std::string name = found.cFileName;
            if (name != "." && name != "..") {
                names += " [" + name + " " + std::to_string(found.nFileSizeLow) + "]";
            }
        } while (::FindNextFileA(search.Get(), &found));
    }
    return names;
}

// Keeps two counts per side, keyed by the side's label. Failure does not count a conversion, so
// callers call Count for each image first; a run that did not start is a failure that belongs to
// no single image.
class Tally {
  public:
    void Count(const std::string& side) { ++conversions_[side]; }
    void Failure(const std::string& side, int round, const std::string& what,
                 const std::string& folder) {
        ++failures_[side];
        // The folder is listed at the moment of the call, so a failure must be reported before the
        // targets of that round are deleted, or the listing would no longer show what the
        // conversion left.
        std::printf("FAILURE %s round %d at %s: %s\n  output folder:%s\n", side.c_str(), round,
                    Now().c_str(), what.c_str(), Listing(folder).c_str());
        // Flushed at once, so that the failure is on record even if a later conversion hangs or
        // the program is stopped.
        std::fflush(stdout);
    }
    void Print() const {
        for (const auto& [side, count] : conversions_) {
            // A side without failures has no entry here. Looking it up with find gives 0 for it
            // and, unlike the index operator, works in a const method.
            const auto failed = failures_.find(side);
            std::printf("%s: %d conversions, %d failed\n", side.c_str(), count,
                        failed == failures_.end() ? 0 : failed->second);
        }
        std::fflush(stdout);
    }

  private:
    std::map<std::string, int> conversions_;
    std::map<std::string, int> failures_;
};

// One conversion of the tool's run, kept for replay: the line is started again, the target is
// checked and then deleted, and the source only names the image in messages.
struct Command {
    std::string source;
    std::string target;
    std::string line;
};

// One run as the window drives it; every image that did not become a TIF is a failure.
std::vector<Command> ToolRound(const std::string& images, const std::string& programFolder,
                               std::size_t atOnce, int round, Tally& tally) {
    conversion::RunReport report;
    bench::TimeRun(images, programFolder, atOnce, report);
    const std::string side = "tool, " + std::to_string(atOnce) + " at once";
    if (report.problem != conversion::RunProblem::None) {
        tally.Failure(side, round, "the run did not start: " + conversion::ProblemHeading(report),
                      report.outputFolder);
    }
    const std::string interpreter =
        conversion::Win32ConversionPlatform(programFolder).CommandInterpreter();
    std::vector<Command> commands;
    for (const conversion::SourceResult& source : report.sources) {
        tally.Count(side);
        // The status alone is not enough: the target must also exist and begin with the TIFF
        // signature, so an image reported as converted but left without a proper file counts as a
        // failure too.
        if (source.status != conversion::SourceStatus::Converted ||
            !bench::TargetMade(source.target, true)) {
            // A copy of the report cut down to this one source, so that the window's wording
            // covers this image and not the others that failed in the same run.
            conversion::RunReport one = report;
            one.sources = {source};
            std::string lines;
            for (const std::string& line : conversion::ProblemLines(one)) {
                lines += line;
            }
            tally.Failure(side, round,
                          source.source + ": status " +
                              std::to_string(static_cast<int>(source.status)) + ", exit code " +
                              std::to_string(source.exitCode) + ", error " +
                              std::to_string(source.error.code) + ", reason \"" + source.reason +
                              "\"; the window says: " + lines,
                          report.outputFolder);
        }
        // Failed images are added as well, so the bare loop replays every source of the report,
        // and a failure can be compared between the two sides.
        commands.push_back({source.source, source.target,
                            conversion::ScriptCommandLine(interpreter, report.script, source.source,
                                                          source.target)});
    }
    // Without this the bare loop would find the tool's TIFs still in place, and a replay that
    // wrote nothing would pass the target check.
    bench::RemoveTargets(report);
    return commands;
}

// The same command lines started plainly, one after another, each told of a reason file.
void BareRound(const std::vector<Command>& commands, const std::string& interpreter, int round,
               Tally& tally) {
    const std::string side = "bare loop";
    for (const Command& command : commands) {
        tally.Count(side);
        // A new reason file for each command, so one conversion's reason cannot be taken for
        // another's. Its path goes into this process's own environment, which the child inherits
        // because CreateProcessA gets no environment block; that works here because the commands
        // run strictly one at a time.
        const ZezirUra::ReasonFile reason;
        ::SetEnvironmentVariableA(ZezirUra::kReasonFileVariable, reason.Path().c_str());
        // CreateProcessA takes a non-const command line, hence a writable copy with its own
        // terminating zero.
        std::vector<char> line(command.line.begin(), command.line.end());
        line.push_back('\0');
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOWNORMAL;
        PROCESS_INFORMATION info{};
        std::string failure;
        if (!::CreateProcessA(interpreter.c_str(), line.data(), nullptr, nullptr, FALSE,
                              CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                              &startup, &info)) {
            failure = "could not start (error " + std::to_string(::GetLastError()) + ")";
        } else {
            const ZezirUra::UniqueHandle process(info.hProcess);
            const ZezirUra::UniqueHandle thread(info.hThread);
            ::WaitForSingleObject(process.Get(), INFINITE);
            // Starts as 1, so that an exit code that cannot be read counts as a failure rather
            // than a success.
            DWORD exitCode = 1;
            ::GetExitCodeProcess(process.Get(), &exitCode);
            if (exitCode != 0 || !bench::TargetMade(command.target, true)) {
                failure = "exit code " + std::to_string(exitCode) +
                          (bench::TargetMade(command.target, true) ? "" : ", no TIF") +
                          ", reason file \"" + reason.Read(4096) + "\"";
            }
        }
        if (!failure.empty()) {
            // The part before the last backslash is the output folder: for C:\maps\out\a.tif it is
            // C:\maps\out. It is listed before the target is deleted below.
            const std::size_t slash = command.target.find_last_of('\\');
            tally.Failure(side, round, command.source + ": " + failure,
                          command.target.substr(0, slash));
        }
        ::DeleteFileA(command.target.c_str());
    }
    ::SetEnvironmentVariableA(ZezirUra::kReasonFileVariable, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_conversion_stress <program folder> <image> [rounds] "
                             "[at once] [copies]\n");
        return 64;
    }
    const std::string programFolder = argv[1];
    const std::string image = argv[2];
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 10;
    const auto atOnce = static_cast<std::size_t>(argc > 4 ? std::atoi(argv[4]) : 2);
    const int copies = argc > 5 ? std::atoi(argv[5]) : 12;
    // atoi gives 0 for text that is not a number, so a word in place of the rounds ends here as
    // well.
    if (rounds < 1 || atOnce < 1 || copies < 1) {
        bench::Fail("rounds, at once and copies must be at least 1");
    }
    bench::RequireProgramFolder(programFolder);
    ::SetEnvironmentVariableA("IMAGE_TO_TIF_WATCHED", "1");
    const testsupport::TempFolder scratch;
    // The copies are made once and serve every round; only the targets are removed and written
    // anew.
    const std::string images = MakeCopies(scratch, image, copies);
    const std::string interpreter = conversion::Win32ConversionPlatform().CommandInterpreter();
    std::printf("Conversion stress: %d rounds of %d copies of %s, the tool %zu at once, then the "
                "bare loop; started %s\n",
                rounds, copies, image.c_str(), atOnce, Now().c_str());
    std::fflush(stdout);
    Tally tally;
    // With the defaults, 10 rounds of 12 copies make 120 conversions on each side. The tool goes
    // first in each round because its report supplies the bare loop's command lines; a run that
    // hands over no sources leaves the bare loop nothing to do.
    for (int round = 1; round <= rounds; ++round) {
        const std::vector<Command> commands =
            ToolRound(images, programFolder, atOnce, round, tally);
        BareRound(commands, interpreter, round, tally);
        // An interim tally every tenth round, so a long run shows its state; the counts are
        // running totals, not those of the last ten rounds.
        if (round % 10 == 0) {
            std::printf("round %d done at %s\n", round, Now().c_str());
            tally.Print();
        }
    }
    std::printf("Finished at %s\n", Now().c_str());
    tally.Print();
    // Reached with failures too: the exit code only tells that all rounds were run, and the result
    // is in the printed counts.
    return 0;
}
