#include "conversion/run_summary.h"

#include "conversion/script_command.h"
#include "conversion/target_naming.h"
#include "helpers/path_parts.h"
#include "helpers/text_routines.h"

#include <string_view>

namespace conversion {
namespace {

std::string Files(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

// Paths as the user reads them: a folder typed with a trailing backslash gives the script a
// doubled one, which the user need not see.
std::string Shown(const std::string& path) {
    return ZezirUra::WithoutDoubledBackslashes(path);
}

constexpr std::string_view kEngineMissingWords =
    "the folder \"engine\" with tarv_convert.exe is missing beside the conversion script; unpack "
    "the whole zip again";

// A reason ends with a full stop unless it ends with a mark of its own.
std::string AsSentence(const std::string& reason) {
    const char last = reason.back();
    return last == '.' || last == '!' || last == '?' ? reason : reason + ".";
}

std::string RunProblemText(const RunReport& report) {
    switch (report.problem) {
    case RunProblem::None:
        return {};
    case RunProblem::BlankFolder:
        return "No image folder is given. Type a folder or choose one with the button.";
    case RunProblem::FolderNotFull:
        return "The folder \"" + report.folder +
               "\" is not a full path. Type the whole path, such as C:\\maps, or choose the "
               "folder with the button.";
    case RunProblem::FolderTooLong:
        return "The folder " + Shown(report.folder) + " is too long for Windows: its path has " +
               std::to_string(FolderLength(report.folder)) +
               " characters, and a folder to convert may have at most " +
               std::to_string(kLongestConvertibleFolder) +
               ". Move the images to a folder with a shorter path.";
    case RunProblem::FolderMissing:
        return "The folder " + Shown(report.folder) + " does not exist.";
    case RunProblem::OutputFolderFailed:
        return "The output folder " + Shown(report.outputFolder) +
               " could not be made: " + report.error.message + ".";
    case RunProblem::FolderBeingConverted:
        return "The folder " + Shown(report.folder) +
               " is being converted by another copy of the program, on this computer or on "
               "another one. Convert it again when that run has ended.";
    case RunProblem::OutputFolderNotClaimed:
        return "The output folder " + Shown(report.outputFolder) +
               " could not be claimed for this run: " + report.error.message + ".";
    case RunProblem::ScriptMissing:
        return "The conversion script " + std::string(kScriptName) +
               " was not found beside the program or on the PATH.";
    case RunProblem::ScriptPathUnsafe:
        return "The conversion script " + Shown(report.script) +
               " lies in a folder whose name holds a % sign or a quote; move the program "
               "and its script to another folder.";
    }
    return {};
}

std::string SourceProblemText(const SourceResult& source) {
    const std::string name = ZezirUra::FileNamePart(source.source);
    switch (source.status) {
    case SourceStatus::Converted:
        return {};
    case SourceStatus::ScriptFailed:
        // The converter's own words where it gave them; a script that gives none (a user's own,
        // or an older one) is told by its exit code.
        if (!source.reason.empty()) {
            return name + ": " + AsSentence(source.reason);
        }
        // The script we ship exits with 3 when its engine is missing: the one failure a user
        // fixes once for all files.
        if (source.exitCode == kEngineMissingExitCode) {
            return name + ": " + std::string(kEngineMissingWords) + ".";
        }
        return name + ": the conversion script failed (exit code " +
               std::to_string(source.exitCode) + ").";
    case SourceStatus::NoTarget:
        return name + ": the conversion script reported success but wrote no " +
               ZezirUra::FileNamePart(source.target) + ".";
    case SourceStatus::StaleTarget:
        return name + ": the conversion script reported success but did not write " +
               ZezirUra::FileNamePart(source.target) + "; the file there is an older one.";
    case SourceStatus::Ended:
        return name + ": its conversion was ended before it finished; nothing it wrote was kept.";
    case SourceStatus::NotStarted:
        return name + ": the conversion script could not be started: " + source.error.message + ".";
    case SourceStatus::UnsafeName:
        return name + ": not converted, because its path holds " +
               (source.unsafeCharacter == '%'   ? std::string("a % sign")
                : source.unsafeCharacter == '"' ? std::string("a double quote")
                                                : std::string("a control character")) +
               ". Rename the file or folder and convert again.";
    case SourceStatus::TooLong:
        return name + ": not converted, because its path is too long for Windows and the "
                      "conversion script. Use a shorter file or folder name.";
    }
    return {};
}

} // namespace

std::string StatusLine(const RunReport& report) {
    if (report.problem != RunProblem::None) {
        return "Nothing converted: " + RunProblemText(report);
    }
    if (report.imagesFound == 0) {
        return "No images in " + Shown(report.folder) + ".";
    }
    // The pages only where a document had more than one: "Converted 3 files (27 pages) into".
    const std::size_t pages = report.ConvertedPages();
    const std::string pageCount =
        pages != report.ConvertedCount() ? " (" + std::to_string(pages) + " pages)" : "";
    std::string line = "Converted " + Files(report.ConvertedCount()) + pageCount + " into " +
                       Shown(report.outputFolder) + ".";
    if (const std::size_t failed = report.FailedCount()) {
        line += " " + Files(failed) + " failed.";
    }
    if (const std::size_t left = report.NotConvertedCount(); report.engineMissing && left > 0) {
        line += " Stopped: " + Files(left) + " not converted, because " +
                std::string(kEngineMissingWords) + ".";
    } else if (report.stopped) {
        line += " Stopped: " + Files(left) + " not converted.";
    }
    return line;
}

std::string ProgressLine(std::size_t index, std::size_t count, const std::string& source) {
    return "Converting " + std::to_string(index + 1) + " of " + std::to_string(count) + ": " +
           ZezirUra::FileNamePart(source);
}

namespace {

// "the current file", or "the 4 current files" when more than one script runs.
std::string CurrentFiles(std::size_t running) {
    return running > 1 ? "the " + std::to_string(running) + " current files"
                       : std::string("the current file");
}

} // namespace

std::string StoppingLine(std::size_t running) {
    return "Stopping after " + CurrentFiles(running) + "...";
}

std::string EndNowQuestion(std::size_t running) {
    if (running > 1) {
        const std::string count = std::to_string(running);
        return "End the " + count + " current conversions now? The " + count +
               " files being converted will not be converted.";
    }
    return "End the current conversion now? The file being converted will not be converted.";
}

std::string CloseDuringRunQuestion(std::size_t running) {
    return "A conversion is running. Stop it after " + CurrentFiles(running) +
           " and close the program?";
}

std::vector<std::string> ProblemLines(const RunReport& report) {
    std::vector<std::string> lines;
    if (report.problem != RunProblem::None) {
        lines.push_back(RunProblemText(report));
    }
    for (const SourceResult& source : report.sources) {
        if (source.status != SourceStatus::Converted) {
            lines.push_back(SourceProblemText(source));
        }
    }
    if (const std::size_t left = report.NotConvertedCount(); report.engineMissing && left > 0) {
        lines.push_back("The run stopped there: without the engine the other " + Files(left) +
                        " would fail the same way.");
    }
    return lines;
}

std::string ProblemHeading(const RunReport& report) {
    if (report.problem != RunProblem::None) {
        return "The images could not be converted.";
    }
    if (!report.HasTrouble()) {
        return {};
    }
    return "Some images were not converted (" +
           std::to_string(report.imagesFound - report.ConvertedCount()) + " of " +
           std::to_string(report.imagesFound) + ").";
}

std::string ProblemMessage(const RunReport& report) {
    const std::vector<std::string> lines = ProblemLines(report);
    if (lines.empty()) {
        return {};
    }
    std::string message = ProblemHeading(report) + "\r\n\r\n";
    for (const std::string& line : lines) {
        message += line + "\r\n";
    }
    return message;
}

} // namespace conversion
