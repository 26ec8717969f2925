// tarv_convert SOURCE TARGET [options]: converts one image into a TIF that old readers take.
// Exit codes: 0 converted, 1 failed, 2 wrong arguments.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "converter/arguments.h"
#include "converter/convert_image.h"

namespace {

// The folder of this program, where the Windows build keeps its data beside it.
std::string ProgramFolder(const char* argument0) {
    std::error_code error;
#ifdef __linux__
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        return self.parent_path().string();
    }
#endif
    const std::filesystem::path given(argument0 ? argument0 : "");
    return given.has_parent_path() ? given.parent_path().string() : std::string();
}

} // namespace

int main(int argc, char** argv) {
    // Nothing may end this program but its exit code: a failure is one line and code 1.
    try {
        const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
        const converter::ParsedArguments parsed = converter::ParseArguments(arguments);
        if (!parsed.arguments) {
            std::cerr << "tarv_convert: " << parsed.error << "; " << converter::kUsage << std::endl;
            return converter::kWrongArguments;
        }
        return converter::ConvertImage(
            *parsed.arguments, ProgramFolder(argc > 0 ? argv[0] : nullptr), std::cout, std::cerr);
    } catch (...) {
        std::cerr << "tarv_convert: conversion failed: an unexpected error" << std::endl;
        return converter::kFailed;
    }
}
