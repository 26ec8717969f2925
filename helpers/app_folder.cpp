#include "helpers/app_folder.h"

#include "helpers/path_parts.h"

#include <windows.h>

namespace ZezirUra {

std::string ProgramPath() {
    // Long paths do not fit MAX_PATH: grow the buffer until the whole path fits.
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string AppFolder() {
    return TrimTrailingBackslash(FolderPart(ProgramPath()));
}

} // namespace ZezirUra
