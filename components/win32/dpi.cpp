#include "components/win32/dpi.h"

#include "components/win32/owners.h"

namespace Components::Win32 {

namespace {
constexpr const wchar_t* kFormDpiProperty = L"Components.Dpi";
} // namespace

UINT ScreenDpi() {
    const UniqueScreenDC dc(::GetDC(nullptr));
    const int dpi = ::GetDeviceCaps(dc.Get(), LOGPIXELSY);
    return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

UINT WindowDpi(HWND window) {
    // Looked up at run time: systems before Windows 10 have no per-window density.
    using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
    const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    if (found != nullptr && window != nullptr) {
        const auto getDpi =
            reinterpret_cast<GetDpiForWindowCall>(reinterpret_cast<void (*)()>(found));
        if (const UINT dpi = getDpi(window); dpi != 0) {
            return dpi;
        }
    }
    return ScreenDpi();
}

UINT FormDpi(HWND window) {
    const HWND form = ::GetAncestor(window, GA_ROOT);
    const auto noted = reinterpret_cast<UINT_PTR>(::GetPropW(form, kFormDpiProperty));
    return noted != 0 ? static_cast<UINT>(noted) : WindowDpi(form);
}

void NoteFormDpi(HWND form, UINT dpi) {
    ::SetPropW(form, kFormDpiProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(dpi)));
}

void ForgetFormDpi(HWND form) {
    ::RemovePropW(form, kFormDpiProperty);
}

int ToPixels(int units, UINT dpi) {
    return ::MulDiv(units, static_cast<int>(dpi), kDesignDpi);
}

int ToUnits(int pixels, UINT dpi) {
    return ::MulDiv(pixels, kDesignDpi, static_cast<int>(dpi));
}

int ToUnitsCovering(int pixels, UINT dpi) {
    const long long scaled = static_cast<long long>(pixels) * kDesignDpi;
    return static_cast<int>((scaled + dpi - 1) / dpi);
}

RECT ToPixels(const TRect& units, UINT dpi, bool topLevel) {
    if (topLevel) {
        return {units.Left, units.Top, units.Left + ToPixels(units.Width, dpi),
                units.Top + ToPixels(units.Height, dpi)};
    }
    return {ToPixels(units.Left, dpi), ToPixels(units.Top, dpi),
            ToPixels(units.Left + units.Width, dpi), ToPixels(units.Top + units.Height, dpi)};
}

TRect ToUnits(const RECT& pixels, UINT dpi, bool topLevel) {
    if (topLevel) {
        return {pixels.left, pixels.top, ToUnits(pixels.right - pixels.left, dpi),
                ToUnits(pixels.bottom - pixels.top, dpi)};
    }
    const int left = ToUnits(pixels.left, dpi);
    const int top = ToUnits(pixels.top, dpi);
    return {left, top, ToUnits(pixels.right, dpi) - left, ToUnits(pixels.bottom, dpi) - top};
}

} // namespace Components::Win32
