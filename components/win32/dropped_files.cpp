#include "components/win32/dropped_files.h"

#include "helpers/wide_text.h"

namespace Components::Win32 {

std::vector<std::string> DroppedPaths(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        // Asked for its length first: a path may be longer than MAX_PATH.
        const UINT length = ::DragQueryFileW(drop, index, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        path.resize(::DragQueryFileW(drop, index, path.data(), length + 1));
        if (!path.empty()) {
            paths.push_back(ZezirUra::Utf8Text(path));
        }
    }
    return paths;
}

} // namespace Components::Win32
