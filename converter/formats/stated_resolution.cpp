#include "converter/formats/stated_resolution.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "converter/formats/tiff_directory.h"
#include "converter/formats/tiff_tags.h"

namespace converter {
namespace {

// Header segments before a JPEG's image data, and stray bytes between them (which viewers pass
// over); more than this is no JPEG a viewer reads either.
constexpr int kMostJpegSegments = 1024;
constexpr int kMostStrayBytes = 4096;
constexpr int kMostPngChunks = 1024;

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view text) {
    return bytes.size() >= text.size() && std::memcmp(bytes.data(), text.data(), text.size()) == 0;
}

// A ReadAt on the part of a file from `start` that is `size` bytes long, its offsets counted from
// that start: the TIFF structure inside a JPEG segment.
ReadAt Part(const ReadAt& read, std::uint64_t start, std::uint64_t size) {
    return [&read, start, size](std::uint64_t offset, std::span<std::uint8_t> into) {
        return offset <= size && into.size() <= size - offset && read(start + offset, into);
    };
}

// JFIF's units: 0 the shape of a pixel only, 1 dots per inch, 2 dots per centimetre.
std::optional<StatedResolution> JfifDensity(std::span<const std::uint8_t> payload) {
    // "JFIF\0", version (2), units (1), X density (2), Y density (2).
    if (payload.size() < 12 || !StartsWith(payload, std::string_view("JFIF\0", 5))) {
        return std::nullopt;
    }
    StatedResolution stated;
    stated.x = Read16(payload, 8, true);
    stated.y = Read16(payload, 10, true);
    switch (payload[7]) {
    case 0:
        stated.unit = StatedUnit::None;
        break;
    case 1:
        stated.unit = StatedUnit::Inch;
        break;
    case 2:
        stated.unit = StatedUnit::Centimetre;
        break;
    default:
        return std::nullopt;
    }
    return stated;
}

bool StatesSize(const std::optional<StatedResolution>& stated) {
    return stated && stated->unit != StatedUnit::None;
}

} // namespace

std::optional<StatedResolution> TiffResolution(const ReadAt& read, std::size_t index) {
    const auto directory = TiffDirectory::ReadIndex(read, index);
    if (!directory) {
        return std::nullopt;
    }
    const auto x = directory->Rational(tiff_tag::kXResolution, read);
    const auto y = directory->Rational(tiff_tag::kYResolution, read);
    if (!x || !y) {
        return std::nullopt;
    }
    // TIFF's units: 1 none, 2 inch (also when the field is missing), 3 centimetre.
    StatedResolution stated{*x, *y, StatedUnit::Inch};
    switch (directory->Short(tiff_tag::kResolutionUnit).value_or(2)) {
    case 1:
        stated.unit = StatedUnit::None;
        break;
    case 2:
        break;
    case 3:
        stated.unit = StatedUnit::Centimetre;
        break;
    default:
        return std::nullopt;
    }
    return stated;
}

std::optional<StatedResolution> JpegResolution(const ReadAt& read) {
    std::array<std::uint8_t, 4> marker{};
    if (!read(0, std::span(marker).first(2)) || marker[0] != 0xff || marker[1] != 0xd8) {
        return std::nullopt;
    }
    std::optional<StatedResolution> jfif;
    std::optional<StatedResolution> exif;
    bool jfifSeen = false;
    bool exifSeen = false;
    std::uint64_t at = 2;
    int segments = 0;
    int strayBytes = 0;
    while (segments < kMostJpegSegments && read(at, marker)) {
        if (marker[0] != 0xff || marker[1] == 0xff || marker[1] == 0x00) {
            // A stray byte (0xff 0x00 is no marker either), or a fill byte before the marker.
            if (++strayBytes > kMostStrayBytes) {
                break;
            }
            ++at;
            continue;
        }
        ++segments;
        // The image data begins (SOS), or the image ends (EOI).
        if (marker[1] == 0xda || marker[1] == 0xd9) {
            break;
        }
        // Markers without a length: TEM and the restart markers.
        if (marker[1] == 0x01 || (marker[1] >= 0xd0 && marker[1] <= 0xd7)) {
            at += 2;
            continue;
        }
        const std::uint32_t length = Read16(marker, 2, true);
        if (length < 2) {
            break;
        }
        const std::uint64_t payload = at + 4;
        const std::uint32_t payloadSize = length - 2;
        if (marker[1] == 0xe0 && !jfifSeen) {
            std::array<std::uint8_t, 12> bytes{};
            if (payloadSize >= bytes.size() && read(payload, bytes)) {
                jfif = JfifDensity(bytes);
                jfifSeen = jfif.has_value();
            }
        } else if (marker[1] == 0xe1 && !exifSeen) {
            // "Exif\0\0", then a TIFF structure whose offsets count from its own start.
            std::array<std::uint8_t, 6> name{};
            if (payloadSize > name.size() && read(payload, name) &&
                StartsWith(name, std::string_view("Exif\0\0", 6))) {
                exifSeen = true;
                exif = TiffResolution(Part(read, payload + name.size(), payloadSize - name.size()));
            }
        }
        at += 2 + std::uint64_t{length};
    }
    // JFIF's density first; EXIF's where JFIF gives no more than the shape of a pixel.
    if (StatesSize(jfif) || !StatesSize(exif)) {
        return jfif ? jfif : exif;
    }
    return exif;
}

std::optional<StatedResolution> PngResolution(const ReadAt& read) {
    std::array<std::uint8_t, 8> signature{};
    if (!read(0, signature) || signature != kPngSignature) {
        return std::nullopt;
    }
    std::uint64_t at = kPngSignature.size();
    std::array<std::uint8_t, 8> chunk{};
    for (int count = 0; count < kMostPngChunks && read(at, chunk); ++count) {
        const std::uint32_t length = Read32(chunk, 0, true);
        const std::span<const std::uint8_t> type = std::span(chunk).subspan(4);
        // pHYs comes before the image data.
        if (StartsWith(type, "IDAT") || StartsWith(type, "IEND")) {
            break;
        }
        if (StartsWith(type, "pHYs")) {
            // X and Y pixels per unit, and the unit: 0 none (the shape of a pixel), 1 metre.
            std::array<std::uint8_t, 9> data{};
            if (length != data.size() || !read(at + chunk.size(), data) || data[8] > 1) {
                return std::nullopt;
            }
            return StatedResolution{static_cast<double>(Read32(data, 0, true)),
                                    static_cast<double>(Read32(data, 4, true)),
                                    data[8] == 1 ? StatedUnit::Metre : StatedUnit::None};
        }
        // Length, type, data and CRC.
        at += chunk.size() + std::uint64_t{length} + 4;
    }
    return std::nullopt;
}

std::optional<StatedResolution> BmpResolution(std::span<const std::uint8_t> firstBytes) {
    // Pixels per metre at offsets 38 and 42: in every info header long enough to hold them (the
    // 40-byte one and later, and OS/2 2.x headers of 32 bytes or more), not in the 12-byte one.
    constexpr std::size_t kXAt = 38;
    constexpr std::size_t kEnd = 46;
    constexpr std::size_t kLeast = kEnd - 14;
    if (firstBytes.size() < kEnd || !StartsWith(firstBytes, "BM") ||
        Read32(firstBytes, 14, false) < kLeast) {
        return std::nullopt;
    }
    // Signed numbers; 0 where the file states none.
    const auto x = static_cast<std::int32_t>(Read32(firstBytes, kXAt, false));
    const auto y = static_cast<std::int32_t>(Read32(firstBytes, kXAt + 4, false));
    if (x <= 0 || y <= 0) {
        return std::nullopt;
    }
    return StatedResolution{static_cast<double>(x), static_cast<double>(y), StatedUnit::Metre};
}

std::optional<StatedResolution> SourceResolution(std::span<const std::uint8_t> firstBytes,
                                                 const ReadAt& read) {
    if (StartsWith(firstBytes, "BM")) {
        return BmpResolution(firstBytes);
    }
    if (StartsWith(firstBytes, "II") || StartsWith(firstBytes, "MM")) {
        return TiffResolution(read);
    }
    if (firstBytes.size() >= 2 && firstBytes[0] == 0xff && firstBytes[1] == 0xd8) {
        return JpegResolution(read);
    }
    if (firstBytes.size() >= kPngSignature.size() &&
        std::equal(kPngSignature.begin(), kPngSignature.end(), firstBytes.begin())) {
        return PngResolution(read);
    }
    return std::nullopt;
}

} // namespace converter
