#include "tests/script/status_file.h"

#include <fstream>
#include <system_error>

namespace ScriptTest {

namespace {

constexpr DWORD kPollMilliseconds = 20;

} // namespace

StatusFile::StatusFile() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || ::GetTempFileNameW(folder, L"gdt", 0, name) == 0) {
        return;
    }
    reserved_ = name;
    path_ = reserved_;
    path_ += L".code";
}

StatusFile::~StatusFile() {
    if (!Reserved()) {
        return;
    }
    std::error_code ignored;
    std::filesystem::remove(reserved_, ignored);
    std::filesystem::remove(path_, ignored);
    std::filesystem::path part = path_;
    part += L".part";
    std::filesystem::remove(part, ignored);
}

std::optional<int> StatusFile::WaitForCode(DWORD giveUpMilliseconds) const {
    // Wine hands out no handle to wait on for a Unix process, so the file is all there is to
    // watch; the writer renames it into place, so once it exists it is complete.
    const ULONGLONG start = ::GetTickCount64();
    std::error_code ignored;
    while (!std::filesystem::exists(path_, ignored)) {
        if (::GetTickCount64() - start > giveUpMilliseconds) {
            return std::nullopt;
        }
        ::Sleep(kPollMilliseconds);
    }
    std::ifstream stream(path_);
    int code = 0;
    if (!(stream >> code)) {
        return std::nullopt;
    }
    return code;
}

} // namespace ScriptTest
