#pragma once
// What a message of GDAL's library means for the conversion. The converter prints none of them
// as they come: a failure is told in one line of its own, with GDAL's words as the detail.
#include "converter/decisions/source_description.h"

#include <string_view>

namespace converter {

enum class MessageMeaning {
    // Changes nothing the user sees (a font of the PDF drawn with a substitute).
    Harmless,
    // The PDF is protected by a password.
    PasswordNeeded,
    // A block of a RIK could not be decompressed: the file is cut or damaged.
    RikBlockLost,
    // The RIK driver's account of the header, with the map's bounds.
    RikParameters,
    // A compressed stream of a PDF (a page's content, an image on it) is broken or cut short:
    // Poppler draws what it could decode, which leaves the page incomplete.
    PdfStreamDamaged,
    // Anything else: a failure among these is the detail of the failure.
    Other,
};

MessageMeaning MeaningOf(std::string_view message);

// Whether a failure that GDAL reports while it reads a source makes the source damaged, even
// when the read itself gives no failure (a libjpeg warning about corrupt data, say). Poppler
// reports flaws of a PDF that it draws over all the same (a viewer shows that page too).
bool FailsTheConversion(SourceFormat format, MessageMeaning meaning);

} // namespace converter
