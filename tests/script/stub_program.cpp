// Test-only stand-in for a program the conversion script starts (a GDAL that answers success
// without doing its work, a timeout that must not run): it records each start in a file beside
// itself, "<program>.started", and when its last argument is a drive path it leaves an empty
// file there, as a program that claims to have written it. It always ends with exit code 0.
#include "tests/script/unix_path.h"

#include <windows.h>

#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

struct LocalFreeDeleter {
    void operator()(wchar_t** arguments) const { ::LocalFree(arguments); }
};

} // namespace

int main() {
    wchar_t self[MAX_PATH + 1] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH + 1);
    if (length > 0 && length <= MAX_PATH) {
        std::ofstream(std::filesystem::path(self) += L".started", std::ios::app) << "started\n";
    }
    int count = 0;
    const std::unique_ptr<wchar_t*[], LocalFreeDeleter> arguments(
        ::CommandLineToArgvW(::GetCommandLineW(), &count));
    if (arguments && count > 1 && ScriptTest::IsDrivePath(arguments[count - 1])) {
        std::ofstream(std::filesystem::path(arguments[count - 1])).flush();
    }
    return 0;
}
