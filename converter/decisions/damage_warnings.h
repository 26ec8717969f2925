#pragma once
// Which warnings of GDAL's TIF reader tell of damaged image data. libtiff's codecs report much of
// what they find wrong in a strip or tile only as a warning and hand on what they could decode (a
// grey band for a JPEG strip cut short, white lines for a broken fax strip), so a warning that
// says so is damage as much as a failed read. A warning about the way a file was written (an
// old-style JPEG, a progressive strip, an odd tag) is none: such data decodes whole.
#include <string_view>

namespace converter {

bool WarningMeansDamage(std::string_view message);

} // namespace converter
