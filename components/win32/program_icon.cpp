#include "components/win32/program_icon.h"

#include "helpers/unique_handle.h"

#include <map>
#include <utility>

namespace Components::Win32 {
namespace {

void DestroyIconHandle(HICON icon) {
    ::DestroyIcon(icon);
}
using UniqueIcon = ZezirUra::UniqueAny<HICON, DestroyIconHandle>;

constexpr int kDesignDpi = 96;
constexpr int kSmallIcon = 16; // at 96 dpi
constexpr int kLargeIcon = 32;

HICON LoadProgramIcon(int size, UINT flags) {
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr),
                                           MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON, size, size,
                                           flags));
}

// One pair of icons per density, kept while the program runs: a window moved between screens
// takes them again.
std::pair<HICON, HICON> IconsAt(UINT dpi) {
    static std::map<UINT, std::pair<UniqueIcon, UniqueIcon>> loaded;
    auto found = loaded.find(dpi);
    if (found == loaded.end()) {
        const int small = MulDiv(kSmallIcon, static_cast<int>(dpi), kDesignDpi);
        const int large = MulDiv(kLargeIcon, static_cast<int>(dpi), kDesignDpi);
        found = loaded
                    .emplace(dpi, std::pair(UniqueIcon(LoadProgramIcon(small, 0)),
                                            UniqueIcon(LoadProgramIcon(large, 0))))
                    .first;
    }
    return {found->second.first.Get(), found->second.second.Get()};
}

} // namespace

HICON ProgramIcon(int size) {
    // Shared: the system keeps it, at the standard sizes the class asks for.
    return LoadProgramIcon(size, LR_SHARED);
}

void ShowProgramIcon(HWND window, UINT dpi) {
    const auto [small, large] = IconsAt(dpi);
    if (small != nullptr) {
        ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    }
    if (large != nullptr) {
        ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    }
}

} // namespace Components::Win32
