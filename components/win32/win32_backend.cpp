/*
 * Answers the requests that concern the system more than a single control: text measuring, fonts,
 * folders, the clipboard, message boxes, the taskbar and the message loop. Strings are widened for
 * each system call that takes them, and sizes are turned from design units into pixels and back.
 * The font cache is shared with the code that sets fonts on windows, and the taskbar object is
 * made once for the backend. RunMessageLoop keeps control until PostQuit has been called.
 */
#include "components/win32/win32_backend.h"

#include "components/win32/browse_for_folder.h"
#include "components/win32/clipboard.h"
#include "components/win32/dpi.h"
#include "helpers/app_folder.h"
#include "helpers/path_parts.h"
#include "helpers/wide_text.h"

#include <commctrl.h>
#include <shellapi.h>

namespace Components::Win32 {

TWin32Backend::TWin32Backend() {
    // Loads the window classes of the progress bar and the list view; creating either control
    // before this could fail for want of its class.
    INITCOMMONCONTROLSEX controls{sizeof(controls),
                                  ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
}

HFONT TWin32Backend::FontAt(const TFont& Font, UINT Dpi) {
    const int height = ToPixels(Font.CharHeight, Dpi);
    // The key holds the height in pixels, so two densities that come to the same height share a
    // font. Looking up a new key inserts an empty entry; should creation fail, it stays empty and
    // the next call tries again.
    UniqueFont& font = fonts_[{Font.Name, height}];
    if (!font) {
        // A negative height asks for the height of the characters; a positive one would mean the
        // whole cell, leading included, and give smaller letters.
        font.Reset(::CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE,
                                 ZezirUra::WideText(Font.Name).c_str()));
    }
    return font.Get();
}

// Measured in pixels with the font the window really uses, so that the text fits at any
// density, and given back in the design units that cover it.
TTextExtent TWin32Backend::MeasureText(TWindowHandle Window, const TFont& Font,
                                       std::string_view Text, std::optional<int> WrapWidth) {
    // Without a window there is no form to ask, so the screen's density stands in.
    const UINT dpi = Window != nullptr ? FormDpi(ToHwnd(Window)) : ScreenDpi();
    const UniqueScreenDC dc(::GetDC(nullptr));
    // Declared after the device context, so it is destroyed before the context is.
    const SelectedObject selected(dc.Get(), FontAt(Font, dpi));
    // When wrapping, the width is the limit at which lines break and the height grows with them.
    // Otherwise the zero width does not matter, because DT_CALCRECT widens the rectangle to fit
    // the text.
    RECT rect{0, 0, WrapWidth ? ToPixels(*WrapWidth, dpi) : 0, 0};
    const UINT flags =
        DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX | (WrapWidth ? DT_WORDBREAK : UINT{0});
    const std::wstring text = ZezirUra::WideText(Text);
    ::DrawTextW(dc.Get(), text.data(), static_cast<int>(text.size()), &rect, flags);
    return {ToUnitsCovering(rect.right - rect.left, dpi),
            ToUnitsCovering(rect.bottom - rect.top, dpi)};
}

bool TWin32Backend::DirectoryExists(const std::string& Path) {
    const DWORD attributes = ::GetFileAttributesW(ZezirUra::WideText(Path).c_str());
    // The failure value has all bits set, the directory bit among them, so it has to be ruled out
    // first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string TWin32Backend::CurrentDriveRoot() {
    wchar_t root[MAX_PATH] = {};
    // A lone backslash resolves to the root of the current drive, such as "C:\". A result of
    // MAX_PATH or more is the size needed, not a length written, so it gives an empty string, as a
    // failure does.
    const DWORD length = ::GetFullPathNameW(L"\\", MAX_PATH, root, nullptr);
    return length > 0 && length < MAX_PATH ? ZezirUra::Utf8Text(std::wstring_view(root, length))
                                           : std::string();
}

std::optional<std::string> TWin32Backend::BrowseForFolder(TWindowHandle Owner,
                                                          const std::string& StartFolder) {
    // The qualifier is needed: inside this method the plain name would find the member, not the
    // free function. The owner may be a control, so its top-level window is passed on.
    return Win32::BrowseForFolder(
        Owner != nullptr ? ::GetAncestor(ToHwnd(Owner), GA_ROOT) : nullptr, StartFolder);
}

// A window that accepts files receives WM_DROPFILES, which its procedure turns into
// CM_FILESDROPPED for the control.
void TWin32Backend::AcceptDroppedFiles(TWindowHandle Window, bool Accept) {
    ::DragAcceptFiles(ToHwnd(Window), Accept ? TRUE : FALSE);
}

TModalResult TWin32Backend::ShowMessageBox(const std::string& Title, const std::string& Message,
                                           TMsgDlgType Type, TMsgDlgButtons Buttons) {
    // A type without a case below leaves the style at zero, which shows the box without an icon.
    UINT style = 0;
    switch (Type) {
    case TMsgDlgType::mtWarning:
        style = MB_ICONWARNING;
        break;
    case TMsgDlgType::mtError:
        style = MB_ICONERROR;
        break;
    case TMsgDlgType::mtConfirmation:
        style = MB_ICONQUESTION;
        break;
    }
    switch (Buttons) {
    case TMsgDlgButtons::mbOK:
        style |= MB_OK;
        break;
    case TMsgDlgButtons::mbRetryCancel:
        style |= MB_RETRYCANCEL;
        break;
    case TMsgDlgButtons::mbYesNo:
        style |= MB_YESNO;
        break;
    }
    // The owner is this thread's active window, which is disabled while the box is open; with none
    // active, the box has no owner.
    switch (::MessageBoxW(::GetActiveWindow(), ZezirUra::WideText(Message).c_str(),
                          ZezirUra::WideText(Title).c_str(), style)) {
    case IDRETRY:
        return TModalResult::mrRetry;
    case IDYES:
        return TModalResult::mrYes;
    case IDNO:
        return TModalResult::mrNo;
    case IDCANCEL:
        return TModalResult::mrCancel;
    default:
        return TModalResult::mrOk;
    }
}

bool TWin32Backend::CopyToClipboard(TWindowHandle Owner, const std::string& Text) {
    return PutOnClipboard(ToHwnd(Owner), ZezirUra::WideText(Text));
}

// Only a folder that exists is handed to the shell: a path that names a program or a document
// would otherwise be started.
bool TWin32Backend::OpenFolder(TWindowHandle Owner, const std::string& Folder) {
    if (!DirectoryExists(Folder)) {
        return false;
    }
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(Owner != nullptr ? ::GetAncestor(ToHwnd(Owner), GA_ROOT) : nullptr, L"open",
                        ZezirUra::WideText(Folder).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // The shell's results above 32 mean success.
    return result > 32;
}

TFont TWin32Backend::MessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        return TFont{};
    }
    // Its height is the cell's, or (negative) the character's, in pixels of the screen.
    const LONG height = metrics.lfMessageFont.lfHeight;
    // A cell height is reduced to four fifths as an estimate of the character height: 15 pixels
    // become 12. If the result in units is not positive, 11 is used below.
    const int charHeight = ToUnits(height < 0 ? -height : height * 4 / 5, ScreenDpi());
    return {ZezirUra::Utf8Text(metrics.lfMessageFont.lfFaceName), charHeight > 0 ? charHeight : 11};
}

std::string TWin32Backend::DefaultTitle() {
    return ZezirUra::ReplaceExtension(ZezirUra::FileNamePart(ZezirUra::ProgramPath()), "");
}

void TWin32Backend::ShowTaskbarProgress(TWindowHandle Window,
                                        std::optional<TTaskbarProgress> Progress) {
    taskbar_.Show(ToHwnd(Window), Progress);
}

void TWin32Backend::RunMessageLoop() {
    MSG msg{};
    // WM_QUIT gives 0 and an error gives -1; both end the loop.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Tab and Shift+Tab move between the form's tab stops.
        HWND root = msg.hwnd != nullptr ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        // IsDialogMessageW has already translated and dispatched a message it accepts, so going on
        // would deliver it twice.
        if (root != nullptr && ::IsDialogMessageW(root, &msg)) {
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void TWin32Backend::PostQuit() {
    ::PostQuitMessage(0);
}

// The message is queued and handled later by the loop, so the caller does not wait for a result.
void TWin32Backend::PostToWindow(TWindowHandle Window, unsigned Msg, std::uintptr_t WParam) {
    ::PostMessageW(ToHwnd(Window), Msg, WParam, 0);
}

// The system accepts these calls only from the thread that created the window.
void TWin32Backend::BlockSessionEnd(TWindowHandle Window, std::optional<std::string> Reason) {
    if (Reason) {
        ::ShutdownBlockReasonCreate(ToHwnd(Window), ZezirUra::WideText(*Reason).c_str());
    } else {
        ::ShutdownBlockReasonDestroy(ToHwnd(Window));
    }
}

// Milliseconds since the system started. A 32-bit count would start again from zero after about
// 49.7 days; this one does not.
std::uint64_t TWin32Backend::TickCount() {
    return ::GetTickCount64();
}

unsigned TWin32Backend::DoubleClickTime() {
    return ::GetDoubleClickTime();
}

} // namespace Components::Win32
