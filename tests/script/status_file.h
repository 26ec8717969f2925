#pragma once
// A file through which a Unix program reports its exit code to the Windows program that waits.
#include <windows.h>

#include <filesystem>
#include <optional>

namespace ScriptTest {

class StatusFile {
  public:
    // Reserves a unique name in the temporary folder; the status file itself does not exist yet.
    StatusFile();
    StatusFile(const StatusFile&) = delete;
    StatusFile& operator=(const StatusFile&) = delete;
    // Removes the reserved name, the status file and any half-written one.
    ~StatusFile();

    bool Reserved() const { return !reserved_.empty(); }
    const std::filesystem::path& Path() const { return path_; }

    // The exit code once the status file has appeared, or none when it does not appear in time.
    std::optional<int> WaitForCode(DWORD giveUpMilliseconds) const;

  private:
    std::filesystem::path reserved_;
    std::filesystem::path path_;
};

} // namespace ScriptTest
