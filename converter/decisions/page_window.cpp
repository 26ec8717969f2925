#include "converter/decisions/page_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace converter {
namespace {

PageBox Normalised(PageBox box) {
    if (box.left > box.right) {
        std::swap(box.left, box.right);
    }
    if (box.bottom > box.top) {
        std::swap(box.bottom, box.top);
    }
    return box;
}

struct Span {
    int start = 0;
    int size = 0;
};

// The pixels from..to of a row or column of drawn ones. As long as viewers draw the box (a part of
// a pixel is a whole one), beginning at the pixel border nearest its edge, and kept inside.
Span SpanOf(double from, double to, int drawn) {
    constexpr double kRoundingSlack = 1e-6;
    const long size = std::clamp(static_cast<long>(std::ceil(to - from - kRoundingSlack)), 0L,
                                 static_cast<long>(drawn));
    const long start = std::clamp(std::lround(from), 0L, static_cast<long>(drawn) - size);
    return {static_cast<int>(start), static_cast<int>(size)};
}

} // namespace

PixelWindow ShownWindow(const PageBoxes& page, double pixelsPerPoint, int drawnWidth,
                        int drawnHeight) {
    const PixelWindow whole{0, 0, drawnWidth, drawnHeight};
    const PageBox media = Normalised(page.media);
    PageBox crop = Normalised(page.crop);
    crop.left = std::max(crop.left, media.left);
    crop.bottom = std::max(crop.bottom, media.bottom);
    crop.right = std::min(crop.right, media.right);
    crop.top = std::min(crop.top, media.top);
    const double mediaWidth = media.right - media.left;
    const double mediaHeight = media.top - media.bottom;
    if (!(mediaWidth > 0) || !(mediaHeight > 0) || !(pixelsPerPoint > 0)) {
        return whole;
    }
    // The page upright, before /Rotate turns it: w x h pixels, y downwards. The drawn raster's
    // size is rounded, the drawing's scale is not.
    const double s = pixelsPerPoint;
    const double w = mediaWidth * s;
    const double h = mediaHeight * s;
    const double left = (crop.left - media.left) * s;
    const double right = (crop.right - media.left) * s;
    const double top = (media.top - crop.top) * s;
    const double bottom = (media.top - crop.bottom) * s;
    // The upright rectangle turned clockwise as the page is: its columns x0..x1, rows y0..y1.
    struct Edges {
        double x0, x1, y0, y1;
    };
    Edges turned{left, right, top, bottom};
    switch (((page.rotate % 360) + 360) % 360) {
    case 90:
        turned = {h - bottom, h - top, left, right};
        break;
    case 180:
        turned = {w - right, w - left, h - bottom, h - top};
        break;
    case 270:
        turned = {top, bottom, w - right, w - left};
        break;
    default:
        break;
    }
    const Span columns = SpanOf(turned.x0, turned.x1, drawnWidth);
    const Span rows = SpanOf(turned.y0, turned.y1, drawnHeight);
    if (columns.size < 1 || rows.size < 1) {
        return whole;
    }
    return {columns.start, rows.start, columns.size, rows.size};
}

std::array<double, 6> WindowTransform(const std::array<double, 6>& drawn,
                                      const PixelWindow& window) {
    std::array<double, 6> shifted = drawn;
    shifted[0] = drawn[0] + window.x * drawn[1] + window.y * drawn[2];
    shifted[3] = drawn[3] + window.x * drawn[4] + window.y * drawn[5];
    return shifted;
}

} // namespace converter
