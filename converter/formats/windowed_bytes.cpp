#include "converter/formats/windowed_bytes.h"

#include <algorithm>
#include <utility>

namespace converter {
namespace {

constexpr std::uint64_t kWindowBytes = 64u << 10;
// A reader may walk backwards (a bottom-up BMP's rows are asked for top to bottom): a window
// loaded for an earlier offset keeps most of its room before it.
constexpr std::uint64_t kRoomAhead = kWindowBytes / 2;

} // namespace

WindowedBytes::WindowedBytes(ReadAt read, std::uint64_t begin, std::uint64_t end)
    : read_(std::move(read)), begin_(begin), end_(end) {}

std::optional<std::uint8_t> WindowedBytes::At(std::uint64_t offset) {
    if (offset < begin_ || offset >= end_) {
        return std::nullopt;
    }
    if (offset < windowStart_ || offset - windowStart_ >= window_.size()) {
        Load(offset);
        if (offset - windowStart_ >= window_.size()) {
            return std::nullopt;
        }
    }
    return window_[static_cast<std::size_t>(offset - windowStart_)];
}

void WindowedBytes::Load(std::uint64_t offset) {
    const bool backwards = offset < windowStart_;
    std::uint64_t start = offset;
    if (backwards) {
        const std::uint64_t ahead = std::min(kRoomAhead, end_ - offset);
        start = std::max(begin_, offset + ahead > kWindowBytes ? offset + ahead - kWindowBytes : 0);
    }
    window_.resize(static_cast<std::size_t>(std::min(kWindowBytes, end_ - start)));
    windowStart_ = start;
    if (!read_(start, window_)) {
        window_.clear();
    }
}

} // namespace converter
