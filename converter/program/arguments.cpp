/*
 * Turns the words of the command line into a source, a target and the choices, or into one
 * sentence that says what is wrong. Words that begin with two dashes go to ReadChoice, which
 * writes straight into the choices being built; the others are gathered as paths and counted once
 * all words are read. The first bad option ends the parse, so its message is the one reported.
 * Options may stand before, between or after the paths, and one given twice keeps its last value.
 */
#include "converter/program/arguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace converter {
namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    // std::toupper is defined only for EOF and values that fit an unsigned char, so the lambda
    // takes each byte as unsigned: a plain char from a non-ASCII letter can be negative.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// The value of --name=value, when the argument is that option.
std::optional<std::string_view> OptionValue(std::string_view argument, std::string_view name) {
    // The 3 stands for the two dashes and the equals sign: in "--pages=FIRST" the name has 5
    // characters and the value starts at index 8. The size test comes first because it keeps the
    // index of the equals sign in range, and its strict > demands a value of at least one
    // character, so "--pages=" matches no option and ends as an unknown one.
    if (argument.size() > name.size() + 3 && argument.starts_with("--") &&
        argument.substr(2, name.size()) == name && argument[2 + name.size()] == '=') {
        return argument.substr(name.size() + 3);
    }
    return std::nullopt;
}

bool ReadChoice(std::string_view argument, Choices& choices, std::string& error) {
    if (const auto value = OptionValue(argument, "compression")) {
        const std::string upper = Upper(*value);
        if (upper == "PACKBITS") {
            choices.compression = Compression::PackBits;
        } else if (upper == "NONE") {
            choices.compression = Compression::None;
        } else if (upper == "LZW") {
            choices.compression = Compression::Lzw;
        } else {
            error = "the compression must be PACKBITS, NONE or LZW, not " + std::string(*value);
            return false;
        }
        return true;
    }
    if (const auto value = OptionValue(argument, "pdf-dpi")) {
        int dpi = 0;
        const auto [end, problem] =
            std::from_chars(value->data(), value->data() + value->size(), dpi);
        // from_chars stops without complaint at the first character that is no digit, so the end
        // is compared as well: "300dpi" parses as 300 but is refused. A number too large for an
        // int comes back as a problem.
        if (problem != std::errc{} || end != value->data() + value->size() || dpi < kLowestPdfDpi ||
            dpi > kHighestPdfDpi) {
            error = "the PDF resolution must be a whole number of dots per inch from " +
                    std::to_string(kLowestPdfDpi) + " to " + std::to_string(kHighestPdfDpi) +
                    ", not " + std::string(*value);
            return false;
        }
        choices.pdfDpi = dpi;
        return true;
    }
    if (const auto value = OptionValue(argument, "georeferencing")) {
        const std::string upper = Upper(*value);
        if (upper == "GEOTIFF") {
            choices.georeferencing = Georeferencing::GeoTiff;
        } else if (upper == "WORLDFILE") {
            choices.georeferencing = Georeferencing::WorldFile;
        } else {
            error = "the georeferencing must be GEOTIFF or WORLDFILE, not " + std::string(*value);
            return false;
        }
        return true;
    }
    if (const auto value = OptionValue(argument, "pages")) {
        const std::string upper = Upper(*value);
        if (upper == "EVERY") {
            choices.pages = Pages::Every;
        } else if (upper == "FIRST") {
            choices.pages = Pages::First;
        } else {
            error = "the pages must be EVERY or FIRST, not " + std::string(*value);
            return false;
        }
        return true;
    }
    error = "unknown option " + std::string(argument);
    return false;
}

} // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& arguments) {
    ParsedArguments parsed;
    Arguments result;
    std::vector<std::string> paths;
    for (const std::string& argument : arguments) {
        // A file name may begin with dashes too, but never with "--name=" of a choice here: the
        // script hands both paths as full paths.
        if (argument.starts_with("--")) {
            if (!ReadChoice(argument, result.choices, parsed.error)) {
                return parsed;
            }
        } else {
            paths.push_back(argument);
        }
    }
    // An empty path counts as a missing one.
    if (paths.size() != 2 || paths[0].empty() || paths[1].empty()) {
        parsed.error = "a source and a target are needed";
        return parsed;
    }
    result.source = paths[0];
    result.target = paths[1];
    // Set only here, after every check, so a caller can take a filled optional as success.
    parsed.arguments = std::move(result);
    return parsed;
}

} // namespace converter
