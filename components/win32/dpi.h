#pragma once
// Pixel density: the layer's places, sizes and fonts are in units of 96 dots per inch, and a
// window shows them at its monitor's density.
#include <windows.h>

#include "components/backend.h"

namespace Components::Win32 {

inline constexpr UINT kDesignDpi = 96;

// The density the window is shown at; the screen's where the system cannot say per window.
UINT WindowDpi(HWND window);
UINT ScreenDpi();
// The density a window of ours is shown at: its form's, as the form last learnt it.
UINT FormDpi(HWND window);
// A form notes its density when it is made and whenever the system moves it to another one;
// the note goes with the form's window.
void NoteFormDpi(HWND form, UINT dpi);
void ForgetFormDpi(HWND form);

// Design units to pixels and back, rounded to the nearest.
int ToPixels(int units, UINT dpi);
int ToUnits(int pixels, UINT dpi);
// Pixels to the fewest design units that cover them.
int ToUnitsCovering(int pixels, UINT dpi);

// A child's place: its edges are scaled, so that neighbours that touch keep touching. A form's
// outer place on the screen stays in pixels and only its size is scaled.
RECT ToPixels(const TRect& units, UINT dpi, bool topLevel);
TRect ToUnits(const RECT& pixels, UINT dpi, bool topLevel);

} // namespace Components::Win32
