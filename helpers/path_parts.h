#pragma once
// The parts of a Windows path: its folder part runs up to and including the last backslash or
// drive colon, its file-name part is the rest, and the extension is the file-name part from its
// last dot on, dot included.
#include <string>
#include <string_view>

namespace ZezirUra {

std::string FolderPart(std::string_view path);
std::string FileNamePart(std::string_view path);
std::string ExtensionOf(std::string_view path);
// Replaces the extension of the file-name part, or appends one where there is none.
std::string ReplaceExtension(std::string_view path, std::string_view extension);
// Drops one trailing backslash, unless the path is that backslash alone: C:\maps\ gives
// C:\maps, C:\ gives C:. Every folder name loses its backslash here and nowhere else.
std::string TrimTrailingBackslash(std::string_view path);

} // namespace ZezirUra
