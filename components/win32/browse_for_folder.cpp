#include "components/win32/browse_for_folder.h"

#include "components/win32/owners.h"
#include "helpers/wide_text.h"

#include <shlobj.h>

namespace Components::Win32 {

namespace {

void CentreOnScreen(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    ::SetWindowPos(window, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CALLBACK OnBrowseEvent(HWND dialog, UINT event, LPARAM, LPARAM startFolder) noexcept {
    if (event == BFFM_INITIALIZED) {
        CentreOnScreen(dialog);
        ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, startFolder);
    }
    return 0;
}

} // namespace

std::optional<std::string> BrowseForFolder(HWND owner, const std::string& startFolder) {
    ComScope com;
    const std::wstring start = ZezirUra::WideText(startFolder);
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.pidlRoot = nullptr; // the desktop
    info.pszDisplayName = displayName;
    info.lpszTitle = nullptr;
    // Without an edit box only folders that exist can be chosen.
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = OnBrowseEvent;
    info.lParam = reinterpret_cast<LPARAM>(start.c_str());
    const UniqueIdList chosen(::SHBrowseForFolderW(&info));
    if (!chosen) {
        return std::nullopt;
    }
    wchar_t path[MAX_PATH] = {};
    if (!::SHGetPathFromIDListW(chosen.Get(), path)) {
        return std::nullopt;
    }
    return ZezirUra::Utf8Text(path);
}

} // namespace Components::Win32
