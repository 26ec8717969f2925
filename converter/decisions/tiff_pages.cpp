#include "converter/decisions/tiff_pages.h"

namespace converter {
namespace {

// NewSubfileType's bits: a reduced-resolution copy of another image; a transparency mask. Its
// bit 1 (one page of many) marks a page.
constexpr std::uint32_t kReducedImage = 1;
constexpr std::uint32_t kMask = 4;
// SubfileType: 1 a full-resolution image, 2 a reduced-resolution one, 3 one page of many.
constexpr std::uint32_t kReducedSubfile = 2;

} // namespace

bool IsTiffPage(const TiffImageKind& kind) {
    // The newer field, where a file has both: the older one is kept only for old readers.
    if (kind.newSubfileType) {
        return (*kind.newSubfileType & (kReducedImage | kMask)) == 0;
    }
    return !(kind.subfileType && *kind.subfileType == kReducedSubfile);
}

} // namespace converter
