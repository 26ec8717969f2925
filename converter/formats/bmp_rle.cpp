/*
 * Decodes RLE4 and RLE8 streams in two passes over the same commands. The constructor runs Scan,
 * which follows the stream from its start, refuses runs that leave the image, and notes in rows_
 * where each row it reaches begins. DecodeRow later starts from such a note and replays a single
 * row's commands, so rows can be asked for in any order. Both passes read through bytes_ and must
 * agree on how far each command moves.
 */
#include "converter/formats/bmp_rle.h"

#include <algorithm>
#include <string>
#include <utility>

namespace converter {
namespace {

// These three codes count as commands only after a count byte of 0. A code of 3 or more there is
// the length of an absolute run, whose pixels follow one by one.
constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfBitmap = 1;
constexpr std::uint8_t kDelta = 2;

[[noreturn]] void RunsPast(const char* what) {
    throw BmpRefused(std::string("this BMP does not convert: its compressed rows run past ") +
                     what);
}

[[noreturn]] void StreamCut() {
    throw BmpRefused("the BMP file is cut short (its compressed rows end before its image does)");
}

// The byte at the stream's position, which moves on past it; a stream that ends there is cut.
std::uint8_t NextByte(WindowedBytes& bytes, std::uint64_t& at) {
    const auto byte = bytes.At(at);
    if (!byte) {
        StreamCut();
    }
    ++at;
    return *byte;
}

// Bytes of an absolute run of count pixels, padded to two bytes.
std::uint64_t AbsoluteBytes(std::uint32_t count, bool four) {
    // Five pixels take 3 bytes in RLE4, padded to 4, and 5 bytes in RLE8, padded to 6.
    const std::uint64_t bytes = four ? (count + 1) / 2 : count;
    return bytes + (bytes & 1);
}

} // namespace

BmpRle::BmpRle(const BmpLayout& layout, ReadAt read)
    : width_(layout.width), height_(layout.height), four_(layout.compression == kBmpRle4),
      begin_(layout.pixelOffset),
      bytes_(std::move(read), layout.pixelOffset, layout.pixelOffset + layout.pixelBytes) {
    Scan();
}

// Keeps rows_[n] as the note for stored row n: whenever y moves on, one entry is added for each
// row entered or stepped over inside the image. A stream that ends its bitmap early leaves rows_
// shorter than the height.
void BmpRle::Scan() {
    std::uint64_t at = begin_;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    rows_.push_back({begin_, 0});
    const auto next = [&]() { return NextByte(bytes_, at); };
    for (;;) {
        if (!bytes_.At(at) && (y >= height_ || (y + 1 == height_ && x == width_))) {
            // Every pixel is there; only the end-of-bitmap mark is missing.
            return;
        }
        const std::uint8_t count = next();
        const std::uint8_t code = next();
        // Once y has reached the height, the end-of-bitmap mark is the one command still accepted.
        if (y >= height_ && (count != 0 || code != kEndOfBitmap)) {
            RunsPast("the end of its image");
        }
        if (count != 0) {
            if (x + count > width_) {
                RunsPast("the end of a row");
            }
            x += count;
            continue;
        }
        switch (code) {
        case kEndOfLine:
            x = 0;
            if (++y < height_) {
                rows_.push_back({at, 0});
            }
            break;
        case kEndOfBitmap:
            return;
        case kDelta: {
            const std::uint8_t right = next();
            const std::uint8_t down = next();
            if (x + right > width_) {
                RunsPast("the end of a row");
            }
            if (y + down > height_) {
                RunsPast("the end of its image");
            }
            x += right;
            // From x = 3 in row 2, a delta of 4 right and 3 down notes rows 3 and 4 as empty, then
            // row 5 as starting at x = 7. Its offset is already past the delta's own two bytes.
            if (down > 0) {
                // The rows a delta steps over have no command.
                for (std::uint32_t skipped = 1; skipped < down; ++skipped) {
                    rows_.push_back({0, 0});
                }
                y += down;
                // A delta may land exactly on the height, just below the last row. There is no row
                // to note there.
                if (y < height_) {
                    rows_.push_back({at, x});
                }
            }
            break;
        }
        default: {
            if (x + code > width_) {
                RunsPast("the end of a row");
            }
            const std::uint64_t bytes = AbsoluteBytes(code, four_);
            // Testing the last byte, padding included, is enough to show that the whole run lies
            // within the stream.
            if (!bytes_.At(at + bytes - 1)) {
                StreamCut();
            }
            at += bytes;
            x += code;
            break;
        }
        }
    }
}

// Clears the row first, so pixels that no command sets, and rows the stream never reached, come
// out as index 0.
void BmpRle::DecodeRow(std::uint32_t storedRow, std::span<std::uint8_t> indices) {
    std::fill(indices.begin(), indices.end(), std::uint8_t{0});
    if (storedRow >= rows_.size() || rows_[storedRow].offset == 0) {
        return;
    }
    std::uint64_t at = rows_[storedRow].offset;
    std::uint32_t x = rows_[storedRow].x;
    // The stream was checked when it was scanned; a file changed since then is cut short.
    const auto next = [&]() { return NextByte(bytes_, at); };
    // Each command passes this check before it writes or moves x, as x is the index into the
    // caller's row.
    const auto room = [&](std::uint32_t pixels) {
        if (x + pixels > width_) {
            RunsPast("the end of a row");
        }
    };
    for (;;) {
        if (!bytes_.At(at)) {
            // The last row, whole, without the end-of-bitmap mark.
            return;
        }
        const std::uint8_t count = next();
        const std::uint8_t code = next();
        if (count != 0) {
            room(count);
            if (four_) {
                const std::uint8_t pair[2] = {static_cast<std::uint8_t>(code >> 4),
                                              static_cast<std::uint8_t>(code & 0x0F)};
                // The two indices alternate from the start of the run, wherever x is: count 5 with
                // code 0x12 gives 1, 2, 1, 2, 1.
                for (std::uint32_t i = 0; i < count; ++i) {
                    indices[x + i] = pair[i & 1];
                }
            } else {
                std::fill_n(indices.begin() + x, count, code);
            }
            x += count;
            continue;
        }
        switch (code) {
        case kEndOfLine:
        case kEndOfBitmap:
            return;
        case kDelta: {
            const std::uint8_t right = next();
            const std::uint8_t down = next();
            // A delta that goes down ends this row. Its step to the right belongs to the row it
            // lands on, where Scan has noted it as the starting x.
            if (down > 0) {
                return;
            }
            room(right);
            x += right;
            break;
        }
        default: {
            room(code);
            // Taken before the pixels are read, so that the next command is found past the
            // padding.
            const std::uint64_t end = at + AbsoluteBytes(code, four_);
            for (std::uint32_t i = 0; i < code; ++i) {
                const auto byte = bytes_.At(four_ ? at + i / 2 : at + i);
                if (!byte) {
                    StreamCut();
                }
                // RLE4 holds the left pixel in the high half: bytes 0xAB 0xC0 with a code of 3
                // give 10, 11 and 12.
                indices[x + i] = !four_ ? *byte : (i & 1) == 0 ? *byte >> 4 : *byte & 0x0F;
            }
            at = end;
            x += code;
            break;
        }
        }
    }
}

} // namespace converter
