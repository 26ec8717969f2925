/*
 * Turns a BMP's headers into a layout: size, row order, kind of pixels, masks, palette, and where
 * the pixels and an embedded profile lie. ReadBmpLayout fetches the headers in file order through
 * the read callback, because each part's place depends on the sizes before it. KindOf settles how
 * the info header is read, ContentOf which depth and compression go together, and CheckMasks
 * whether the masks can be used. A file that does not start with "BM" gives nothing, while a BMP
 * that is cut short or of an unsupported kind ends in a BmpRefused exception with its reason.
 */
#include "converter/formats/bmp_layout.h"

#include <algorithm>
#include <bit>

namespace converter {
namespace {

constexpr std::uint32_t kPlainRows = 0;      // BI_RGB
constexpr std::uint32_t kBitFields = 3;      // BI_BITFIELDS (OS/2 2.x: Huffman 1D)
constexpr std::uint32_t kJpeg = 4;           // BI_JPEG (OS/2 2.x: RLE24)
constexpr std::uint32_t kPng = 5;            // BI_PNG
constexpr std::uint32_t kAlphaBitFields = 6; // BI_ALPHABITFIELDS
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kOs2CoreHeaderSize = 12;
constexpr std::uint32_t kClassicHeaderSize = 40;
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kV5HeaderSize = 124;
// A V5 header's colour space: a profile embedded in the file. Others name sRGB, calibrated
// primaries (which viewers ignore) or a linked profile: a file named by the image, never opened.
constexpr std::uint32_t kProfileEmbedded = 0x4D424544; // "MBED"
// Far above any real profile (those of printers reach a few megabytes).
constexpr std::uint32_t kLargestProfile = 64u << 20;
// Larger than any BMP a program writes, small enough that no row or offset overflows.
constexpr std::uint32_t kLargestSide = 1u << 20;

// Being noreturn, this may end a function that must return a value, as in KindOf, and a case in
// ContentOf without falling into the next one.
[[noreturn]] void Refuse(const std::string& reason) {
    throw BmpRefused("this BMP does not convert: " + reason);
}

// Throws the same type as Refuse, so one handler catches both; only the wording differs.
[[noreturn]] void Cut(const std::string& what) {
    throw BmpRefused("the BMP file is cut short (" + what + ")");
}

// The kind decides the width of the size fields, the bytes in a palette entry and what compression
// numbers 3 and 4 mean.
enum class HeaderKind { Os2Core, Os2, Windows };

HeaderKind KindOf(std::uint32_t headerSize) {
    if (headerSize == kOs2CoreHeaderSize) {
        return HeaderKind::Os2Core;
    }
    // Sizes 40, 52 and 56 also lie in the OS/2 range tested below, so this test has to come first.
    if (headerSize == kClassicHeaderSize || headerSize == 52 || headerSize == 56 ||
        headerSize == kV4HeaderSize || headerSize >= kV5HeaderSize) {
        return HeaderKind::Windows;
    }
    if (headerSize >= 16 && headerSize <= 64) {
        return HeaderKind::Os2;
    }
    Refuse("its header of " + std::to_string(headerSize) + " bytes is of no kind BMP readers know");
}

// A field of the info header, 0 where a shorter header leaves it out (as OS/2 2.x headers do).
std::uint32_t Field(const std::vector<std::uint8_t>& info, std::size_t at, int size) {
    // A 16-byte OS/2 header still holds the bit count at 14, but its compression at 16 reads as 0,
    // which means plain rows.
    if (at + static_cast<std::size_t>(size) > info.size()) {
        return 0;
    }
    return size == 2 ? Read16(info, at, false) : Read32(info, at, false);
}

// Each mask must be one unbroken run of bits that shares none with the others. A single empty mask
// is accepted, but not three. For 0xF800, 0x07E0 and 0x001F, seen grows to 0xFFFF without a clash.
void CheckMasks(const BmpLayout& layout) {
    std::uint32_t seen = 0;
    for (const std::uint32_t mask : layout.masks) {
        // Must precede the shift: an empty mask has 32 trailing zeros, and shifting by 32 is
        // undefined.
        if (mask == 0) {
            continue;
        }
        const std::uint32_t run = mask >> std::countr_zero(mask);
        if ((run & (run + 1)) != 0) {
            Refuse("its colour masks are not runs of bits");
        }
        if (layout.bits == 16 && mask > 0xFFFF) {
            Refuse("its colour masks lie outside its 16-bit pixels");
        }
        if ((seen & mask) != 0) {
            Refuse("its colour masks overlap");
        }
        seen |= mask;
    }
    if (seen == 0) {
        Refuse("its colour masks are all empty");
    }
}

// Which bits and compression go together, and what the pixels are then.
BmpContent ContentOf(HeaderKind kind, std::uint32_t bits, std::uint32_t compression) {
    // Tested before the switch, which would otherwise take these numbers in their Windows meaning
    // of masks and JPEG.
    if (kind == HeaderKind::Os2 && (compression == kBitFields || compression == kJpeg)) {
        Refuse("its pixels are compressed in an OS/2 way (Huffman or RLE24) that BMP readers "
               "rarely know");
    }
    switch (compression) {
    case kPlainRows:
        if (bits == 1 || bits == 2 || bits == 4 || bits == 8) {
            return BmpContent::Palette;
        }
        if (bits == 16 || bits == 24 || bits == 32) {
            return BmpContent::Rgb;
        }
        // Leaves the switch for the refusal at the end, which names the odd bit count.
        break;
    case kBmpRle8:
        if (bits == 8) {
            return BmpContent::Palette;
        }
        Refuse("its rows are compressed with RLE8, which needs 8-bit pixels, not " +
               std::to_string(bits));
    case kBmpRle4:
        if (bits == 4) {
            return BmpContent::Palette;
        }
        Refuse("its rows are compressed with RLE4, which needs 4-bit pixels, not " +
               std::to_string(bits));
    case kBitFields:
    case kAlphaBitFields:
        if (bits == 16 || bits == 32) {
            return BmpContent::Rgb;
        }
        Refuse("it has colour masks for pixels of " + std::to_string(bits) + " bits");
    // The header's bit count is not checked for JPEG or PNG, since the embedded image describes
    // its own pixels.
    case kJpeg:
        return BmpContent::Jpeg;
    case kPng:
        return BmpContent::Png;
    default:
        Refuse("its pixels are compressed in a way BMP readers rarely know (compression " +
               std::to_string(compression) + ")");
    }
    Refuse("its pixels have " + std::to_string(bits) + " bits");
}

} // namespace

// Rows fill whole 32-bit words: 5 pixels of 4 bits are 20 bits, which still take 4 bytes.
std::uint64_t BmpRowBytes(const BmpLayout& layout) {
    const std::uint64_t bits = std::uint64_t{layout.width} * layout.bits;
    return (bits + 31) / 32 * 4;
}

std::optional<BmpLayout> ReadBmpLayout(const ReadAt& read, std::uint64_t fileSize) {
    std::array<std::uint8_t, kFileHeaderSize + 4> start{};
    // Two bytes are read on their own first, so a tiny file of another kind gives nothing, and
    // only one that starts with "BM" can be called cut short.
    if (fileSize < 2 || !read(0, std::span(start).first(2)) || start[0] != 'B' || start[1] != 'M') {
        return std::nullopt;
    }
    if (!read(0, start)) {
        Cut("its header is missing");
    }
    const std::uint32_t dataOffset = Read32(start, 10, false);
    const std::uint32_t headerSize = Read32(start, 14, false);
    const HeaderKind kind = KindOf(headerSize);
    // The fields past V5's are of no use here.
    std::vector<std::uint8_t> info(std::min(headerSize, kV5HeaderSize));
    // The buffer stops at 124 bytes whatever size the header claims, so a huge claim costs no
    // memory.
    if (!read(kFileHeaderSize, info)) {
        Cut("its header is missing");
    }

    BmpLayout layout;
    // Held in 64 bits so that the lowest 32-bit height can be negated below.
    std::int64_t height = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t imageBytes = 0;
    if (kind == HeaderKind::Os2Core) {
        layout.width = Field(info, 4, 2);
        // The 12-byte header has 16-bit sizes without a sign, so its rows are never top-down.
        height = Field(info, 6, 2);
        layout.bits = Field(info, 10, 2);
    } else {
        layout.width = Field(info, 4, 4);
        // The cast brings back the sign, which carries the row order.
        height = static_cast<std::int32_t>(Field(info, 8, 4));
        layout.bits = Field(info, 14, 2);
        layout.compression = Field(info, 16, 4);
        imageBytes = Field(info, 20, 4);
        coloursUsed = Field(info, 32, 4);
    }
    layout.topDown = height < 0;
    const std::uint64_t shownHeight = static_cast<std::uint64_t>(height < 0 ? -height : height);
    // These limits also keep the product of row bytes and height further down from overflowing.
    if (layout.width < 1 || layout.width > kLargestSide || shownHeight < 1 ||
        shownHeight > kLargestSide) {
        Refuse("its header names no usable image size (" + std::to_string(layout.width) + " x " +
               std::to_string(height) + ")");
    }
    layout.height = static_cast<std::uint32_t>(shownHeight);
    layout.content = ContentOf(kind, layout.bits, layout.compression);

    // What follows the info header: the masks after a classic header, then the palette.
    std::uint64_t headersEnd = kFileHeaderSize + std::uint64_t{headerSize};
    if (layout.compression == kBitFields || layout.compression == kAlphaBitFields) {
        std::array<std::uint8_t, 12> masks{};
        if (headerSize == kClassicHeaderSize) {
            // The alpha variant stores a fourth mask. It is not read, but the palette or pixels
            // start after it.
            headersEnd += layout.compression == kAlphaBitFields ? 16 : 12;
            if (!read(kFileHeaderSize + kClassicHeaderSize, masks)) {
                Cut("its colour masks are missing");
            }
        } else {
            std::copy_n(info.begin() + kClassicHeaderSize, masks.size(), masks.begin());
        }
        layout.masks = {Read32(masks, 0, false), Read32(masks, 4, false), Read32(masks, 8, false)};
    } else if (layout.bits == 16) {
        layout.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (layout.bits == 32) {
        layout.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    // 24-bit pixels have no masks, so the test for empty masks would refuse them.
    if (layout.content == BmpContent::Rgb && layout.bits != 24) {
        CheckMasks(layout);
    }

    std::uint64_t paletteEnd = headersEnd;
    if (layout.content == BmpContent::Palette) {
        const std::uint32_t most = 1u << layout.bits;
        // A count of 0 means a full palette, and a larger one than the pixels can index is cut:
        // 300 colours at 8 bits become 256.
        const std::uint32_t entries = coloursUsed == 0 || coloursUsed > most ? most : coloursUsed;
        const std::uint32_t entrySize = kind == HeaderKind::Os2Core ? 3 : 4;
        std::vector<std::uint8_t> stored(std::size_t{entries} * entrySize);
        paletteEnd += stored.size();
        if (paletteEnd > fileSize || !read(headersEnd, stored)) {
            Cut("its palette is missing");
        }
        // Entries are stored blue, green, red (and a spare byte but in OS/2 1.x files).
        layout.palette.assign(std::size_t{3} * most, 0);
        // Entries the file leaves out stay black. A 4-bit image with 10 colours still gets 16
        // entries, so each index its pixels can hold has a colour.
        for (std::size_t i = 0; i < entries; ++i) {
            layout.palette[3 * i] = stored[entrySize * i + 2];
            layout.palette[3 * i + 1] = stored[entrySize * i + 1];
            layout.palette[3 * i + 2] = stored[entrySize * i];
        }
    }

    // Viewers take the pixels from right after the palette when the file header points into
    // the headers or the palette.
    if (dataOffset > fileSize) {
        Refuse("its header places its pixels past the end of the file");
    }
    // A 24-bit image with a classic header and a data offset of 0 gets its pixels from byte 54.
    layout.pixelOffset = std::max<std::uint64_t>(dataOffset, paletteEnd);
    // The headers may claim to end past the file; taking the smaller value then gives 0 bytes
    // instead of wrapping around.
    layout.pixelBytes = fileSize - std::min(layout.pixelOffset, fileSize);
    if (layout.content == BmpContent::Jpeg || layout.content == BmpContent::Png) {
        // The header's size can only shorten the embedded image. If it is 0 or too large, the
        // image runs to the end of the file.
        if (imageBytes != 0 && imageBytes < layout.pixelBytes) {
            layout.pixelBytes = imageBytes;
        }
        if (layout.pixelBytes == 0) {
            Cut(std::string("the ") + (layout.content == BmpContent::Jpeg ? "JPEG" : "PNG") +
                " inside it is missing");
        }
    } else if (IsRleBmp(layout)) {
        // How long RLE rows are shows only on decoding, so here they just have to exist.
        if (layout.pixelBytes == 0) {
            Cut("its compressed rows are missing");
        }
    } else if (BmpRowBytes(layout) * layout.height > layout.pixelBytes) {
        // Uncompressed rows have a known total, so a file that lacks even part of the last row is
        // refused.
        Cut("rows of its image are missing");
    }
    // Only a V5 header has these fields: the last one ends at byte 120 of its 124.
    if (headerSize >= kV5HeaderSize && Field(info, 56, 4) == kProfileEmbedded) {
        // The profile's offset counts from the start of the info header.
        const std::uint64_t offset = kFileHeaderSize + std::uint64_t{Field(info, 112, 4)};
        const std::uint32_t bytes = Field(info, 116, 4);
        // A profile that is empty, too large or outside the file is left out and the image still
        // converts. The offset is compared first, so the subtraction cannot wrap around.
        if (bytes > 0 && bytes <= kLargestProfile && offset <= fileSize &&
            bytes <= fileSize - offset) {
            layout.profileOffset = offset;
            layout.profileBytes = bytes;
        }
    }
    return layout;
}

} // namespace converter
