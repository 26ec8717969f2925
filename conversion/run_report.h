#pragma once
// What one conversion run did, for the window to tell the user. The run itself shows nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace conversion {

// A failure the operating system reported, with its code and its own words.
struct SystemError {
    std::uint32_t code = 0;
    std::string message;
};

// Why a run did nothing, or stopped before its first script run.
enum class RunProblem {
    None,
    BlankFolder,          // no folder was named
    FolderNotFull,        // the folder text is not a full path, so it would depend on an unseen one
    FolderTooLong,        // the folder's path is too long for Windows
    FolderMissing,        // the named folder does not exist
    OutputFolderFailed,   // "tarv_converted" could not be made (see RunReport::error)
    FolderBeingConverted, // another run, in this copy of the program or another, converts it
    OutputFolderNotClaimed, // the output folder could not be claimed (see RunReport::error)
    ScriptMissing,          // image_to_tif.bat is in neither the program's folder nor on PATH
    ScriptPathUnsafe,       // the script's own path can't be handed to cmd.exe safely
};

enum class SourceStatus {
    Converted,    // the script exited with 0 and wrote the target anew
    ScriptFailed, // the script ran and exited with a non-zero code
    NoTarget,     // the script exited with 0 but no target exists
    StaleTarget,  // the script exited with 0 but the target was not written during its run
    Ended,        // the user ended the script run, or stopped it before a document's last page;
                  // nothing of it was kept
    NotStarted,   // the script could not be started (see SourceResult::error)
    UnsafeName,   // the path holds a character cmd.exe would not pass on as it is
    TooLong,      // a path is longer than Windows or cmd.exe accepts
};

struct SourceResult {
    std::string source;
    std::string target;
    SourceStatus status = SourceStatus::Converted;
    std::uint32_t exitCode = 0; // when the script ran
    std::string reason;         // when it failed: the reason it gave, cleaned; empty if none
    SystemError error;          // when it could not start
    char unsafeCharacter = 0;   // when the name was refused
    // The pages of a document that the converter wrote, and how many it has, as it said; both 0
    // when it said nothing (an image of one page).
    std::size_t pagesWritten = 0;
    std::size_t pageCount = 0;
};

struct RunReport {
    std::string folder;       // the folder of the run, after cleaning
    std::string outputFolder; // where the targets go
    std::string script;       // the script's full path, when found
    RunProblem problem = RunProblem::None;
    SystemError error; // with OutputFolderFailed and OutputFolderNotClaimed
    std::vector<SourceResult> sources;
    std::size_t imagesFound = 0;
    bool stopped = false; // the user stopped the run before every image was converted
    // The script reported that its engine is missing, so the run stopped: every other image
    // would have failed the same way.
    bool engineMissing = false;

    std::size_t ConvertedCount() const;
    // The pages of the converted images: one for each image whose converter told no pages.
    std::size_t ConvertedPages() const;
    // The images that were handed over and failed (ended ones are counted as not converted).
    std::size_t FailedCount() const;
    // The images the run did not convert because it stopped: never handed over, or ended.
    std::size_t NotConvertedCount() const;
    bool HasTrouble() const; // a run problem, or any source that did not convert
};

} // namespace conversion
