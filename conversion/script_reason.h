#pragma once
// The reason a failed script gives for its image, as the window shows it. The program offers each
// script a file of its own making; the converter (or the script itself) leaves there the one line
// it prints when it fails. What comes back is whatever a script wrote, so it is cleaned before a
// user reads it: one line, no control characters, valid UTF-8, and not too long.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

// How much of a script's file is read: room for the converter's line with a path as long as
// Windows allows in any script, and the reason after it.
inline constexpr std::size_t kMostReasonBytesRead = 256 * 1024;

// The most characters of a reason the window shows; a longer one is cut, "..." marking the cut.
inline constexpr std::size_t kLongestReason = 300;

// The reason in what a script wrote: its first line that is not blank, without the converter's
// or the script's own name and the source path in front, which the window names already. Empty
// when there is none.
std::string CleanReason(std::string_view written);

// The pages of a document that the converter says it wrote, in its line "tarv_convert pages: W of
// N" beside the reason; that line is never the reason.
struct ScriptPages {
    std::size_t written = 0;
    std::size_t count = 0;
    bool operator==(const ScriptPages&) const = default;
};

// Nothing when the script left no such line (an image of one page, or a script of the user's own).
std::optional<ScriptPages> PagesOfScript(std::string_view written);

// Whether the converter said, in its line "tarv_convert stopped", that it ended a document because
// the program asked it to stop, rather than because the image failed.
bool StoppedInScript(std::string_view written);

// The reason a finished script's image gets: what it left when it failed, and nothing when it
// succeeded, whatever its file holds.
std::string ReasonOfScript(std::uint32_t exitCode, std::string_view written);

} // namespace conversion
