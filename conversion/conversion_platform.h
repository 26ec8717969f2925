#pragma once
// What a conversion run needs from the operating system. The run's decisions stay in plain C++;
// Windows supplies the real platform, tests a recorded one.
#include "conversion/run_report.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

// Sees one folder entry; the name is valid only during the call.
using EntryVisitor = std::function<void(std::string_view name, bool isDirectory)>;

// What tells one state of a file from another, to learn whether a script wrote it. Its times
// alone cannot tell: a copy gives the file its source's write time, so a script that copies the
// same result into place twice leaves the same times. The change time can: the system sets it to
// the present on every write, rename and change of the times. Where a file system keeps none
// (it reads 0), the file's identity and size still tell most writes.
struct FileStamp {
    std::uint64_t volume = 0;    // the volume's serial number
    std::uint64_t fileIndex = 0; // the file's number on its volume: a file moved into place has a
                                 // new one
    std::uint64_t size = 0;
    std::uint64_t created = 0; // times in steps of 100 ns
    std::uint64_t lastWritten = 0;
    std::uint64_t changed = 0;
    bool operator==(const FileStamp&) const = default;
};

// A script run under way. Dropping it ends the script and everything it started.
class RunningScript {
  public:
    virtual ~RunningScript() = default;
    virtual bool Ended() = 0;
    // Blocks until the script has ended.
    virtual void Wait() = 0;
    // Once it has ended.
    virtual std::uint32_t ExitCode() = 0;
    // Ends the script and all it started, and returns once they are gone; false when the script
    // had ended by itself already.
    virtual bool EndNow() = 0;
    // Calls the notice once when the script has ended, possibly on another thread.
    virtual void NotifyWhenEnded(std::function<void()> notice) = 0;
    // Once it has ended: what it left in the file this program offered it for the reason of a
    // failure (at most kMostReasonBytesRead bytes); empty when it left nothing.
    virtual std::string LeftReason() = 0;
    // Asks the script's converter to end the document it is writing now rather than after its
    // last page; a script that offers no way to ask goes on to its end.
    virtual void AskToStop() {}
};

struct ScriptStart {
    std::unique_ptr<RunningScript> script; // null when it could not be started
    SystemError error;                     // then: why
    bool lasting = false;                  // then: trying again would fail the same way
};

// A run's hold on its output folder; dropping it lets the folder go.
class FolderClaim {
  public:
    virtual ~FolderClaim() = default;
};

struct FolderClaimStart {
    std::unique_ptr<FolderClaim> claim; // null when refused
    bool heldElsewhere = false;         // then: another run, in any copy of the program, holds it
    SystemError error;                  // otherwise: why it could not be claimed
};

class ConversionPlatform {
  public:
    virtual ~ConversionPlatform() = default;

    virtual bool FolderExists(const std::string& folder) = 0;
    virtual bool FileExists(const std::string& path) = 0;
    // Visits the entries matching a pattern such as C:\maps\*.*, in the order the system gives
    // them, sub-folders and the "." and ".." entries included. Nothing is kept of the entries
    // that are not images, which matters in folders of a hundred thousand.
    virtual void ListFolder(const std::string& pattern, const EntryVisitor& visit) = 0;
    // Makes the folder and any missing parents; an existing folder is fine.
    virtual std::optional<SystemError> CreateFolder(const std::string& folder) = 0;

    virtual std::string ProgramFolder() = 0;
    virtual std::string PathVariable() = 0;       // the PATH variable
    virtual std::string CommandInterpreter() = 0; // the system's own cmd.exe, full path
    // Starts the program with the command line in a new console shown normally, offering it a
    // file of its own, made empty for this run, in which to leave the reason of a failure.
    virtual ScriptStart StartScript(const std::string& program, const std::string& commandLine) = 0;

    // Claims the output folder for one run, across copies of the program on this computer and
    // on others that share the folder. The claim ends with its holder, however that ends.
    virtual FolderClaimStart ClaimFolder(const std::string& folder) = 0;

    // The stamp of a file; none when there is no file of that name (a folder is none too).
    virtual std::optional<FileStamp> StampOf(const std::string& path) = 0;
    virtual void RemoveFile(const std::string& path) = 0;
};

} // namespace conversion
