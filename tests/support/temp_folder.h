#pragma once
// A folder of its own for one Windows test, removed with everything in it at the end.
#include <windows.h>

#include "helpers/unique_handle.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace testsupport {

inline void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    const ZezirUra::UniqueFindHandle search(::FindFirstFileA((folder + "\\*").c_str(), &found));
    if (search) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") {
                continue;
            }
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

inline bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

inline std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class TempFolder {
  public:
    TempFolder() {
        char base[MAX_PATH];
        ::GetTempPathA(MAX_PATH, base);
        for (unsigned attempt = ::GetTickCount() ^ ::GetCurrentProcessId();; ++attempt) {
            path_ = std::string(base) + "ict-" + std::to_string(attempt);
            if (::CreateDirectoryA(path_.c_str(), nullptr)) {
                break;
            }
        }
    }
    ~TempFolder() { RemoveTree(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }
    std::string MakeFolder(const std::string& name) const {
        const std::string folder = *this / name;
        ::CreateDirectoryA(folder.c_str(), nullptr);
        return folder;
    }

  private:
    std::string path_;
};

} // namespace testsupport
