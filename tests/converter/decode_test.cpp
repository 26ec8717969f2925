// What decoding an image costs and what it tells: which warnings of GDAL's TIF reader mean damaged
// data, the memory libjpeg takes for a JPEG its header describes, the limit a machine sets and the
// words for an image beyond it.
#include "converter/decisions/damage_warnings.h"
#include "converter/decisions/decode_memory.h"
#include "converter/formats/jpeg_frame.h"
#include "tests/support/read_at_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace converter;
using Bytes = std::vector<std::uint8_t>;
using test_support::FromMemory;

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// The warnings as GDAL's TIF reader hands them on, "module:text", from the codecs of libtiff.
TEST(DecodeDamage, CodecWarningsAboutTheDataAreDamageOthersAreNot) {
    const std::pair<const char*, bool> cases[] = {
        {"JPEGLib:Premature end of JPEG file", true},
        {"JPEGLib:Corrupt JPEG data: premature end of data segment", true},
        {"JPEGLib:Corrupt JPEG data: 21 extraneous bytes before marker 0xd9", true},
        {"JPEGLib:Corrupt JPEG data: bad Huffman code", true},
        {"LibJpeg:Corrupt JPEG data: premature end of data segment", true},
        {"Fax4Decode:Premature EOL at line 7 of strip 4 (got 0, expected 183)", true},
        {"Fax3DecodeRLE:Premature EOF at line 8 of strip 4 (x 0)", true},
        {"Fax4Decode:Line length mismatch at line 9 of strip 4 (got 191, expected 183)", true},
        {"PackBitsDecode:Terminating PackBitsDecode due to lack of data.", true},
        {"PackBitsDecode:Discarding 102 bytes to avoid buffer overrun", true},
        {"LZWDecode:LZWDecode: Strip 4 not terminated with EOI code", true},
        {"PixarLogDecode:stride 3 is not a multiple of sample count, 10, data truncated.", true},
        // How the file was written, not what became of it: its data decodes whole.
        {"OJPEGSetupDecode:Deprecated and troublesome old-style JPEG compression mode, please "
         "convert to new-style JPEG compression and notify vendor of writing software",
         false},
        {"JPEGPreDecode:The JPEG strip/tile is encoded with progressive mode, which is normally "
         "not legal for JPEG-in-TIFF. libtiff should be able to decode it, but it might cause "
         "compatibility issues with other readers",
         false},
        {"OJPEGSubsamplingCorrect:Subsampling inside JPEG data [1,1] does not match subsampling "
         "tag values [2,2]; assuming subsampling inside JPEG data is correct",
         false},
        {"LZWPreDecode:Old-style LZW codes, convert file", false},
        {"TIFFReadDirectory:Sum of Photometric type-related color channels and ExtraSamples "
         "doesn't match SamplesPerPixel. Defining non-color channels as ExtraSamples.",
         false},
        {"x.tif:fractional scanline not read", false},
        {"No display font for 'ArialUnicode'", false},
    };
    for (const auto& [message, damage] : cases) {
        EXPECT_EQ(WarningMeansDamage(message), damage) << message;
    }
}

// A JPEG header up to its first scan: SOI, an APP0, a frame of the given marker and components
// (sampling as 0xHV each), then a scan of the given count of components.
Bytes JpegHeader(std::uint8_t frameMarker, std::uint16_t width, std::uint16_t height,
                 const std::vector<std::uint8_t>& sampling, std::uint8_t scanComponents) {
    Bytes bytes = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x07, 'J', 'F', 'I', 'F', 0x00};
    const auto count = static_cast<std::uint8_t>(sampling.size());
    const auto length = static_cast<std::uint16_t>(8 + 3 * count);
    const Bytes frame = {0xff,
                         frameMarker,
                         static_cast<std::uint8_t>(length >> 8),
                         static_cast<std::uint8_t>(length),
                         8,
                         static_cast<std::uint8_t>(height >> 8),
                         static_cast<std::uint8_t>(height),
                         static_cast<std::uint8_t>(width >> 8),
                         static_cast<std::uint8_t>(width),
                         count};
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    for (std::uint8_t i = 0; i < count; ++i) {
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(i + 1), sampling[i], 0});
    }
    const auto scanLength = static_cast<std::uint8_t>(6 + 2 * scanComponents);
    bytes.insert(bytes.end(), {0xff, 0xda, 0x00, scanLength, scanComponents});
    for (std::uint8_t i = 0; i < scanComponents; ++i) {
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(i + 1), 0x00});
    }
    bytes.insert(bytes.end(), {0x00, 0x3f, 0x00, 0x12, 0x34});
    return bytes;
}

std::optional<JpegFrame> FrameOf(const Bytes& bytes) {
    return ReadJpegFrame(FromMemory(bytes), bytes.size());
}

TEST(DecodeMemory, TheFrameTellsWhetherLibjpegHoldsTheWholeImage) {
    const auto progressive = FrameOf(JpegHeader(0xc2, 22500, 33300, {0x11, 0x11, 0x11}, 1));
    ASSERT_TRUE(progressive);
    EXPECT_EQ(progressive->width, 22500u);
    EXPECT_EQ(progressive->height, 33300u);
    ASSERT_EQ(progressive->components.size(), 3u);
    EXPECT_TRUE(progressive->ManyScans());
    // 4.5 GB: the map sheet.
    EXPECT_EQ(JpegDecodeBytes(*progressive), 4'496'839'296u);

    // 4:2:0: the luma's blocks rounded up to pairs each way, the chroma's at half size.
    const auto subsampled = FrameOf(JpegHeader(0xc2, 101, 51, {0x22, 0x11, 0x11}, 1));
    ASSERT_TRUE(subsampled);
    EXPECT_EQ(JpegDecodeBytes(*subsampled), (14u * 8 + 2 * 7u * 4) * 128);

    // Baseline with every component in its first scan: decoded row by row.
    const auto baseline = FrameOf(JpegHeader(0xc0, 22500, 33300, {0x11, 0x11, 0x11}, 3));
    ASSERT_TRUE(baseline);
    EXPECT_FALSE(baseline->ManyScans());
    EXPECT_EQ(JpegDecodeBytes(*baseline), 0u);
    // Baseline whose first scan holds one component: the others come later, so all is held.
    const auto separate = FrameOf(JpegHeader(0xc0, 800, 800, {0x11, 0x11, 0x11}, 1));
    ASSERT_TRUE(separate);
    EXPECT_EQ(JpegDecodeBytes(*separate), 3u * 100 * 100 * 128);
    // Arithmetic-coded progressive, grey.
    const auto arithmetic = FrameOf(JpegHeader(0xca, 65535, 65535, {0x11}, 1));
    ASSERT_TRUE(arithmetic);
    EXPECT_EQ(JpegDecodeBytes(*arithmetic), std::uint64_t{8192} * 8192 * 128);
    // A sampling factor libjpeg refuses itself.
    const auto refused = FrameOf(JpegHeader(0xc2, 800, 800, {0x01, 0x11, 0x11}, 1));
    ASSERT_TRUE(refused);
    EXPECT_EQ(JpegDecodeBytes(*refused), 0u);
}

TEST(DecodeMemory, TheFrameIsFoundAsLibjpegFindsItOrNotAtAll) {
    Bytes stray = JpegHeader(0xc2, 640, 480, {0x11, 0x11, 0x11}, 1);
    // Stray bytes and fill bytes before the frame, as some editors leave them.
    stray.insert(stray.begin() + 11, {'x', 'y', 0x00, 0xff, 0xff});
    const auto found = FrameOf(stray);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->width, 640u);
    EXPECT_TRUE(found->progressive);

    const Bytes whole = JpegHeader(0xc2, 640, 480, {0x11, 0x11, 0x11}, 1);
    // Cut before its scan, with no frame before the scan, and no JPEG at all.
    EXPECT_FALSE(FrameOf(Bytes(whole.begin(), whole.begin() + 20)));
    Bytes noFrame = {0xff, 0xd8, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3f, 0x00};
    EXPECT_FALSE(FrameOf(noFrame));
    Bytes png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    EXPECT_FALSE(FrameOf(png));
    // A frame that claims more components than its segment holds.
    Bytes lying = whole;
    lying[20] = 200;
    EXPECT_FALSE(FrameOf(lying));
}

TEST(DecodeMemory, TheLimitFollowsTheMachineLessRoomForTheRest) {
    const std::tuple<std::uint64_t, std::uint64_t, std::uint64_t> cases[] = {
        // physical memory, address space, limit
        {16 * kGiB, UINT64_MAX, 15 * kGiB},       // 64-bit
        {16 * kGiB, 4 * kGiB, 3 * kGiB},          // 32-bit, large-address-aware on x64
        {16 * kGiB, 2 * kGiB, kGiB},              // 32-bit Windows
        {3 * kGiB / 2, UINT64_MAX, 3 * kGiB / 4}, // little memory: half of it
        {0, UINT64_MAX, 500u << 20},              // the system told nothing: GDAL's own cap
    };
    for (const auto& [physical, addressSpace, limit] : cases) {
        EXPECT_EQ(DecodeMemoryLimit({physical, addressSpace}), limit) << physical;
    }
}

TEST(DecodeMemory, AnImageBeyondTheLimitIsToldInWordsNeverAsDamage) {
    EXPECT_EQ(TooLargeReason(4'496'839'296u, 3 * kGiB),
              "too large: it needs about 4.5 GB to decode (at most about 3.2 GB here)");
    EXPECT_EQ(TooLargeReason(530'000'001u, 500u << 20),
              "too large: it needs about 531 MB to decode (at most about 525 MB here)");
    // GDAL's own refusal, word for word as its JPEG driver says it.
    const std::string gdal =
        "Reading this image would require libjpeg to allocate at least 4497887872 bytes. This is "
        "disabled since above the 524288000 threshold. You may override this restriction by "
        "defining the GDAL_ALLOW_LARGE_LIBJPEG_MEM_ALLOC environment variable, or setting the "
        "JPEGMEM environment variable to a value greater or equal to '4498M'";
    EXPECT_EQ(MemoryRefusal(gdal, 3 * kGiB),
              "too large: it needs about 4.5 GB to decode (at most about 3.2 GB here)");
    EXPECT_EQ(MemoryRefusal("libjpeg: Insufficient memory (case 4)", 3 * kGiB),
              "there is not enough memory for it");
    EXPECT_FALSE(MemoryRefusal("libjpeg: Premature end of JPEG file", 3 * kGiB));
    EXPECT_FALSE(MemoryRefusal("would require libjpeg to allocate at least many bytes", kGiB));
}

} // namespace
