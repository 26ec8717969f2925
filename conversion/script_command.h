#pragma once
// How the conversion script is found and how its command line is built.
//
// cmd.exe, which runs every batch script, expands %NAME% even inside double quotes, so a file name
// could otherwise run a command of its own. The script is therefore named by a full path (never
// looked up in the current directory), started through the system's own cmd.exe with AutoRun
// commands and delayed expansion off, and a path that can't be handed over safely is refused.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

inline constexpr std::string_view kScriptName = "image_to_tif.bat";

// The script we ship exits with 3 when the folder "engine" with its converter is missing.
inline constexpr std::uint32_t kEngineMissingExitCode = 3;

// cmd.exe runs no command line of 8191 characters or more.
inline constexpr std::size_t kLongestCommandLine = 8190;

// The first character that cmd.exe would not pass on as it is: a percent sign, a double quote or
// a control character. Everything else (spaces, & ^ ! ( ) , ; = ' and non-Latin letters) arrives
// exactly inside the quotes.
std::optional<char> UnsafeBatchCharacter(std::string_view path);

// "<cmd>" /d /e:ON /v:OFF /c ""<script>" "<source>" "<target>""
std::string ScriptCommandLine(std::string_view commandInterpreter, std::string_view script,
                              std::string_view source, std::string_view target);

// Where the script may lie, in the order to look: the program's folder, then each absolute folder
// of PATH. Relative PATH entries (".", or empty) would mean the current directory and are skipped.
std::vector<std::string> ScriptCandidates(std::string_view programFolder,
                                          std::string_view pathVariable);

} // namespace conversion
