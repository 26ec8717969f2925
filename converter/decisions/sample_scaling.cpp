/*
 * Chooses how a source's samples become 8-bit ones and does the arithmetic for one value.
 * ChooseScaling settles the kind once per source; ScaleFromBits and Stretch then map single
 * values, both ending in ToByte.
 */
#include "converter/decisions/sample_scaling.h"

#include <cmath>

namespace converter {
namespace {

std::uint8_t ToByte(double scaled) {
    // Written as a negation so that NaN also gives 0 and never reaches lround.
    if (!(scaled > 0)) {
        return 0;
    }
    if (scaled >= 255) {
        return 255;
    }
    return static_cast<std::uint8_t>(std::lround(scaled));
}

SampleScaling Refused(std::string reason) {
    return {SampleScaling::Kind::Refused, 8, std::move(reason)};
}

} // namespace

SampleScaling ChooseScaling(const SourceDescription& source, const BandChoice& bands) {
    using Kind = SampleScaling::Kind;
    const auto bits = source.declaredBits;
    switch (source.sampleType) {
    case SampleType::Byte:
        if (bands.model != ColourModel::Palette && bits && *bits >= 1 && *bits < 8) {
            return {Kind::FromBits, *bits, {}};
        }
        return {Kind::Unchanged, 8, {}};
    case SampleType::UInt16:
        if (bands.model == ColourModel::Palette) {
            return Refused("its palette has more than 256 colours");
        }
        if (source.format == SourceFormat::Jpeg) {
            // A JPEG with no declared depth between 9 and 15 bits is taken as 12 bits.
            return {Kind::FromBits, bits && *bits > 8 && *bits < 16 ? *bits : 12, {}};
        }
        // For a PNG the declared depth is passed over, and its values scale from the full 16 bits.
        if (source.format != SourceFormat::Png && bits && *bits > 8 && *bits < 16) {
            return {Kind::FromBits, *bits, {}};
        }
        return {Kind::FromBits, 16, {}};
    case SampleType::Complex:
        return Refused("its samples are complex numbers, which no viewer shows as a picture");
    default:
        if (bands.model == ColourModel::Palette) {
            return Refused("its palette has more than 256 colours");
        }
        return {Kind::Stretch, 8, {}};
    }
}

std::uint8_t ScaleFromBits(double value, int bits) {
    // For 12 bits the highest value is 4095, so 2048 becomes 127.5 and rounds to 128.
    const double highest = std::ldexp(1.0, bits) - 1;
    return ToByte(value * 255.0 / highest);
}

std::uint8_t Stretch(double value, const StretchRange& range) {
    if (std::isnan(value) || (range.nodata && value == *range.nodata)) {
        return 0;
    }
    // A flat range would divide by zero.
    if (!(range.highest > range.lowest)) {
        return 0;
    }
    // In a range of 100 to 300, 150 becomes 63.75 and rounds to 64; values outside the range are
    // clamped.
    return ToByte((value - range.lowest) * 255.0 / (range.highest - range.lowest));
}

} // namespace converter
