#include "tests/script/unix_path.h"

#include <windows.h>

#include <cwctype>
#include <memory>

namespace ScriptTest {

namespace {

// Wine's own export; it answers with a buffer from the process heap.
using UnixFileNameFunction = char* (*)(const wchar_t*);

struct ProcessHeapFree {
    void operator()(char* buffer) const { ::HeapFree(::GetProcessHeap(), 0, buffer); }
};

std::wstring FromUtf8(const std::string& text) {
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          length);
    return wide;
}

} // namespace

bool IsDrivePath(const std::wstring& argument) {
    return argument.size() >= 3 && std::iswalpha(argument[0]) && argument[1] == L':' &&
           (argument[2] == L'\\' || argument[2] == L'/');
}

std::optional<std::wstring> ToUnixPath(const std::wstring& windowsPath) {
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    const auto convert = reinterpret_cast<UnixFileNameFunction>(
        reinterpret_cast<void*>(::GetProcAddress(kernel, "wine_get_unix_file_name")));
    if (convert == nullptr) {
        return std::nullopt;
    }
    const std::unique_ptr<char, ProcessHeapFree> unixPath(convert(windowsPath.c_str()));
    if (!unixPath) {
        return std::nullopt;
    }
    // The tests run Wine under a UTF-8 locale, so Unix paths are UTF-8.
    return FromUtf8(unixPath.get());
}

} // namespace ScriptTest
