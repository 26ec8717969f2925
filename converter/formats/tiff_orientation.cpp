#include "converter/formats/tiff_orientation.h"

#include "converter/formats/tiff_directory.h"

namespace converter {
namespace {

constexpr std::uint32_t kOrientationTag = 274;

} // namespace

int TiffOrientation(const ReadAt& read, std::size_t index) {
    const auto directory = TiffDirectory::ReadIndex(read, index);
    const auto value = directory ? directory->Short(kOrientationTag) : std::nullopt;
    return value && *value >= 1 && *value <= 8 ? static_cast<int>(*value) : 1;
}

} // namespace converter
