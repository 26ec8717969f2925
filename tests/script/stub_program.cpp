// Test-only stand-in for a program the conversion script starts (a GDAL that answers success
// without doing its work, a timeout that must not run): it records each start in a file beside
// itself, "<program>.started", and when its last argument is a drive path it leaves an empty
// file there, as a program that claims to have written it. It always ends with exit code 0.
#include "helpers/wide_arguments.h"
#include "tests/script/unix_path.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main() {
    wchar_t self[MAX_PATH + 1] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH + 1);
    if (length > 0 && length <= MAX_PATH) {
        std::ofstream(std::filesystem::path(self) += L".started", std::ios::app) << "started\n";
    }
    const std::vector<std::wstring> arguments = ZezirUra::WideArguments();
    if (arguments.size() > 1 && ScriptTest::IsDrivePath(arguments.back())) {
        std::ofstream(std::filesystem::path(arguments.back())).flush();
    }
    return 0;
}
