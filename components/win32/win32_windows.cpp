// The backend's windows. Our own window class (forms) and the built-in controls (subclassed)
// share one path: the message goes to the control's WndProc, and what the control leaves to the
// window goes to the window's own procedure. A child's WM_COMMAND is handed back to the child as
// CN_COMMAND. Each window finds its control through a window property.
#include "components/application.h"
#include "components/control.h"
#include "components/list_box.h"
#include "components/win32/dpi.h"
#include "components/win32/dropped_files.h"
#include "components/win32/program_icon.h"
#include "components/win32/win32_backend.h"
#include "helpers/wide_text.h"

#include <algorithm>
#include <commctrl.h>
#include <optional>

namespace Components::Win32 {

namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr const wchar_t* kControlProperty = L"Components.Control";

TControl* ControlOf(HWND window) {
    return static_cast<TControl*>(::GetPropW(window, kControlProperty));
}

bool TopLevel(HWND window) {
    return (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0;
}

DWORD LabelStyle(const TWindowParams& params) {
    switch (params.Alignment) {
    case taRightJustify:
        return SS_RIGHT;
    case taCenter:
        return SS_CENTER;
    case taLeftJustify:
        break;
    }
    return params.WordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
}

// A window the layer places keeps within its monitor's work area, however large the density
// makes it: moved in, and cut to the area's size where it is larger.
void KeepOnMonitor(RECT& place) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return;
    }
    const RECT& area = monitor.rcWork;
    place.right = place.left + std::min(place.right - place.left, area.right - area.left);
    place.bottom = place.top + std::min(place.bottom - place.top, area.bottom - area.top);
    const LONG dx = std::max(std::min(area.right - place.right, 0L), area.left - place.left);
    const LONG dy = std::max(std::min(area.bottom - place.bottom, 0L), area.top - place.top);
    ::OffsetRect(&place, dx, dy);
}

// A form's place as it stands: on the screen in pixels, its size in design units.
TRect FormBounds(HWND form) {
    RECT rect{};
    ::GetWindowRect(form, &rect);
    return ToUnits(rect, FormDpi(form), true);
}

LRESULT CALLBACK SubclassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR);

// The window will no longer reach its control.
void Detach(HWND window) {
    ::RemovePropW(window, kControlProperty);
    if (TopLevel(window)) {
        ForgetFormDpi(window);
    } else {
        ::RemoveWindowSubclass(window, SubclassProc, kSubclassId);
    }
}

// Wine's edit does not always keep its drawing off the windows inside it, and the folder
// field's button stands inside the edit:
//  - on gaining or losing the focus it redraws itself at once over its children, which are then
//    drawn again;
//  - a themed child button has its parent draw the background into the button's own device
//    context, and the edit leaves that context clipped to its text area.
LRESULT CallDefault(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    std::optional<SavedDC> saved;
    if ((msg == WM_ERASEBKGND || msg == WM_PRINTCLIENT) && wParam != 0) {
        saved.emplace(reinterpret_cast<HDC>(wParam));
    }
    const LRESULT result = TopLevel(window) ? ::DefWindowProcW(window, msg, wParam, lParam)
                                            : ::DefSubclassProc(window, msg, wParam, lParam);
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) {
        for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            ::InvalidateRect(child, nullptr, TRUE);
        }
    }
    return result;
}

// The system has moved the form to a monitor of another density: it takes the place the system
// suggests, and everything in it is scaled anew.
LRESULT DpiChanged(TControl& form, HWND window, WPARAM wParam, LPARAM lParam) {
    NoteFormDpi(window, LOWORD(wParam));
    ShowProgramIcon(window, LOWORD(wParam));
    const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
    ::SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    form.Perform(CM_SCALECHANGED);
    return 0;
}

LRESULT Receive(TControl& control, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCDESTROY) {
        // The window goes without us (its parent went): from here on nothing of ours reaches it,
        // and the control forgets it while it can still be read.
        Detach(window);
        control.WindowDestroyed();
        return CallDefault(window, msg, wParam, lParam);
    }
    try {
        if (msg == WM_COMMAND && lParam != 0) {
            if (TControl* child = ControlOf(reinterpret_cast<HWND>(lParam))) {
                TMessage reflected{CN_COMMAND, wParam, lParam, 0, nullptr};
                child->WndProc(reflected);
                return reflected.Result;
            }
        }
        if (msg == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->code == LVN_GETDISPINFOW) {
                if (auto* list = dynamic_cast<TListBox*>(ControlOf(header->hwndFrom))) {
                    static_cast<TWin32Backend&>(CurrentBackend())
                        .GiveListItemText(*list, *reinterpret_cast<NMLVDISPINFOW*>(lParam));
                    return 0;
                }
            }
        }
        if (msg == WM_DROPFILES) {
            const UniqueDrop drop(reinterpret_cast<HDROP>(wParam));
            std::vector<std::string> paths = DroppedPaths(drop.Get());
            control.Perform(CM_FILESDROPPED, 0, reinterpret_cast<std::intptr_t>(&paths));
            return 0;
        }
        const bool topLevel = TopLevel(window);
        // Only a form is moved by anyone but its control: the user or the system.
        if (msg == WM_WINDOWPOSCHANGED && topLevel) {
            control.UpdateBoundsFromWindow(FormBounds(window));
        }
        if (msg == WM_DPICHANGED && topLevel) {
            return DpiChanged(control, window, wParam, lParam);
        }
        TMessage message{msg, wParam, lParam, 0, ToHandle(window)};
        control.WndProc(message);
        return message.Result;
    } catch (...) {
        HandleCallbackException();
        return 0;
    }
}

LRESULT CALLBACK FormProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        ::SetPropW(window, kControlProperty,
                   reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    }
    TControl* control = ControlOf(window);
    return control != nullptr ? Receive(*control, window, msg, wParam, lParam)
                              : ::DefWindowProcW(window, msg, wParam, lParam);
}

LRESULT CALLBACK SubclassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR data) {
    return Receive(*reinterpret_cast<TControl*>(data), window, msg, wParam, lParam);
}

void RegisterFormClass(const std::wstring& name) {
    WNDCLASSEXW windowClass{};
    if (::GetClassInfoExW(::GetModuleHandleW(nullptr), name.c_str(), &windowClass)) {
        return;
    }
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = FormProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hIcon = ProgramIcon(::GetSystemMetrics(SM_CXICON));
    windowClass.hIconSm = ProgramIcon(::GetSystemMetrics(SM_CXSMICON));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name.c_str();
    if (::RegisterClassExW(&windowClass) == 0) {
        throw Exception("Cannot register the window class " + ZezirUra::Utf8Text(name) + ".");
    }
}

} // namespace

TWindowHandle TWin32Backend::CreateWindowFor(TControl& Control, const TWindowParams& Params,
                                             TWindowHandle Parent, const TRect& Bounds,
                                             const std::string& Text) {
    const HWND parent = ToHwnd(Parent);
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const bool form = Params.Kind == TWindowKind::Form;
    // A child is made at its form's density; a form learns its own once it exists.
    const RECT place = ToPixels(Bounds, parent != nullptr ? FormDpi(parent) : kDesignDpi, form);
    const int x = place.left;
    const int y = place.top;
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    const DWORD child = WS_CHILD | (Params.Visible ? WS_VISIBLE : 0);
    const DWORD tabStop = Params.TabStop ? WS_TABSTOP : 0;
    // Windows of the UTF-16 kind: their texts hold any character, whatever the code page.
    const std::wstring text = ZezirUra::WideText(Text);
    HWND created = nullptr;
    switch (Params.Kind) {
    case TWindowKind::Form: {
        const std::wstring className = ZezirUra::WideText(Params.ClassName);
        RegisterFormClass(className);
        // The form procedure finds its control from WM_NCCREATE on. A form with an owner stays
        // above it and shares its taskbar button.
        created = ::CreateWindowExW(0, className.c_str(), text.c_str(),
                                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width, height,
                                    ToHwnd(Params.OwnerWindow), nullptr, instance, &Control);
        break;
    }
    case TWindowKind::Label:
        created =
            ::CreateWindowExW(0, L"Static", text.c_str(), child | SS_NOPREFIX | LabelStyle(Params),
                              x, y, width, height, parent, nullptr, instance, nullptr);
        break;
    case TWindowKind::Button:
        created = ::CreateWindowExW(0, L"Button", text.c_str(), child | BS_PUSHBUTTON | tabStop, x,
                                    y, width, height, parent, nullptr, instance, nullptr);
        break;
    case TWindowKind::Edit:
        // Clipping keeps the edit from painting over a button inside it.
        created = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", text.c_str(),
                                    child | WS_CLIPCHILDREN | ES_AUTOHSCROLL | tabStop, x, y, width,
                                    height, parent, nullptr, instance, nullptr);
        break;
    case TWindowKind::ProgressBar:
        created = ::CreateWindowExW(0, PROGRESS_CLASSW, L"", child, x, y, width, height, parent,
                                    nullptr, instance, nullptr);
        break;
    case TWindowKind::ListBox:
        // The system's list view with one column and no header, in virtual mode: it asks for the
        // text of the rows it draws or a screen reader reads, so ten thousand entries cost no
        // more to show than ten. Several may be selected, with the mouse or the keyboard.
        created = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                    child | LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER |
                                        LVS_SHOWSELALWAYS | tabStop,
                                    x, y, width, height, parent, nullptr, instance, nullptr);
        if (created != nullptr) {
            ::SendMessageW(created, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                           LVS_EX_FULLROWSELECT);
            LVCOLUMNW column{};
            column.mask = LVCF_WIDTH;
            column.cx = width;
            ::SendMessageW(created, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        }
        break;
    }
    if (created == nullptr) {
        throw Exception("Cannot create a window.");
    }
    if (!form) {
        ::SetPropW(created, kControlProperty, &Control);
        if (!::SetWindowSubclass(created, SubclassProc, kSubclassId,
                                 reinterpret_cast<DWORD_PTR>(&Control))) {
            ::RemovePropW(created, kControlProperty);
            ::DestroyWindow(created);
            throw Exception("Cannot create a window.");
        }
        return ToHandle(created);
    }
    const UINT dpi = WindowDpi(created);
    NoteFormDpi(created, dpi);
    ShowProgramIcon(created, dpi);
    if (dpi != kDesignDpi) {
        SetBounds(ToHandle(created), Bounds);
    }
    return ToHandle(created);
}

void TWin32Backend::DestroyWindow(TWindowHandle Window) {
    // Detached first: the control, half destroyed, hears nothing of its window's end.
    Detach(ToHwnd(Window));
    ::DestroyWindow(ToHwnd(Window));
}

void TWin32Backend::DefaultHandler(TMessage& Message) {
    Message.Result =
        CallDefault(ToHwnd(Message.Window), Message.Msg, Message.WParam, Message.LParam);
}

void TWin32Backend::SetBounds(TWindowHandle Window, const TRect& Bounds) {
    const HWND window = ToHwnd(Window);
    const bool topLevel = TopLevel(window);
    RECT place = ToPixels(Bounds, FormDpi(window), topLevel);
    if (topLevel) {
        KeepOnMonitor(place);
    }
    ::SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
                   place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

TTextExtent TWin32Backend::ClientSize(TWindowHandle Window) {
    RECT rect{};
    ::GetClientRect(ToHwnd(Window), &rect);
    const UINT dpi = FormDpi(ToHwnd(Window));
    return {ToUnits(rect.right, dpi), ToUnits(rect.bottom, dpi)};
}

void TWin32Backend::SetText(TWindowHandle Window, const std::string& Text) {
    ::SetWindowTextW(ToHwnd(Window), ZezirUra::WideText(Text).c_str());
}

std::string TWin32Backend::Text(TWindowHandle Window) {
    const HWND window = ToHwnd(Window);
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return ZezirUra::Utf8Text(text);
}

void TWin32Backend::SetFont(TWindowHandle Window, const TFont& Font) {
    const HWND window = ToHwnd(Window);
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontAt(Font, FormDpi(window))),
                   TRUE);
}

void TWin32Backend::SetLabelStyle(TWindowHandle Window, const TWindowParams& Params) {
    const HWND window = ToHwnd(Window);
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    ::SetWindowLongPtrW(window, GWL_STYLE,
                        (style & ~static_cast<LONG_PTR>(SS_TYPEMASK)) | LabelStyle(Params));
    ::InvalidateRect(window, nullptr, TRUE);
}

void TWin32Backend::SetEditRightMargin(TWindowHandle Window, int Units) {
    ::SendMessageW(ToHwnd(Window), EM_SETMARGINS, EC_RIGHTMARGIN,
                   MAKELPARAM(0, ToPixels(Units, FormDpi(ToHwnd(Window)))));
}

void TWin32Backend::SetVisible(TWindowHandle Window, bool Visible) {
    ::ShowWindow(ToHwnd(Window), Visible ? SW_SHOW : SW_HIDE);
    if (Visible) {
        ::UpdateWindow(ToHwnd(Window));
    }
}

void TWin32Backend::SetProgress(TWindowHandle Window, int Min, int Max, int Position) {
    ::SendMessageW(ToHwnd(Window), PBM_SETRANGE32, static_cast<WPARAM>(Min), Max);
    ::SendMessageW(ToHwnd(Window), PBM_SETPOS, static_cast<WPARAM>(Position), 0);
}

void TWin32Backend::SetListItems(TWindowHandle Window, const std::vector<std::string>& Items) {
    const HWND list = ToHwnd(Window);
    // The rows' texts stay with the control, which the list asks for them (GiveListItemText);
    // the list learns their number, and how wide its one column is to be.
    ::SendMessageW(list, LVM_SETITEMCOUNT, Items.size(), 0);
    const UniqueScreenDC dc(::GetDC(nullptr));
    const SelectedObject font(dc.Get(),
                              reinterpret_cast<HGDIOBJ>(::SendMessageW(list, WM_GETFONT, 0, 0)));
    LONG widest = 0;
    for (const std::string& item : Items) {
        const std::wstring text = ZezirUra::WideText(item);
        SIZE size{};
        if (::GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size)) {
            widest = std::max(widest, size.cx);
        }
    }
    // The row's own margins, and a little room after the widest so its last letter is clear.
    ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, widest + 16);
    ::InvalidateRect(list, nullptr, TRUE);
}

void TWin32Backend::GiveListItemText(const TListBox& List, NMLVDISPINFOW& Request) {
    const auto index = static_cast<std::size_t>(Request.item.iItem);
    if ((Request.item.mask & LVIF_TEXT) == 0 || Request.item.iItem < 0 ||
        index >= List.Items().size()) {
        return;
    }
    // Kept here until the list asks again, as a text it is pointed to must be.
    listItemText_ = ZezirUra::WideText(List.Items()[index]);
    Request.item.pszText = listItemText_.data();
}

void TWin32Backend::SetFocus(TWindowHandle Window) {
    ::SetFocus(ToHwnd(Window));
}

TWindowHandle TWin32Backend::FocusedWindow() {
    return ToHandle(::GetFocus());
}

void TWin32Backend::MoveToEndOfTabOrder(TWindowHandle Window) {
    ::SetWindowPos(ToHwnd(Window), HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace Components::Win32
