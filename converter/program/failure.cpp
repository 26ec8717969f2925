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

} // namespace

std::string FailureLine(const std::string& source, const ConversionFailure& failure) {
    std::string line = "tarv_convert: \"" + OneLine(source) + "\" not converted: " + failure.reason;
    if (!failure.detail.empty()) {
        line += " (GDAL: " + OneLine(failure.detail) + ")";
    }
    return line;
}

} // namespace converter
