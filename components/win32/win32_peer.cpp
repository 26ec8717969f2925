/*
 * Ties one control to one real window and translates between the control's design units and the
 * window's pixels. FormProc and SubclassProc both lead to Receive, which passes messages to the
 * control; DefaultHandler brings back those it leaves, and CallDefault picks the matching system
 * procedure. CreateWindowFor has to come before the setters, which use the handle without checking
 * it. The link ends in one of two ways: Detach, when the peer goes first, or WM_NCDESTROY in
 * Receive, when the window does.
 */
#include "components/win32/win32_peer.h"

#include "components/application.h"
#include "components/control.h"
#include "components/win32/dpi.h"

#include <algorithm>
#include <commctrl.h>
#include <optional>

namespace Components::Win32 {

namespace {

// The id and SubclassProc together identify the subclass, so removing it takes the same pair that
// installed it.
constexpr UINT_PTR kSubclassId = 1;
// Finds the peer of any of our windows, forms and built-in controls alike.
constexpr const char* kPeerProperty = "Components.Peer";

// Word wrap matters only for left-aligned labels, since the right and centred kinds of static
// control wrap by themselves.
DWORD LabelStyle(const TWindowParams& params) {
    switch (params.Align) {
    case TTextAlign::Right:
        return SS_RIGHT;
    case TTextAlign::Center:
        return SS_CENTER;
    case TTextAlign::Left:
        break;
    }
    return params.WordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
}

void RegisterFormClass(const std::string& name, WNDPROC proc) {
    WNDCLASSEXA windowClass{};
    // A class is registered once for each name. A later form of the same name uses the existing
    // class, with the procedure and background it was first given.
    if (::GetClassInfoExA(::GetModuleHandleA(nullptr), name.c_str(), &windowClass)) {
        return;
    }
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // A system colour is passed as its index plus one, so that index zero is not mistaken for no
    // brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name.c_str();
    if (::RegisterClassExA(&windowClass) == 0) {
        throw Exception("Cannot register the window class " + name + ".");
    }
}

// A window the layer places keeps within its monitor's work area, however large the density
// makes it: moved in, not shrunk.
void KeepOnMonitor(RECT& place) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoA(::MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return;
    }
    const RECT& area = monitor.rcWork;
    // With a work area from 0 to 1920, a window at 1800 to 2200 gets max(-280, -1800) = -280 and
    // moves to 1520. One at 100 to 2200 is too wide and gets max(-280, -100) = -100, so its left
    // edge lands on 0 and the excess runs off the right. The outer max thus keeps the left and top
    // edges in view.
    const LONG dx = std::max(std::min(area.right - place.right, 0L), area.left - place.left);
    const LONG dy = std::max(std::min(area.bottom - place.bottom, 0L), area.top - place.top);
    ::OffsetRect(&place, dx, dy);
}

} // namespace

UniqueFont MakeFont(const TFont& font, UINT dpi) {
    // The minus sign makes the system match the character height, not the cell height. The caller
    // owns the font and must keep it while a window uses it.
    return UniqueFont(::CreateFontA(-ToPixels(font.CharHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE,
                                    FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH | FF_DONTCARE, font.Name.c_str()));
}

TWin32Peer::~TWin32Peer() {
    // Detached first: the control, half destroyed, hears nothing of its window's end.
    Detach();
}

// Both links to the peer, the property and the subclass or user data, are cut before the handle is
// given up. Calling this without a window does nothing, so it may follow a WM_NCDESTROY that has
// already released the handle.
void TWin32Peer::Detach() {
    if (!window_) {
        return;
    }
    ::RemovePropA(window_.get(), kPeerProperty);
    if (subclassed_) {
        ::RemoveWindowSubclass(window_.get(), SubclassProc, kSubclassId);
    } else {
        ::SetWindowLongPtrA(window_.get(), GWLP_USERDATA, 0);
    }
    // Messages sent while the window ends, WM_NCDESTROY among them, now reach only the system's
    // procedures.
    window_.reset();
}

void TWin32Peer::CreateWindowFor(const TWindowParams& params, TWindowPeer* parent,
                                 const TRect& bounds, const std::string& text) {
    // The cast is unchecked, so a parent has to be a TWin32Peer as well.
    auto* parentPeer = static_cast<TWin32Peer*>(parent);
    HWND parentWindow = parentPeer != nullptr ? parentPeer->Handle() : nullptr;
    const HINSTANCE instance = ::GetModuleHandleA(nullptr);
    const bool form = params.Kind == TWindowKind::Form;
    // A child is made at its form's density; a form learns its own once it exists.
    const UINT dpi = parentPeer != nullptr ? parentPeer->Dpi() : kDesignDpi;
    const RECT place = ToPixels(bounds, dpi, form);
    const int x = place.left;
    const int y = place.top;
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    // Only children take their visibility from the parameters. A form is created hidden and
    // appears through SetVisible.
    const DWORD child = WS_CHILD | (params.Visible ? WS_VISIBLE : 0);
    const DWORD tabStop = params.TabStop ? WS_TABSTOP : 0;
    HWND created = nullptr;
    switch (params.Kind) {
    case TWindowKind::Form:
        RegisterFormClass(params.ClassName, FormProc);
        // The form procedure takes the handle at WM_NCCREATE.
        created = ::CreateWindowExA(0, params.ClassName.c_str(), text.c_str(),
                                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width, height,
                                    nullptr, nullptr, instance, this);
        break;
    case TWindowKind::Label:
        // SS_NOPREFIX shows an ampersand as it is, where the control would otherwise underline the
        // next letter.
        created =
            ::CreateWindowExA(0, "Static", text.c_str(), child | SS_NOPREFIX | LabelStyle(params),
                              x, y, width, height, parentWindow, nullptr, instance, nullptr);
        break;
    case TWindowKind::Button:
        created = ::CreateWindowExA(0, "Button", text.c_str(), child | BS_PUSHBUTTON | tabStop, x,
                                    y, width, height, parentWindow, nullptr, instance, nullptr);
        break;
    case TWindowKind::Edit:
        // Clipping keeps the edit from painting over a button inside it.
        created = ::CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", text.c_str(),
                                    child | WS_CLIPCHILDREN | ES_AUTOHSCROLL | tabStop, x, y, width,
                                    height, parentWindow, nullptr, instance, nullptr);
        break;
    case TWindowKind::ProgressBar:
        created = ::CreateWindowExA(0, PROGRESS_CLASSA, "", child, x, y, width, height,
                                    parentWindow, nullptr, instance, nullptr);
        break;
    }
    if (created == nullptr) {
        // FormProc may already have stored the handle of a form whose creation then failed. The
        // system has destroyed that window, so the handle is let go and not destroyed again.
        window_.release();
        throw Exception("Cannot create a window.");
    }
    ::SetPropA(created, kPeerProperty, this);
    placeUnits_ = bounds;
    placePixels_ = place;
    if (!form) {
        // A built-in control's creation messages are over by now, so its control does not see
        // them; a form's control receives its own during CreateWindowExA.
        window_.reset(created);
        subclassed_ = ::SetWindowSubclass(created, SubclassProc, kSubclassId,
                                          reinterpret_cast<DWORD_PTR>(this)) != FALSE;
        return;
    }
    // The form was sized for kDesignDpi because its monitor was not yet known. On a monitor of one
    // and a half times that density, a width of 400 units has to become 600 pixels. The density is
    // stored first because SetBounds reads it through Dpi.
    dpi_ = WindowDpi(created);
    if (dpi_ != kDesignDpi) {
        SetBounds(bounds);
    }
}

bool TWin32Peer::TopLevel() const {
    return (::GetWindowLongPtrA(window_.get(), GWL_STYLE) & WS_CHILD) == 0;
}

// A form answers with its stored density, or asks the system while dpi_ is still 0 during
// creation. A child asks its form's peer, so all conversions within a form use the same value. The
// check against this keeps a peer from calling itself without end, and a root window without a
// peer is asked directly.
UINT TWin32Peer::Dpi() const {
    if (!window_) {
        return ScreenDpi();
    }
    if (TopLevel()) {
        return dpi_ != 0 ? dpi_ : WindowDpi(window_.get());
    }
    const HWND root = ::GetAncestor(window_.get(), GA_ROOT);
    const TWin32Peer* form = FromWindow(root);
    return form != nullptr && form != this ? form->Dpi() : WindowDpi(root);
}

// The system has moved the form to a monitor of another density: it takes the place the system
// suggests, and everything in it is scaled anew.
LRESULT TWin32Peer::DpiChanged(WPARAM wParam, LPARAM lParam) {
    // Stored before the move, because SetWindowPos sends WM_WINDOWPOSCHANGED, and Bounds then
    // converts the new size with this density.
    dpi_ = LOWORD(wParam);
    const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
    ::SetWindowPos(window_.get(), nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // Sent last, so that whatever is scaled in answer sees both the new density and the form's new
    // size.
    control_.Perform(CM_SCALECHANGED);
    return 0;
}

// Gives null for a window without the property, which is how callers recognise windows that have
// no peer.
TWin32Peer* TWin32Peer::FromWindow(HWND window) {
    return static_cast<TWin32Peer*>(::GetPropA(window, kPeerProperty));
}

LRESULT CALLBACK TWin32Peer::FormProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Some messages, such as WM_GETMINMAXINFO, arrive before this one; they find no peer and take
    // the default path below.
    if (msg == WM_NCCREATE) {
        auto* peer =
            static_cast<TWin32Peer*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
        // The handle is needed at once. Without it DefaultHandler would do nothing, the result of
        // WM_NCCREATE would stay 0, and the system would abandon the creation.
        peer->window_.reset(window);
    }
    auto* peer = reinterpret_cast<TWin32Peer*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    return peer != nullptr ? peer->Receive(msg, wParam, lParam)
                           : ::DefWindowProcA(window, msg, wParam, lParam);
}

LRESULT CALLBACK TWin32Peer::SubclassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR data) {
    auto* peer = reinterpret_cast<TWin32Peer*>(data);
    return peer != nullptr ? peer->Receive(msg, wParam, lParam)
                           : ::DefSubclassProc(window, msg, wParam, lParam);
}

// Wine's edit does not always keep its drawing off the windows inside it, and the folder
// field's button stands inside the edit:
//  - on gaining or losing the focus it redraws itself at once over its children, which are then
//    drawn again;
//  - a themed child button has its parent draw the background into the button's own device
//    context, and the edit leaves that context clipped to its text area.
LRESULT TWin32Peer::CallDefault(UINT msg, WPARAM wParam, LPARAM lParam) {
    std::optional<SavedDC> saved;
    // In these two messages wParam is a device context; in others it may be anything, so it is
    // cast only here. The saved state is held until the method returns, after the default drawing.
    if ((msg == WM_ERASEBKGND || msg == WM_PRINTCLIENT) && wParam != 0) {
        saved.emplace(reinterpret_cast<HDC>(wParam));
    }
    const LRESULT result = subclassed_ ? ::DefSubclassProc(window_.get(), msg, wParam, lParam)
                                       : ::DefWindowProcA(window_.get(), msg, wParam, lParam);
    // The handle is checked again because the default handling can run other code, and the window
    // may have gone meanwhile.
    if ((msg == WM_SETFOCUS || msg == WM_KILLFOCUS) && window_) {
        for (HWND child = ::GetWindow(window_.get(), GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            ::InvalidateRect(child, nullptr, TRUE);
        }
    }
    return result;
}

LRESULT TWin32Peer::Receive(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCDESTROY) {
        // The window goes without us (its parent went): forget it.
        const HWND window = window_.get();
        // Copied, like the handle, because the members no longer describe a live window once it is
        // released. CallDefault cannot be used below for the same reason: it reads window_.
        const bool subclassed = subclassed_;
        ::RemovePropA(window, kPeerProperty);
        if (subclassed) {
            ::RemoveWindowSubclass(window, SubclassProc, kSubclassId);
        } else {
            ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        }
        // Released and not reset, since the window is already being destroyed. A later Detach then
        // finds nothing to do.
        window_.release();
        return subclassed ? ::DefSubclassProc(window, msg, wParam, lParam)
                          : ::DefWindowProcA(window, msg, wParam, lParam);
    }
    // An exception must not pass through the system's calling frames, so it is caught here and the
    // message answers 0.
    try {
        // Menus and accelerators send WM_COMMAND with a zero lParam; a control sends its own
        // handle. If that handle has no peer, the message goes on to this window's control.
        if (msg == WM_COMMAND && lParam != 0) {
            if (TWin32Peer* child = FromWindow(reinterpret_cast<HWND>(lParam))) {
                TMessage reflected{CN_COMMAND, wParam, lParam, 0, false};
                child->control_.WndProc(reflected);
                return reflected.Result;
            }
        }
        // The control learns its new bounds first and then still receives the message, because the
        // default handling derives WM_SIZE and WM_MOVE from it.
        if (msg == WM_WINDOWPOSCHANGED) {
            control_.UpdateBoundsFromWindow(Bounds());
        }
        if (msg == WM_DPICHANGED && TopLevel()) {
            // Answered here, so the control's WndProc does not see WM_DPICHANGED itself, only
            // CM_SCALECHANGED.
            return DpiChanged(wParam, lParam);
        }
        TMessage message{msg, wParam, lParam, 0, true};
        control_.WndProc(message);
        return message.Result;
    } catch (...) {
        HandleCallbackException();
        return 0;
    }
}

void TWin32Peer::DefaultHandler(TMessage& message) {
    // Without a window the result keeps the value it came with.
    if (window_) {
        message.Result = CallDefault(message.Msg, message.WParam, message.LParam);
    }
}

void TWin32Peer::SetBounds(const TRect& bounds) {
    const bool topLevel = TopLevel();
    RECT place = ToPixels(bounds, Dpi(), topLevel);
    TRect units = bounds;
    if (topLevel) {
        KeepOnMonitor(place);
        // A form's position is in screen pixels in both forms of the bounds, so the corrected
        // corner is copied without conversion. The size stays as given, because KeepOnMonitor only
        // moves the rectangle.
        units.Left = place.left;
        units.Top = place.top;
    }
    // Noted first: the window reports its new place before SetWindowPos returns.
    placeUnits_ = units;
    placePixels_ = place;
    ::SetWindowPos(window_.get(), nullptr, place.left, place.top, place.right - place.left,
                   place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

TRect TWin32Peer::Bounds() const {
    RECT rect{};
    ::GetWindowRect(window_.get(), &rect);
    const bool topLevel = TopLevel();
    // A child's bounds are relative to its parent's client area, while GetWindowRect reports
    // screen coordinates. The rectangle is mapped as two points, its opposite corners.
    if (!topLevel) {
        ::MapWindowPoints(HWND_DESKTOP, ::GetParent(window_.get()), reinterpret_cast<POINT*>(&rect),
                          2);
    }
    // Only an exact match returns the stored units. Once the window has been moved or sized by
    // anyone else, its place is converted from pixels, rounding included.
    if (::EqualRect(&rect, &placePixels_)) {
        return placeUnits_;
    }
    return ToUnits(rect, Dpi(), topLevel);
}

TTextExtent TWin32Peer::ClientSize() const {
    RECT rect{};
    ::GetClientRect(window_.get(), &rect);
    const UINT dpi = Dpi();
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    return {ToUnits(rect.right, dpi), ToUnits(rect.bottom, dpi)};
}

void TWin32Peer::SetText(const std::string& text) {
    ::SetWindowTextA(window_.get(), text.c_str());
}

std::string TWin32Peer::Text() const {
    // One more than the length leaves room for the terminating null: "abc" gets 4 characters, 3
    // are reported as copied, and the string is cut to 3. The reported length may exceed the real
    // one, so the copied count decides.
    std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(window_.get())) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextA(window_.get(), text.data(), static_cast<int>(text.size()))));
    return text;
}

void TWin32Peer::SetFont(const TFont& font) {
    // WM_SETFONT does not hand over ownership, so the peer has to keep the font alive while the
    // window draws with it.
    UniqueFont made = MakeFont(font, Dpi());
    ::SendMessageA(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(made.get()), TRUE);
    font_ = std::move(made); // the old font goes only once the window no longer uses it
}

void TWin32Peer::SetStyle(const TWindowParams& params) {
    // For a form neither branch applies, and the style is written back unchanged.
    LONG_PTR style = ::GetWindowLongPtrA(window_.get(), GWL_STYLE);
    if (params.Kind == TWindowKind::Label) {
        // The label kinds are numbers within the mask, not separate bits. Without clearing the old
        // one, centre (1) combined with right (2) would give 3, the icon kind.
        style = (style & ~static_cast<LONG_PTR>(SS_TYPEMASK)) | LabelStyle(params);
    } else if (params.Kind != TWindowKind::Form) {
        style =
            params.TabStop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    }
    ::SetWindowLongPtrA(window_.get(), GWL_STYLE, style);
    ::InvalidateRect(window_.get(), nullptr, TRUE);
}

// Only the right margin is changed. It is held in pixels, so it has to be set again after the
// density changes.
void TWin32Peer::SetEditRightMargin(int units) {
    ::SendMessageA(window_.get(), EM_SETMARGINS, EC_RIGHTMARGIN,
                   MAKELPARAM(0, ToPixels(units, Dpi())));
}

void TWin32Peer::SetVisible(bool visible) {
    ::ShowWindow(window_.get(), visible ? SW_SHOW : SW_HIDE);
    if (visible) {
        ::UpdateWindow(window_.get());
    }
}

// The range goes first, because the control limits a position to the range it has at that moment.
void TWin32Peer::SetProgress(int min, int max, int position) {
    ::SendMessageA(window_.get(), PBM_SETRANGE32, static_cast<WPARAM>(min), max);
    ::SendMessageA(window_.get(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void TWin32Peer::SetFocus() {
    ::SetFocus(window_.get());
}

// Tab order among siblings follows their stacking order, so the bottom window comes last. The
// zeros are ignored because of the flags that keep place and size.
void TWin32Peer::MoveToEndOfTabOrder() {
    ::SetWindowPos(window_.get(), HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace Components::Win32
