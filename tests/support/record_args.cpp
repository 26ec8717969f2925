// Test tool: appends the arguments it was started with to a log, as UTF-8, one per line, each
// call closed by a line "--". Usage: record_args.exe <log> <arguments...>. It parses its own
// command line, so what it records is exactly what the caller passed.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), size, nullptr, nullptr);
    converted.resize(converted.size() - 1);
    return converted;
}

} // namespace

int main() {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr || count < 2) {
        return 64;
    }
    std::string record;
    for (int i = 2; i < count; ++i) {
        record += Utf8(arguments[i]) + "\n";
    }
    record += "--\n";
    FILE* log = ::_wfopen(arguments[1], L"ab");
    ::LocalFree(arguments);
    if (log == nullptr) {
        return 65;
    }
    std::fwrite(record.data(), 1, record.size(), log);
    std::fclose(log);
    return 0;
}
