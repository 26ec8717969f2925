// The TIFF walk on any bytes, classic and BigTIFF: to an image's Orientation tag, along the whole
// chain of directories (which tells a TIF's pages), and to an ASCII field (a page file's mark).
#include "converter/formats/tiff_directory.h"
#include "converter/formats/tiff_orientation.h"
#include "tests/support/read_at_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const converter::ReadAt read = test_support::FromMemory({data, size});
    const int orientation = converter::TiffOrientation(read);
    if (orientation < 1 || orientation > 8) {
        __builtin_trap();
    }
    std::size_t directories = 0;
    converter::TiffDirectory::VisitChain(read, 64, [&](const converter::TiffDirectory& directory) {
        ++directories;
        directory.Number(254);
        if (const auto name = directory.Ascii(269, read); name && name->size() > 4096) {
            __builtin_trap();
        }
        return true;
    });
    if (directories > 64 || converter::TiffOrientation(read, directories) != 1) {
        __builtin_trap();
    }
    return 0;
}
