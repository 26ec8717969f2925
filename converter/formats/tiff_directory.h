#pragma once
// The first directory of a TIF (classic or BigTIFF), or of the TIFF structure inside a JPEG's EXIF
// segment: the few fields the converter reads itself, where GDAL's library tells nothing or
// rounds.
#include "converter/formats/byte_reader.h"

#include <optional>
#include <vector>

namespace converter {

class TiffDirectory {
  public:
    // None when the header or the directory cannot be read, or the directory is empty or larger
    // than any a viewer reads.
    static std::optional<TiffDirectory> ReadFirst(const ReadAt& read);

    // The first value of a SHORT field; none when the tag is missing or of another type.
    std::optional<std::uint32_t> Short(std::uint32_t tag) const;
    // The first value of a RATIONAL field, as a number; none when the tag is missing, of another
    // type, out of the file or divides by zero.
    std::optional<double> Rational(std::uint32_t tag, const ReadAt& read) const;

  private:
    // The entry's place in entries_, or none.
    std::optional<std::size_t> Find(std::uint32_t tag, std::uint32_t type) const;

    bool bigEndian_ = false;
    bool bigTiff_ = false;
    std::vector<std::uint8_t> entries_;
};

} // namespace converter
