#pragma once
// Which images of a TIF are pages: a file may also hold reduced-resolution copies of a page
// (thumbnails, previews, pyramids) and transparency masks, which are no pages of their own.
#include <cstdint>
#include <optional>

namespace converter {

// The two fields that tell an image's kind: NewSubfileType (254), bits, and the older
// SubfileType (255), a number.
struct TiffImageKind {
    std::optional<std::uint32_t> newSubfileType;
    std::optional<std::uint32_t> subfileType;
};

bool IsTiffPage(const TiffImageKind& kind);

} // namespace converter
