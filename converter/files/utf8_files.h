#pragma once
// Paths travel through the converter as UTF-8 text, as GDAL's library takes them on every
// platform. std::filesystem on Windows would read a narrow string in the ANSI code page instead,
// and lose every character outside it.
#include <filesystem>
#include <string>

namespace converter {

std::filesystem::path PathOf(const std::string& utf8);
std::string TextOf(const std::filesystem::path& path);
// The folder a file's path names, "." for a bare file name.
std::string FolderOf(const std::string& path);

} // namespace converter
