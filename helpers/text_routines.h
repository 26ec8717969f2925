#pragma once
// Text routines of the ZezirUra module. A space here is only the character 32: tabs and other
// white space are ordinary characters, so a folder name may keep them.
#include <string>
#include <string_view>

namespace ZezirUra {

// Upper-cases a to z only; bytes of UTF-8 sequences and accented letters stay as they are.
std::string UpperText(std::string_view text);
char UpperChar(char c);
std::string TrimLeftSpaces(std::string_view text);
std::string TrimRightSpaces(std::string_view text);
std::string TrimSpaces(std::string_view text);
bool IsBlankText(std::string_view text);
// Trims spaces, then drops one trailing backslash unless the text is that backslash alone.
std::string TrimFolderName(std::string_view text);
// Trims spaces and tabs alike: a folder text copied from a table or a document brings tabs.
std::string TrimSpacesAndTabs(std::string_view text);
// How many UTF-16 units the UTF-8 text takes, which is what Windows counts against its limits.
std::size_t Utf16Length(std::string_view text);

} // namespace ZezirUra
