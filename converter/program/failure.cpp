#include "converter/program/failure.h"

namespace converter {
namespace {

// GDAL's messages may span lines; the user gets one.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// GDAL names the file by the whole path it was given, which the line names already at its start:
// its name alone is enough there (and the window, which names each image, shows no path twice).
std::string WithFileName(std::string detail, const std::string& source) {
    const std::size_t slash = source.find_last_of("\\/");
    if (slash == std::string::npos) {
        return detail;
    }
    const std::string name = source.substr(slash + 1);
    for (std::size_t at = detail.find(source); at != std::string::npos;
         at = detail.find(source, at + name.size())) {
        detail.replace(at, source.size(), name);
    }
    return detail;
}

} // namespace

std::string FailureLine(const std::string& source, const ConversionFailure& failure) {
    std::string line = "tarv_convert: \"" + OneLine(source) + "\" not converted: " + failure.reason;
    if (!failure.detail.empty()) {
        line += " (GDAL: " + OneLine(WithFileName(failure.detail, source)) + ")";
    }
    return line;
}

} // namespace converter
