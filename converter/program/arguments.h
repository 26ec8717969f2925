#pragma once
// The converter's command line: the source, the target, and the choices that the conversion
// script names in its first lines.
#include "converter/decisions/choices.h"

#include <optional>
#include <string>
#include <vector>

namespace converter {

struct Arguments {
    std::string source;
    std::string target;
    Choices choices;
};

// Either the arguments or why they are wrong, in words.
struct ParsedArguments {
    std::optional<Arguments> arguments;
    std::string error;
};

inline constexpr int kLowestPdfDpi = 10;
inline constexpr int kHighestPdfDpi = 2400;

// Reads SOURCE TARGET [--compression=PACKBITS|NONE|LZW] [--pdf-dpi=N]
// [--georeferencing=GEOTIFF|WORLDFILE] [--pages=EVERY|FIRST], the program's name left out. Values
// take any letter case, as the script's choices did.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments);

inline constexpr const char* kUsage =
    "usage: tarv_convert SOURCE TARGET [--compression=PACKBITS|NONE|LZW] [--pdf-dpi=N] "
    "[--georeferencing=GEOTIFF|WORLDFILE] [--pages=EVERY|FIRST]";

} // namespace converter
