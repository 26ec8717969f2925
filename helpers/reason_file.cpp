#include "helpers/reason_file.h"

#include "helpers/unique_handle.h"
#include "helpers/wide_text.h"

#include <atomic>
#include <windows.h>

namespace ZezirUra {
namespace {

std::wstring TemporaryFolder() {
    std::wstring folder(MAX_PATH + 1, L'\0');
    for (;;) {
        const DWORD length = ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
        if (length == 0) {
            return {};
        }
        if (length < folder.size()) {
            folder.resize(length);
            return folder;
        }
        folder.resize(length + 1);
    }
}

} // namespace

ReasonFile::ReasonFile() {
    const std::wstring folder = TemporaryFolder();
    if (folder.empty()) {
        return;
    }
    // The process number keeps two copies of the program apart, the count the runs of one; a
    // file of that name left by a copy that crashed is never taken, since the file must be new.
    static std::atomic<unsigned> made{0};
    constexpr int kMostTries = 100;
    for (int tries = 0; tries < kMostTries; ++tries) {
        const std::wstring path = folder + L"ImageConvertTarv-" +
                                  std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(made++) + L".reason";
        const UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                                  CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr));
        if (file) {
            widePath_ = path;
            path_ = Utf8Text(path);
            return;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) {
            return;
        }
    }
}

ReasonFile::~ReasonFile() {
    if (!widePath_.empty()) {
        ::DeleteFileW(widePath_.c_str());
    }
}

std::string ReasonFile::Read(std::size_t most) const {
    if (widePath_.empty()) {
        return {};
    }
    // Shared every way: a script that left something running still holding the file does not
    // keep the reason from being read.
    const UniqueFileHandle file(::CreateFileW(
        widePath_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) {
        return {};
    }
    std::string text(most, '\0');
    std::size_t filled = 0;
    while (filled < most) {
        DWORD read = 0;
        if (!::ReadFile(file.Get(), text.data() + filled, static_cast<DWORD>(most - filled), &read,
                        nullptr) ||
            read == 0) {
            break;
        }
        filled += read;
    }
    text.resize(filled);
    return text;
}

} // namespace ZezirUra
