#pragma once
// Paths travel through the converter as UTF-8 text, as GDAL's library takes them on every
// platform. std::filesystem on Windows would read a narrow string in the ANSI code page instead,
// and lose every character outside it.
#include <filesystem>
#include <string>

namespace converter {

std::filesystem::path PathOf(const std::string& utf8);
std::string TextOf(const std::filesystem::path& path);

// Puts a finished file in the place of another in one step, replacing it if it exists. On
// failure, reason says why in the system's words, on one line.
bool MoveIntoPlace(const std::string& from, const std::string& to, std::string& reason);

} // namespace converter
