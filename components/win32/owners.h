#pragma once
// The window-side handles the backend owns, all through the one owner template, and the scopes
// that put a device context or COM back as they found it.
#include <windows.h>

#include "helpers/unique_handle.h"

#include <shellapi.h>
#include <shlobj.h>

namespace Components::Win32 {

inline void DeleteFont(HFONT font) {
    ::DeleteObject(font);
}
inline void FreeIdList(PIDLIST_ABSOLUTE list) {
    ::CoTaskMemFree(list);
}
inline void ReleaseScreenDC(HDC dc) {
    ::ReleaseDC(nullptr, dc);
}
// The receiver of a drop frees its handle, whatever it does with the drop.
inline void FinishDrop(HDROP drop) {
    ::DragFinish(drop);
}
template <typename Interface> void ReleaseInterface(Interface* object) {
    object->Release();
}

using UniqueFont = ZezirUra::UniqueAny<HFONT, DeleteFont>;
using UniqueIdList = ZezirUra::UniqueAny<PIDLIST_ABSOLUTE, FreeIdList>;
// The screen's device context, for measuring text: UniqueScreenDC(::GetDC(nullptr)).
using UniqueScreenDC = ZezirUra::UniqueAny<HDC, ReleaseScreenDC>;
// The drop that WM_DROPFILES brings.
using UniqueDrop = ZezirUra::UniqueAny<HDROP, FinishDrop>;
template <typename Interface>
using UniqueComPtr = ZezirUra::UniqueAny<Interface*, ReleaseInterface<Interface>>;

// Selects an object into a device context and puts the old one back.
class SelectedObject {
  public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(::SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() { ::SelectObject(dc_, old_); }

  private:
    HDC dc_;
    HGDIOBJ old_;
};

// Keeps a device context's state (clipping above all) as it was, whatever is drawn into it.
class SavedDC {
  public:
    explicit SavedDC(HDC dc) : dc_(dc), saved_(::SaveDC(dc)) {}
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;
    ~SavedDC() {
        if (saved_ != 0) {
            ::RestoreDC(dc_, saved_);
        }
    }

  private:
    HDC dc_;
    int saved_;
};

// COM for the calling thread, for as long as the scope lasts.
class ComScope {
  public:
    ComScope() : initialized_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (initialized_) {
            ::CoUninitialize();
        }
    }

  private:
    bool initialized_;
};

} // namespace Components::Win32
