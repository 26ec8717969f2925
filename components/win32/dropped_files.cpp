#include "components/win32/dropped_files.h"

namespace Components::Win32 {

std::vector<std::string> DroppedPaths(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        // Asked for its length first: a path may be longer than MAX_PATH.
        const UINT length = ::DragQueryFileA(drop, index, nullptr, 0);
        std::string path(length + 1, '\0');
        path.resize(::DragQueryFileA(drop, index, path.data(), length + 1));
        if (!path.empty()) {
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

} // namespace Components::Win32
