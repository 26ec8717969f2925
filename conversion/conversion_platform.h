#pragma once
// What a conversion run needs from the operating system. The run's decisions stay in plain C++;
// Windows supplies the real platform, tests a recorded one.
#include "conversion/run_report.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

// Sees one folder entry; the name is valid only during the call.
using EntryVisitor = std::function<void(std::string_view name, bool isDirectory)>;

struct ScriptRun {
    bool started = false;
    std::uint32_t exitCode = 0;
    SystemError error; // when not started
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
    virtual void ProcessPendingMessages() = 0;

    virtual std::string ProgramFolder() = 0;
    virtual std::string PathVariable() = 0;       // the PATH variable
    virtual std::string CommandInterpreter() = 0; // the system's own cmd.exe, full path
    // Starts the program with the command line in a new console shown normally; waits for it.
    virtual ScriptRun Run(const std::string& program, const std::string& commandLine) = 0;
};

} // namespace conversion
