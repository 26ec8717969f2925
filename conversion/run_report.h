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
    BlankFolder,        // no folder was named
    FolderMissing,      // the named folder does not exist
    OutputFolderFailed, // "tarv_converted" could not be made (see RunReport::error)
    ScriptMissing,      // image_to_tif.bat is in neither the program's folder nor on PATH
    ScriptPathUnsafe,   // the script's own path can't be handed to cmd.exe safely
};

enum class SourceStatus {
    Converted,    // the script ran and exited with 0
    ScriptFailed, // the script ran and exited with a non-zero code
    NotStarted,   // the script could not be started (see SourceResult::error)
    UnsafeName,   // the path holds a character cmd.exe would not pass on as it is
    TooLong,      // the command line would be longer than cmd.exe accepts
};

struct SourceResult {
    std::string source;
    std::string target;
    SourceStatus status = SourceStatus::Converted;
    std::uint32_t exitCode = 0; // when the script ran
    SystemError error;          // when it could not start
    char unsafeCharacter = 0;   // when the name was refused
};

struct RunReport {
    std::string folder;       // the folder of the run, after cleaning
    std::string outputFolder; // where the targets go
    std::string script;       // the script's full path, when found
    RunProblem problem = RunProblem::None;
    SystemError error; // with OutputFolderFailed
    std::vector<SourceResult> sources;
    std::size_t imagesFound = 0;
    bool stopped = false; // the user stopped the run before every image was handed over

    std::size_t ConvertedCount() const;
    bool HasTrouble() const; // a run problem, or any source that did not convert
};

} // namespace conversion
