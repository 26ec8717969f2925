/*
 * Sorts the library's messages by fixed pieces of their English text, then decides by meaning and
 * source format whether one fails the conversion. CollectMessage files each message by its
 * meaning, and GdalRowSource asks about Other before it fails a read.
 */
#include "converter/gdal/gdal_messages.h"

namespace converter {

MessageMeaning MeaningOf(std::string_view message) {
    const auto has = [message](std::string_view part) {
        return message.find(part) != std::string_view::npos;
    };
    // Matching is case-sensitive and the first hit wins: a text holding pieces of two meanings
    // gets the earlier one.
    if (has("No display font for") || has("Couldn't find a font for")) {
        return MessageMeaning::Harmless;
    }
    if (has("A password is needed") || has("Invalid password")) {
        return MessageMeaning::PasswordNeeded;
    }
    if (has("in flate stream")) {
        return MessageMeaning::PdfStreamDamaged;
    }
    if (has("RIK file parameters")) {
        return MessageMeaning::RikParameters;
    }
    if (has("Deflate compression failed on block") || has("LZW Decompress Failed")) {
        return MessageMeaning::RikBlockLost;
    }
    return MessageMeaning::Other;
}

} // namespace converter

namespace converter {

bool FailsTheConversion(SourceFormat format, MessageMeaning meaning) {
    switch (meaning) {
    case MessageMeaning::Harmless:
    case MessageMeaning::RikParameters:
        return false;
    case MessageMeaning::PasswordNeeded:
    case MessageMeaning::RikBlockLost:
    case MessageMeaning::PdfStreamDamaged:
        return true;
    case MessageMeaning::Other:
        return format != SourceFormat::Pdf;
    }
    // Reached only by a value outside the enum, which counts as a failure.
    return true;
}

} // namespace converter
