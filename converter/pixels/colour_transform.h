#pragma once
// A change of each pixel's colour on the way to the target, with the samples it takes and gives.
#include <cstddef>
#include <cstdint>
#include <span>

namespace converter {

class ColourTransform {
  public:
    virtual ~ColourTransform() = default;
    virtual int InputSamples() const = 0;
    virtual int OutputSamples() const = 0;
    // in holds pixels * InputSamples() bytes, out pixels * OutputSamples(); they do not overlap.
    virtual void Apply(std::span<const std::uint8_t> in, std::span<std::uint8_t> out,
                       std::size_t pixels) const = 0;
};

} // namespace converter
