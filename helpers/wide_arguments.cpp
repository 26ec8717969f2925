#include "helpers/wide_arguments.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <stdexcept>

namespace ZezirUra {
namespace {

struct LocalFreeDeleter {
    void operator()(wchar_t** words) const { ::LocalFree(words); }
};

} // namespace

std::vector<std::wstring> WideArguments() {
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalFreeDeleter> words(
        ::CommandLineToArgvW(::GetCommandLineW(), &count));
    if (!words) {
        throw std::runtime_error("the command line cannot be read");
    }
    return std::vector<std::wstring>(words.get(), words.get() + count);
}

} // namespace ZezirUra
