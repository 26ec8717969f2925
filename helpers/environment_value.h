#pragma once
// The value of one environment variable, empty where it is not set. On Windows it is read in
// UTF-16: the variables the program hands its scripts name files in the user's folder and events,
// whose names may hold any character.
#include <filesystem>

#ifdef _WIN32
#include <string>
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace ZezirUra {

// `name` is plain ASCII, as every variable the program and its scripts share.
inline std::filesystem::path EnvironmentValue(const char* name) {
#ifdef _WIN32
    const std::wstring wide_name(name, name + std::char_traits<char>::length(name));
    std::wstring value(::GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0), L'\0');
    const DWORD length = value.empty()
                             ? 0
                             : ::GetEnvironmentVariableW(wide_name.c_str(), value.data(),
                                                         static_cast<DWORD>(value.size()));
    // A variable changed between the two calls reads as not set rather than cut short.
    value.resize(length < value.size() ? length : 0);
    return std::filesystem::path(value);
#else
    const char* value = std::getenv(name);
    return std::filesystem::path(value != nullptr ? value : "");
#endif
}

} // namespace ZezirUra
