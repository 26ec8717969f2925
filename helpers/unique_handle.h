#pragma once
// The one move-only owner of every handle: kernel handles, find handles, windows, fonts, shell
// and COM objects. A template over the handle's type and the function that closes it.
#include <cstdint>
#include <utility>

namespace ZezirUra {

// Invalid is the handle's value for none, given as a number: a pointer made from -1 (as
// INVALID_HANDLE_VALUE is) cannot be a template argument. A null handle is none as well.
template <typename Handle, auto Close, std::intptr_t Invalid = 0> class UniqueAny {
  public:
    UniqueAny() = default;
    explicit UniqueAny(Handle handle) : handle_(handle) {}
    UniqueAny(UniqueAny&& other) noexcept : handle_(other.Release()) {}
    UniqueAny& operator=(UniqueAny&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    UniqueAny(const UniqueAny&) = delete;
    UniqueAny& operator=(const UniqueAny&) = delete;
    ~UniqueAny() { Reset(); }

    static Handle None() { return reinterpret_cast<Handle>(Invalid); }

    Handle Get() const { return handle_; }
    Handle operator->() const { return handle_; }
    explicit operator bool() const { return handle_ != None() && handle_ != Handle{}; }
    // Forgets the handle without closing it (its object is gone already, or has a new owner).
    Handle Release() { return std::exchange(handle_, None()); }
    void Reset(Handle handle = None()) {
        if (*this) {
            Close(handle_);
        }
        handle_ = handle;
    }

  private:
    Handle handle_ = None();
};

} // namespace ZezirUra

#ifdef _WIN32
#include <windows.h>

namespace ZezirUra {

inline void CloseKernelHandle(HANDLE handle) {
    ::CloseHandle(handle);
}
inline void CloseFindHandle(HANDLE handle) {
    ::FindClose(handle);
}

// A process, thread, file or snapshot handle.
using UniqueHandle = UniqueAny<HANDLE, CloseKernelHandle>;
// An opened file; CreateFile fails with INVALID_HANDLE_VALUE.
using UniqueFileHandle = UniqueAny<HANDLE, CloseKernelHandle, -1>;
// A FindFirstFile search; it fails with INVALID_HANDLE_VALUE.
using UniqueFindHandle = UniqueAny<HANDLE, CloseFindHandle, -1>;

} // namespace ZezirUra
#endif
