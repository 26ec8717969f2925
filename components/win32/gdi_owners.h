#pragma once
// Move-only owners of the window, font, device context, shell and COM objects the backend uses.
#include <windows.h>

#include <shlobj.h>
#include <utility>

namespace Components::Win32 {

template <typename Handle, typename Close> class UniqueOwner {
  public:
    UniqueOwner() = default;
    explicit UniqueOwner(Handle handle) : handle_(handle) {}
    UniqueOwner(UniqueOwner&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueOwner& operator=(UniqueOwner&& other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.handle_, nullptr));
        }
        return *this;
    }
    UniqueOwner(const UniqueOwner&) = delete;
    UniqueOwner& operator=(const UniqueOwner&) = delete;
    ~UniqueOwner() { reset(); }

    Handle get() const { return handle_; }
    Handle operator->() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Forgets the handle without closing it (its object is already gone).
    Handle release() { return std::exchange(handle_, nullptr); }
    void reset(Handle handle = nullptr) {
        if (handle_ != nullptr) {
            Close{}(handle_);
        }
        handle_ = handle;
    }

  private:
    Handle handle_ = nullptr;
};

struct DestroyWindowCall {
    void operator()(HWND window) const { ::DestroyWindow(window); }
};
struct DeleteFontCall {
    void operator()(HFONT font) const { ::DeleteObject(font); }
};
struct FreeIdListCall {
    void operator()(PIDLIST_ABSOLUTE list) const { ::CoTaskMemFree(list); }
};

struct ReleaseCall {
    void operator()(IUnknown* object) const { object->Release(); }
};

using UniqueWindow = UniqueOwner<HWND, DestroyWindowCall>;
using UniqueFont = UniqueOwner<HFONT, DeleteFontCall>;
using UniqueIdList = UniqueOwner<PIDLIST_ABSOLUTE, FreeIdListCall>;
template <typename Interface> using UniqueComPtr = UniqueOwner<Interface*, ReleaseCall>;

// The screen's device context, for measuring text.
class ScreenDC {
  public:
    ScreenDC() : dc_(::GetDC(nullptr)) {}
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    ~ScreenDC() {
        if (dc_ != nullptr) {
            ::ReleaseDC(nullptr, dc_);
        }
    }
    HDC get() const { return dc_; }

  private:
    HDC dc_;
};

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
