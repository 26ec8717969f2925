#pragma once
// The directories of a TIF (classic or BigTIFF), or of the TIFF structure inside a JPEG's EXIF
// segment: the few fields the converter reads itself, where GDAL's library tells nothing or
// rounds, and which of a TIF's images are pages.
#include "converter/formats/byte_reader.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace converter {

class TiffDirectory {
  public:
    // None when the header or the directory cannot be read, or the directory is empty or larger
    // than any a viewer reads.
    static std::optional<TiffDirectory> ReadFirst(const ReadAt& read);
    // Hands each directory of the file's chain to `visit` in order, at most `most` of them, until
    // `visit` says false: the chain ends early at one that cannot be read or that an earlier one
    // already pointed to.
    static void VisitChain(const ReadAt& read, std::size_t most,
                           const std::function<bool(const TiffDirectory&)>& visit);
    // The directory at `index` (from 0) of the chain.
    static std::optional<TiffDirectory> ReadIndex(const ReadAt& read, std::size_t index);

    // The first value of a SHORT or LONG field; none when the tag is missing or of another type.
    std::optional<std::uint32_t> Number(std::uint32_t tag) const;
    // An ASCII field up to its first NUL; none when the tag is missing, of another type or out of
    // the file.
    std::optional<std::string> Ascii(std::uint32_t tag, const ReadAt& read) const;

    // The first value of a SHORT field; none when the tag is missing or of another type.
    std::optional<std::uint32_t> Short(std::uint32_t tag) const;
    // The first value of a RATIONAL field, as a number; none when the tag is missing, of another
    // type, out of the file or divides by zero.
    std::optional<double> Rational(std::uint32_t tag, const ReadAt& read) const;

    // Hands each value of a SHORT, LONG or LONG8 field to `visit` in order, reading the file a
    // piece at a time; returns the field's count, or none when the tag is missing, of another
    // type, or its values run out of the file (`visit` may have seen some of them then).
    std::optional<std::uint64_t>
    VisitNumbers(std::uint32_t tag, const ReadAt& read,
                 const std::function<void(std::uint64_t)>& visit) const;

  private:
    // The directory at `at`, and where the next one lies (0 for none).
    static std::optional<TiffDirectory> ReadAtOffset(const ReadAt& read, std::uint64_t at,
                                                     bool bigEndian, bool bigTiff,
                                                     std::uint64_t& next);
    // The entry's place in entries_, or none.
    std::optional<std::size_t> Find(std::uint32_t tag, std::uint32_t type) const;
    // The count of values of the entry at `at`.
    std::uint64_t CountAt(std::size_t at) const;
    // Where the entry's value field lies in entries_; values that do not fit it lie where the
    // field points (WordAt).
    std::size_t ValueAt(std::size_t at) const;
    // The file's word (4 bytes, 8 in a BigTIFF) at `at` in entries_.
    std::uint64_t WordAt(std::size_t at) const;

    bool bigEndian_ = false;
    bool bigTiff_ = false;
    std::vector<std::uint8_t> entries_;
};

} // namespace converter
