// A GIF's screen and its first image's place, on any bytes, and the canvas placed from them: the
// canvas holds its screen and never less than the image's own size.
#include "converter/decisions/gif_canvas.h"
#include "converter/formats/gif_screen.h"
#include "tests/support/read_at_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto screen = converter::ReadGifScreen(test_support::FromMemory({data, size}));
    if (!screen) {
        return 0;
    }
    const auto canvas =
        converter::PlaceFirstImage(*screen, screen->imageWidth, screen->imageHeight);
    if (canvas && (canvas->width != screen->width || canvas->height != screen->height ||
                   canvas->width < screen->imageWidth || canvas->height < screen->imageHeight)) {
        __builtin_trap();
    }
    return 0;
}
