#pragma once
// Where the converted file of each source goes.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace conversion {

inline constexpr std::string_view kOutputFolderName = "tarv_converted";
inline constexpr std::string_view kTargetExtension = ".tif";

// Windows takes paths of at most 259 characters (UTF-16 units), and a folder it makes must leave
// room for a short file name in it; so the folder to convert may be 232 long at most.
inline constexpr std::size_t kLongestPath = 259;
inline constexpr std::size_t kLongestOutputFolder = 247;
inline constexpr std::size_t kLongestConvertibleFolder =
    kLongestOutputFolder - 1 - kOutputFolderName.size();

// The file in the output folder that a run holds open while it converts the folder, which tells
// other copies of the program that it does; short enough for the longest output folder.
inline constexpr std::string_view kClaimFileName = "tarv.lock";
static_assert(kLongestOutputFolder + 1 + kClaimFileName.size() <= kLongestPath);

// The length of a folder as Windows counts it in the paths made from it: a trailing backslash
// adds nothing to them, since Windows reads a doubled backslash as one.
std::size_t FolderLength(std::string_view folder);

// The target of a source: the source's folder part, "tarv_converted", a backslash, and the
// source's file name with its extension replaced by ".tif".
std::string TargetFor(std::string_view source);

// Hands out the targets of one run. Sources with the same stem (a.png and a.pdf) would share a
// target and overwrite each other's result, so a repeated target is replaced by the source's
// whole name followed by ".tif" (a.pdf.tif), then by a numbered name if even that is taken.
// Targets compare without regard to letter case, as the file system does.
class TargetNamer {
  public:
    std::string Next(std::string_view source);

  private:
    bool Claim(const std::string& target);
    std::set<std::string> given_;
};

} // namespace conversion
