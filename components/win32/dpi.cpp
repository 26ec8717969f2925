#include "components/win32/dpi.h"

#include "components/win32/gdi_owners.h"

namespace Components::Win32 {

UINT ScreenDpi() {
    const ScreenDC dc;
    const int dpi = ::GetDeviceCaps(dc.get(), LOGPIXELSY);
    return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

UINT WindowDpi(HWND window) {
    // Looked up at run time: systems before Windows 10 have no per-window density.
    using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
    const FARPROC found = ::GetProcAddress(::GetModuleHandleA("user32.dll"), "GetDpiForWindow");
    if (found != nullptr && window != nullptr) {
        const auto getDpi =
            reinterpret_cast<GetDpiForWindowCall>(reinterpret_cast<void (*)()>(found));
        if (const UINT dpi = getDpi(window); dpi != 0) {
            return dpi;
        }
    }
    return ScreenDpi();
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
