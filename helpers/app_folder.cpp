#include "helpers/app_folder.h"

#include "helpers/path_parts.h"
#include "helpers/wide_text.h"

#include <windows.h>

namespace ZezirUra {

std::string ProgramPath() {
    // Long paths do not fit MAX_PATH: grow the buffer until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return Utf8Text(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string AppFolder() {
    return TrimTrailingBackslash(FolderPart(ProgramPath()));
}

} // namespace ZezirUra
