#include "conversion/conversion_run.h"

#include "conversion/image_selection.h"
#include "conversion/script_command.h"
#include "conversion/strip_quotes.h"
#include "conversion/target_naming.h"
#include "helpers/text_routines.h"

namespace conversion {
namespace {

std::optional<std::string> FindScript(ConversionPlatform& platform) {
    for (const std::string& candidate :
         ScriptCandidates(platform.ProgramFolder(), platform.PathVariable())) {
        if (platform.FileExists(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

SourceResult ConvertOne(ConversionPlatform& platform, const std::string& interpreter,
                        const std::string& script, std::string source, std::string target) {
    SourceResult result;
    result.source = std::move(source);
    result.target = std::move(target);
    if (const auto unsafe = UnsafeBatchCharacter(result.source + result.target)) {
        result.status = SourceStatus::UnsafeName;
        result.unsafeCharacter = *unsafe;
        return result;
    }
    const std::string commandLine =
        ScriptCommandLine(interpreter, script, result.source, result.target);
    if (commandLine.size() > kLongestCommandLine) {
        result.status = SourceStatus::TooLong;
        return result;
    }
    const ScriptRun run = platform.Run(interpreter, commandLine);
    if (!run.started) {
        result.status = SourceStatus::NotStarted;
        result.error = run.error;
    } else {
        result.exitCode = run.exitCode;
        result.status = run.exitCode == 0 ? SourceStatus::Converted : SourceStatus::ScriptFailed;
    }
    return result;
}

} // namespace

void RunObserver::ScriptStarting(std::size_t, std::size_t, const std::string&) {}
bool RunObserver::StopRequested() {
    return false;
}

std::vector<std::string> CollectImages(std::string_view folder, ConversionPlatform& platform) {
    std::vector<std::string> images;
    if (ZezirUra::IsBlankText(folder)) {
        return images;
    }
    const std::string scanFolder = ZezirUra::TrimFolderName(folder);
    platform.ProcessPendingMessages();
    platform.ListFolder(scanFolder + "\\*.*", [&](std::string_view name, bool isDirectory) {
        if (IsAcceptedImage(name, isDirectory)) {
            std::string path(folder);
            path += '\\';
            path += name;
            images.push_back(std::move(path));
        }
    });
    return images;
}

RunReport RunConversion(std::string_view folderText, ConversionPlatform& platform,
                        RunObserver& observer) {
    RunReport report;
    report.folder = StripQuotes(folderText);
    // A blank or mistyped folder must not make a "tarv_converted" tree somewhere unexpected.
    if (report.folder.empty()) {
        report.problem = RunProblem::BlankFolder;
        return report;
    }
    if (!platform.FolderExists(report.folder)) {
        report.problem = RunProblem::FolderMissing;
        return report;
    }
    const std::vector<std::string> sources = CollectImages(report.folder, platform);
    report.imagesFound = sources.size();

    report.outputFolder = report.folder + "\\" + std::string(kOutputFolderName);
    if (auto failure = platform.CreateFolder(report.outputFolder)) {
        report.problem = RunProblem::OutputFolderFailed;
        report.error = std::move(*failure);
        return report;
    }
    if (sources.empty()) {
        return report;
    }

    const auto script = FindScript(platform);
    if (!script) {
        report.problem = RunProblem::ScriptMissing;
        return report;
    }
    report.script = *script;
    if (UnsafeBatchCharacter(report.script)) {
        report.problem = RunProblem::ScriptPathUnsafe;
        return report;
    }

    const std::string interpreter = platform.CommandInterpreter();
    TargetNamer targets;
    for (std::size_t index = 0; index < sources.size(); ++index) {
        if (observer.StopRequested()) {
            report.stopped = true;
            break;
        }
        observer.ScriptStarting(index, sources.size(), sources[index]);
        report.sources.push_back(ConvertOne(platform, interpreter, report.script, sources[index],
                                            targets.Next(sources[index])));
    }
    return report;
}

RunReport RunConversion(std::string_view folderText, ConversionPlatform& platform) {
    RunObserver silent;
    return RunConversion(folderText, platform, silent);
}

} // namespace conversion
