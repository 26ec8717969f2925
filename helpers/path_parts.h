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
// A path that names its drive and root (C:\maps) or a network share (\\server\maps): it
// means the same whatever the current directory and drive. Windows takes a forward slash for a
// backslash here, so C:/maps and //server/maps are full paths too.
bool IsFullPath(std::string_view path);
// The path with each forward slash made a backslash, as Windows reads it and as the script and
// the user should see it.
std::string WithBackslashes(std::string_view path);
// The path as a user reads it: each run of backslashes becomes one, except the two that open a
// network path.
std::string WithoutDoubledBackslashes(std::string_view path);

} // namespace ZezirUra
