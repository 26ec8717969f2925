#include "components/win32/clipboard.h"

#include "helpers/unique_handle.h"

#include <cstring>

namespace Components::Win32 {
namespace {

void FreeGlobal(HGLOBAL memory) {
    ::GlobalFree(memory);
}
// Ours until the clipboard takes it.
using UniqueGlobal = ZezirUra::UniqueAny<HGLOBAL, FreeGlobal>;

// The clipboard, open for as long as the scope lasts.
class OpenClipboardScope {
  public:
    explicit OpenClipboardScope(HWND owner) {
        // Another program may hold it for a moment: a few short tries.
        for (int tries = 0; tries < 10 && !open_; ++tries) {
            open_ = ::OpenClipboard(owner) != 0;
            if (!open_) {
                ::Sleep(20);
            }
        }
    }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    ~OpenClipboardScope() {
        if (open_) {
            ::CloseClipboard();
        }
    }
    bool Open() const { return open_; }

  private:
    bool open_ = false;
};

} // namespace

bool PutOnClipboard(HWND owner, std::wstring_view text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory) {
        return false;
    }
    auto* target = static_cast<wchar_t*>(::GlobalLock(memory.Get()));
    if (target == nullptr) {
        return false;
    }
    std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
    target[text.size()] = L'\0';
    ::GlobalUnlock(memory.Get());

    const OpenClipboardScope clipboard(owner);
    if (!clipboard.Open() || !::EmptyClipboard() ||
        ::SetClipboardData(CF_UNICODETEXT, memory.Get()) == nullptr) {
        return false;
    }
    // The clipboard owns it now.
    memory.Release();
    return true;
}

} // namespace Components::Win32
