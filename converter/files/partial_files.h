#pragma once
// The partial file of one conversion: made under a name of its own (its process and a random
// tag) that no other conversion can have, created only if no such file exists, held open while
// the conversion runs, and put in place in one step. Partial files that killed or crashed
// conversions left behind are removed by the next conversion into their folder, once no process
// holds them.
#include "converter/decisions/write_failure.h"
#include "converter/files/target_files.h"

#include <cstdint>
#include <optional>
#include <string>

namespace converter {

class PartialFileClaim {
  public:
    // Creates the partial file for the target. Claimed() tells whether it could.
    explicit PartialFileClaim(const std::string& target);
    // Lets go of the partial files and removes whatever of them was not put in place.
    ~PartialFileClaim();
    PartialFileClaim(const PartialFileClaim&) = delete;
    PartialFileClaim& operator=(const PartialFileClaim&) = delete;

    bool Claimed() const { return claimed_; }
    // Why it could not be created, when it was not.
    const WriteFailureFacts& Failure() const { return failure_; }
    const TargetFiles& Files() const { return files_; }

    // Puts the finished partial file (and its world file, when wanted) in the target's place,
    // replacing the earlier target. Nothing on success, else why not.
    std::optional<WriteFailureFacts> PutIntoPlace(bool worldFileWanted);

  private:
    void Release();

    TargetFiles files_;
    bool claimed_ = false;
    WriteFailureFacts failure_;
#ifdef _WIN32
    void* hold_ = nullptr;
#else
    int hold_ = -1;
#endif
};

// Removes the partial files in the folder that no running conversion holds.
void RemoveLeftPartialFiles(const std::string& folder);

// The bytes free for this user on the folder's disk, when the system tells.
std::optional<std::uint64_t> FreeBytes(const std::string& folder);

} // namespace converter
