#pragma once
// Move-only owner of a kernel handle (process, thread, find handle or file).
#include <utility>
#include <windows.h>

namespace ZezirUra {

// Traits give the handle's empty value and how to close it.
template <typename Traits> class BasicUniqueHandle {
  public:
    BasicUniqueHandle() = default;
    explicit BasicUniqueHandle(HANDLE handle) : handle_(handle) {}
    BasicUniqueHandle(BasicUniqueHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, Traits::Empty())) {}
    BasicUniqueHandle& operator=(BasicUniqueHandle&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.handle_, Traits::Empty()));
        }
        return *this;
    }
    BasicUniqueHandle(const BasicUniqueHandle&) = delete;
    BasicUniqueHandle& operator=(const BasicUniqueHandle&) = delete;
    ~BasicUniqueHandle() { Reset(Traits::Empty()); }

    HANDLE Get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::Empty() && handle_ != nullptr; }
    void Reset(HANDLE handle) {
        if (*this) {
            Traits::Close(handle_);
        }
        handle_ = handle;
    }

  private:
    HANDLE handle_ = Traits::Empty();
};

struct KernelHandleTraits {
    static HANDLE Empty() { return nullptr; }
    static void Close(HANDLE handle) { ::CloseHandle(handle); }
};
struct FindHandleTraits {
    static HANDLE Empty() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { ::FindClose(handle); }
};

using UniqueHandle = BasicUniqueHandle<KernelHandleTraits>;
using UniqueFindHandle = BasicUniqueHandle<FindHandleTraits>;

} // namespace ZezirUra
