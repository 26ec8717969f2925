#include "helpers/folder_claim.h"

#include "helpers/wide_text.h"

#include <windows.h>

namespace ZezirUra {

FolderClaimStart ClaimFolder(const std::string& folder, const std::string& fileName) {
    const std::wstring path = WideText(folder + "\\" + fileName);
    FolderClaimStart claim;
    // No sharing: every other open of the file fails, on this computer and, through the file
    // server, on others. A file left from a claim whose holder's server session broke off is
    // simply taken over.
    claim.file.Reset(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                   nullptr));
    if (!claim.file) {
        claim.error = ::GetLastError();
        claim.heldElsewhere =
            claim.error == ERROR_SHARING_VIOLATION || claim.error == ERROR_LOCK_VIOLATION;
    }
    return claim;
}

} // namespace ZezirUra
