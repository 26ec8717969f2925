#include "converter/decisions/damage_warnings.h"

namespace converter {
namespace {

// libtiff's JPEG codecs hand on libjpeg's own warnings under these names ("JPEGLib:Premature end
// of JPEG file"), as GDAL's reader prefixes each with its module. libjpeg warns of corrupt or
// missing data, or of a stream it has to guess at; a JPEG file that draws any of its warnings is
// refused as damaged too.
constexpr std::string_view kLibjpegModules[] = {"JPEGLib:", "LibJpeg:"};

// What the other codecs say of data that does not decode as its strip or tile claims.
constexpr std::string_view kDamagePhrases[] = {
    // CCITT fax: a row ends early, runs past its width, or the data ends amid a row.
    "Premature EOL at line",
    "Premature EOF at line",
    "Line length mismatch at line",
    // PackBits: the data ends amid a run, or a run passes the end of the strip.
    "Terminating PackBitsDecode due to lack of data",
    "to avoid buffer overrun",
    // LZW: the codes end before the strip does.
    "not terminated with EOI code",
    // PixarLog: rows that do not fill the strip.
    "data truncated",
};

} // namespace

bool WarningMeansDamage(std::string_view message) {
    for (const std::string_view module : kLibjpegModules) {
        if (message.starts_with(module)) {
            return true;
        }
    }
    for (const std::string_view phrase : kDamagePhrases) {
        if (message.find(phrase) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

} // namespace converter
