#include "conversion/conversion_run.h"

#include "conversion/image_selection.h"
#include "conversion/script_command.h"
#include "conversion/script_reason.h"
#include "conversion/strip_quotes.h"
#include "helpers/path_parts.h"
#include "helpers/text_routines.h"

#include <algorithm>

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

using Stamp = std::optional<FileStamp>;

// Whether the script wrote the target: it is there now, and it was not before or its stamp
// changed. Nothing is compared with a clock, so a network share's own clock does not matter, and
// a target left untouched never counts, however recently an earlier run wrote it.
bool WrittenDuringRun(const Stamp& before, const Stamp& after) {
    return after && (!before || *after != *before);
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

ConversionRun::ConversionRun(std::string_view folderText, ConversionPlatform& platform,
                             std::size_t atOnce)
    : platform_(platform), atOnce_(atOnce < 1 ? 1 : atOnce) {
    RunReport& report = report_; // what the constructor finds goes straight into the report
    // Windows takes a forward slash for a backslash; the script and the user get backslashes.
    report.folder = ZezirUra::WithBackslashes(StripQuotes(folderText));
    // A blank or mistyped folder must not make a "tarv_converted" tree somewhere unexpected, and
    // a relative one would depend on a current directory the user never sees.
    if (report.folder.empty()) {
        report.problem = RunProblem::BlankFolder;
        return;
    }
    if (!ZezirUra::IsFullPath(report.folder)) {
        report.problem = RunProblem::FolderNotFull;
        return;
    }
    report.outputFolder = report.folder + "\\" + std::string(kOutputFolderName);
    // Checked first: Windows says that a folder too long for it does not exist.
    if (FolderLength(report.folder) > kLongestConvertibleFolder) {
        report.problem = RunProblem::FolderTooLong;
        return;
    }
    if (!platform.FolderExists(report.folder)) {
        report.problem = RunProblem::FolderMissing;
        return;
    }
    sources_ = CollectImages(report.folder, platform);
    report.imagesFound = sources_.size();

    if (auto failure = platform.CreateFolder(report.outputFolder)) {
        report.problem = RunProblem::OutputFolderFailed;
        report.error = std::move(*failure);
        return;
    }
    // Two copies converting one folder would write each target twice over at the same time.
    FolderClaimStart claim = platform.ClaimFolder(report.outputFolder);
    if (!claim.claim) {
        report.problem = claim.heldElsewhere ? RunProblem::FolderBeingConverted
                                             : RunProblem::OutputFolderNotClaimed;
        report.error = std::move(claim.error);
        return;
    }
    claim_ = std::move(claim.claim);
    if (sources_.empty()) {
        return;
    }
    const auto script = FindScript(platform);
    if (!script) {
        report.problem = RunProblem::ScriptMissing;
        return;
    }
    report.script = *script;
    if (UnsafeBatchCharacter(report.script)) {
        report.problem = RunProblem::ScriptPathUnsafe;
        return;
    }
    interpreter_ = platform.CommandInterpreter();
}

ConversionRun::~ConversionRun() = default;

std::optional<std::size_t> ConversionRun::Next() const {
    const bool over = report_.problem != RunProblem::None || report_.engineMissing ||
                      stopRequested_ || running_.size() >= atOnce_ || next_ >= sources_.size();
    return over ? std::nullopt : std::optional<std::size_t>(next_);
}

void ConversionRun::StartNext(std::function<void()> whenEnded) {
    if (!Next()) {
        return;
    }
    const std::size_t index = next_++;
    SourceResult result;
    result.source = sources_[index];
    result.target = targets_.Next(result.source);
    if (const auto unsafe = UnsafeBatchCharacter(result.source + result.target)) {
        result.status = SourceStatus::UnsafeName;
        result.unsafeCharacter = *unsafe;
        Record(index, std::move(result));
        return;
    }
    const std::string commandLine =
        ScriptCommandLine(interpreter_, report_.script, result.source, result.target);
    if (ZezirUra::Utf16Length(result.source) > kLongestPath ||
        ZezirUra::Utf16Length(result.target) > kLongestPath ||
        commandLine.size() > kLongestCommandLine) {
        result.status = SourceStatus::TooLong;
        Record(index, std::move(result));
        return;
    }
    Running running;
    running.index = index;
    running.targetBefore = platform_.StampOf(result.target);
    ScriptStart start = platform_.StartScript(interpreter_, commandLine);
    // A start can fail for a passing reason (the system short of something for a moment).
    if (!start.script && !start.lasting) {
        start = platform_.StartScript(interpreter_, commandLine);
    }
    if (!start.script) {
        result.status = SourceStatus::NotStarted;
        result.error = std::move(start.error);
        Record(index, std::move(result));
        return;
    }
    running.script = std::move(start.script);
    running.result = std::move(result);
    if (whenEnded) {
        running.script->NotifyWhenEnded(std::move(whenEnded));
    }
    running_.push_back(std::move(running));
}

void ConversionRun::WaitForScript() {
    if (!running_.empty()) {
        running_.front().script->Wait();
    }
}

bool ConversionRun::ScriptEnded() {
    bool taken = false;
    for (auto it = running_.begin(); it != running_.end();) {
        if (it->script->Ended()) {
            Take(*it);
            it = running_.erase(it);
            taken = true;
        } else {
            ++it;
        }
    }
    return taken;
}

void ConversionRun::Take(Running& running) {
    SourceResult result = std::move(running.result);
    result.exitCode = running.script->ExitCode();
    const std::string left = running.script->LeftReason();
    result.reason = ReasonOfScript(result.exitCode, left);
    if (const auto pages = PagesOfScript(left)) {
        result.pagesWritten = pages->written;
        result.pageCount = pages->count;
    }
    running.script.reset();
    if (result.exitCode != 0 && running.askedToStop && StoppedInScript(left)) {
        // The user's stop, not a fault of the image; the converter put no file of it in place.
        result.status = SourceStatus::Ended;
        result.reason.clear();
    } else if (result.exitCode != 0) {
        result.status = SourceStatus::ScriptFailed;
        report_.engineMissing = report_.engineMissing || result.exitCode == kEngineMissingExitCode;
    } else if (const auto after = platform_.StampOf(result.target); !after) {
        // A script whose console was closed, or that was killed, can end with 0 too.
        result.status = SourceStatus::NoTarget;
    } else if (!WrittenDuringRun(running.targetBefore, after)) {
        result.status = SourceStatus::StaleTarget;
    } else {
        result.status = SourceStatus::Converted;
    }
    Record(running.index, std::move(result));
}

void ConversionRun::Stop() {
    stopRequested_ = true;
    for (Running& running : running_) {
        if (!running.askedToStop) {
            running.askedToStop = true;
            running.script->AskToStop();
        }
    }
    NoteWhetherStopped();
}

void ConversionRun::NoteWhetherStopped() {
    // Running scripts have no result yet, so their images count as not converted until they do.
    report_.stopped =
        stopRequested_ && report_.problem == RunProblem::None && report_.NotConvertedCount() > 0;
}

bool ConversionRun::EndNow() {
    Stop();
    bool ended = false;
    for (Running& running : running_) {
        if (!running.script->EndNow()) {
            Take(running); // it ended by itself meanwhile: its result stands
            continue;
        }
        running.script.reset();
        SourceResult result = std::move(running.result);
        result.status = SourceStatus::Ended;
        // What the script wrote before it was cut is no result; an older target is left alone.
        if (WrittenDuringRun(running.targetBefore, platform_.StampOf(result.target))) {
            platform_.RemoveFile(result.target);
        }
        Record(running.index, std::move(result));
        ended = true;
    }
    running_.clear();
    return ended;
}

void ConversionRun::Record(std::size_t index, SourceResult result) {
    const auto place = std::upper_bound(recorded_.begin(), recorded_.end(), index);
    report_.sources.insert(report_.sources.begin() + (place - recorded_.begin()),
                           std::move(result));
    recorded_.insert(place, index);
    NoteWhetherStopped();
}

RunReport RunConversion(std::string_view folderText, ConversionPlatform& platform,
                        RunObserver& observer) {
    ConversionRun run(folderText, platform);
    for (;;) {
        if (run.Next() && observer.StopRequested()) {
            run.Stop();
        }
        const auto next = run.Next();
        if (!next) {
            break;
        }
        observer.ScriptStarting(*next, run.Count(), run.Source(*next));
        run.StartNext();
        run.WaitForScript();
        run.ScriptEnded();
    }
    return run.Report();
}

RunReport RunConversion(std::string_view folderText, ConversionPlatform& platform) {
    RunObserver silent;
    return RunConversion(folderText, platform, silent);
}

} // namespace conversion
