#include "converter/formats/rik_check.h"

#include <charconv>
#include <cmath>
#include <string>

namespace converter {
namespace {

// The number after "<name>:" on a line of its own.
std::optional<double> Field(std::string_view message, std::string_view name) {
    const std::string key = std::string(name) + ":";
    std::size_t at = 0;
    while ((at = message.find(key, at)) != std::string_view::npos) {
        const bool lineStart = at == 0 || message[at - 1] == '\n' || message[at - 1] == ' ';
        at += key.size();
        if (!lineStart) {
            continue;
        }
        while (at < message.size() && message[at] == ' ') {
            ++at;
        }
        double value = 0;
        const auto [end, problem] =
            std::from_chars(message.data() + at, message.data() + message.size(), value);
        if (problem == std::errc{} && (end == message.data() + message.size() || *end == '\n')) {
            return value;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<RikBounds> ParseRikParameters(std::string_view message) {
    if (message.find("RIK file parameters") == std::string_view::npos) {
        return std::nullopt;
    }
    const auto south = Field(message, "south");
    const auto west = Field(message, "west");
    const auto north = Field(message, "north");
    const auto east = Field(message, "east");
    const auto metres = Field(message, "meters per pixel");
    if (!south || !west || !north || !east || !metres) {
        return std::nullopt;
    }
    return RikBounds{*south, *west, *north, *east, *metres};
}

bool RikRowsMissing(const RikBounds& bounds, int shownHeight) {
    if (!(bounds.metresPerPixel > 0) || !(bounds.north >= bounds.south)) {
        // A header that names no span is damaged as well.
        return true;
    }
    // Blocks are at least ten rows high, so a lost block row is never within the pixel or so by
    // which the bounds and the blocks of a whole file may differ.
    const double rows = (bounds.north - bounds.south) / bounds.metresPerPixel;
    return rows > shownHeight + 1.0;
}

} // namespace converter
