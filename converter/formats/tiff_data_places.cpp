/*
 * Gathers what a TIF's directory says of its image data and checks it against the file's size,
 * without reading a pixel. The fields give a shape, the shape gives the number of blocks the image
 * should have, and two walks over array fields then pair each block's offset with its byte count.
 * The pairing goes by position, so the offsets must be collected before the byte counts are
 * visited. Without a directory, a width, a height or a block count the result is none.
 */
#include "converter/formats/tiff_data_places.h"

#include "converter/formats/tiff_directory.h"
#include "converter/formats/tiff_tags.h"

#include <algorithm>
#include <vector>

namespace converter {
namespace {

// Old-style JPEG: its byte counts are often wrong, and libtiff reads such data its own way.
constexpr std::uint32_t kOldJpeg = 6;
constexpr std::uint32_t kUncompressed = 1;

} // namespace

std::optional<TiffDataPlaces> ReadTiffDataPlaces(const ReadAt& read, std::size_t index,
                                                 std::uint64_t fileSize) {
    const auto directory = TiffDirectory::ReadIndex(read, index);
    if (!directory) {
        return std::nullopt;
    }
    const auto width = directory->Number(tiff_tag::kImageWidth);
    const auto height = directory->Number(tiff_tag::kImageLength);
    if (!width || !height) {
        return std::nullopt;
    }
    TiffShape shape;
    shape.width = *width;
    shape.height = *height;
    // Missing fields take TIFF's defaults: one sample of one bit, samples stored together, and a
    // strip as tall as the image.
    shape.samples = directory->Number(tiff_tag::kSamplesPerPixel).value_or(1);
    shape.bitsPerSample = directory->Number(tiff_tag::kBitsPerSample).value_or(1);
    shape.separatePlanes = directory->Number(tiff_tag::kPlanarConfiguration).value_or(1) == 2;
    shape.rowsPerStrip = directory->Number(tiff_tag::kRowsPerStrip).value_or(0xFFFFFFFF);
    shape.tileWidth = directory->Number(tiff_tag::kTileWidth);
    shape.tileLength = directory->Number(tiff_tag::kTileLength);
    const bool tiled = shape.tileWidth || shape.tileLength;
    const auto claimed = BlocksClaimed(shape);
    if (!claimed) {
        return std::nullopt;
    }
    TiffDataPlaces places;
    places.blocksClaimed = *claimed;
    // The offsets first, then each byte count against the offset of its block.
    std::vector<std::uint64_t> offsets;
    const auto placed = directory->VisitNumbers(
        tiled ? tiff_tag::kTileOffsets : tiff_tag::kStripOffsets, read, [&](std::uint64_t offset) {
            // Offsets beyond the claimed blocks are dropped, so a field with a huge count cannot
            // grow the vector; the count VisitNumbers returns still includes them.
            if (offsets.size() < places.blocksClaimed) {
                offsets.push_back(offset);
            }
        });
    // Offsets that would lie past the file's end place nothing.
    places.blocksPlaced = placed ? *placed : offsets.size();
    const std::uint32_t compression =
        directory->Number(tiff_tag::kCompression).value_or(kUncompressed);
    if (compression == kOldJpeg) {
        return places;
    }
    std::size_t block = 0;
    directory->VisitNumbers(tiled ? tiff_tag::kTileByteCounts : tiff_tag::kStripByteCounts, read,
                            [&](std::uint64_t bytes) {
                                if (block < offsets.size()) {
                                    // Uncompressed data is read only as far as the block's pixels
                                    // reach.
                                    const std::uint64_t reached =
                                        compression == kUncompressed
                                            ? std::min(bytes, UncompressedBlockBytes(shape, block))
                                            : bytes;
                                    // Compared by subtraction because offset plus length could
                                    // wrap. In a file of 1000 bytes a block at 900 may reach 100
                                    // bytes, while 101 is past the end.
                                    if (reached != 0 && (offsets[block] > fileSize ||
                                                         reached > fileSize - offsets[block])) {
                                        places.pastTheEnd = true;
                                    }
                                }
                                ++block;
                            });
    return places;
}

} // namespace converter
