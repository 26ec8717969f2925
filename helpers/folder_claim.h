#pragma once
// A claim on a folder that holds across processes and across computers sharing the folder: a
// file in it that this process alone has open, which the system removes when the handle closes,
// also when the process dies. No other process can open it while it is held, so a second claim
// is refused; a claim never outlives its holder, so a crash leaves nothing claimed.
#include "helpers/unique_handle.h"

#include <cstdint>
#include <string>

namespace ZezirUra {

struct FolderClaimStart {
    UniqueFileHandle file;      // held while valid
    bool heldElsewhere = false; // refused: another process holds the claim
    std::uint32_t error = 0;    // refused for another reason: GetLastError
};

// Claims the folder through the file of the given name in it.
FolderClaimStart ClaimFolder(const std::string& folder, const std::string& fileName);

} // namespace ZezirUra
