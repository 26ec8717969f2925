/*
 * Gives a benchmark a private place for its files: the constructor claims a new folder, callers
 * fill it through MakeFolder and WriteFile using full paths, and the destructor passes it to
 * RemoveTree, which empties it depth first.
 */
#pragma once
// A folder of the benchmark's own under the temp folder, removed with its contents at the end.
#include <windows.h>

#include "helpers/unique_handle.h"

#include <string>
#include <string_view>

namespace bench {

inline void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    const ZezirUra::UniqueFindHandle search(::FindFirstFileA((folder + "\\*").c_str(), &found));
    if (search) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") {
                // Following these two entries would recurse into the folder itself or climb to its
                // parent.
                continue;
            }
            // DeleteFileA refuses a read-only file, so the attributes are reset before the entry
            // is removed.
            const std::string path = folder + "\\" + name;
            ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                ::DeleteFileA(path.c_str());
            }
        } while (::FindNextFileA(search.Get(), &found));
    }
    ::RemoveDirectoryA(folder.c_str());
}

// Writes a whole file; false when it could not be written.
inline bool WriteFile(const std::string& path, std::string_view text) {
    const HANDLE opened = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileA reports failure with this value, not null, so it is checked before the handle
    // gets an owner.
    if (opened == INVALID_HANDLE_VALUE) {
        return false;
    }
    const ZezirUra::UniqueHandle file(opened);
    DWORD written = 0;
    // A short write counts as failure; empty text succeeds with 0 bytes written.
    return ::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written,
                       nullptr) &&
           written == text.size();
}

class ScratchFolder {
  public:
    explicit ScratchFolder(std::string_view prefix) {
        char base[MAX_PATH];
        ::GetTempPathA(MAX_PATH, base);
        // CreateDirectoryA fails on a name already taken, so the number steps on: after 500 comes
        // 501.
        for (unsigned attempt = ::GetTickCount() ^ ::GetCurrentProcessId();; ++attempt) {
            // GetTempPathA ends its result with a backslash, so none is added.
            path_ = std::string(base) + std::string(prefix) + std::to_string(attempt);
            if (::CreateDirectoryA(path_.c_str(), nullptr)) {
                break;
            }
        }
    }
    ~ScratchFolder() { RemoveTree(path_); }
    // A copy would remove the same folder a second time.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    // CreateDirectoryA makes one level only, so a nested name needs its parent made first.
    std::string MakeFolder(std::string_view name) const {
        const std::string folder = path_ + "\\" + std::string(name);
        ::CreateDirectoryA(folder.c_str(), nullptr);
        return folder;
    }

  private:
    std::string path_;
};

} // namespace bench
