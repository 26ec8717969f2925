// tarv_convert SOURCE TARGET [options]: converts one image into a TIF that old readers take.
// Exit codes: 0 converted, 1 failed, 2 wrong arguments.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "helpers/crash_exit.h"
#include "helpers/wide_arguments.h"
#include "helpers/wide_text.h"
#endif

#include "converter/files/utf8_files.h"
#include "converter/program/arguments.h"
#include "converter/program/convert_image.h"

namespace {

#ifdef _WIN32

std::vector<std::string> ProgramArguments(int, char**) {
    const std::vector<std::wstring> wide = ZezirUra::WideArguments();
    std::vector<std::string> arguments;
    for (std::size_t i = 1; i < wide.size(); ++i) {
        arguments.push_back(ZezirUra::Utf8Text(wide[i]));
    }
    return arguments;
}

std::string ProgramFolder(char**) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return converter::TextOf(std::filesystem::path(path).parent_path());
}

// The console shows the UTF-8 lines as written, and its code page is given back at the end.
class Utf8Console {
  public:
    Utf8Console() : previous_(GetConsoleOutputCP()) {
        if (previous_ != 0) {
            SetConsoleOutputCP(CP_UTF8);
        }
    }
    ~Utf8Console() {
        if (previous_ != 0) {
            SetConsoleOutputCP(previous_);
        }
    }
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

  private:
    UINT previous_;
};

#else

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

std::string ProgramFolder(char** argv) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        return self.parent_path().string();
    }
    const std::filesystem::path given(argv[0] ? argv[0] : "");
    return given.has_parent_path() ? given.parent_path().string() : std::string();
}

struct Utf8Console {};

#endif

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // A failure is told in the console, never in a system dialog that waits for a click; a crash
    // ends the process at once, never waiting for a debugger.
    ZezirUra::EndProcessOnCrash("tarv_convert");
#endif
    [[maybe_unused]] const Utf8Console console;
    // Nothing may end this program but its exit code: a failure is one line and code 1.
    try {
        const std::vector<std::string> arguments = ProgramArguments(argc, argv);
        const converter::ParsedArguments parsed = converter::ParseArguments(arguments);
        if (!parsed.arguments) {
            std::cerr << "tarv_convert: " << parsed.error << "; " << converter::kUsage << std::endl;
            return converter::kWrongArguments;
        }
        return converter::ConvertImage(*parsed.arguments, ProgramFolder(argv), std::cout,
                                       std::cerr);
    } catch (...) {
        std::cerr << "tarv_convert: conversion failed: an unexpected error" << std::endl;
        return converter::kFailed;
    }
}
