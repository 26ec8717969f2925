// The whole road of one image on any bytes: our readers, GDAL's drivers (Debian's library), the
// turning and the TIF writer. Whatever the bytes, the conversion ends with a verdict, never a
// crash; run with a memory limit (run-fuzzers.sh), it also finds a header that makes the
// converter allocate by a claimed size that the file's data never fills.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "converter/program/arguments.h"
#include "converter/program/convert_image.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own, made once: the source and its target are written there.
const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("fuzz_conversion." + std::to_string(getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // GDAL's RIK driver knows an old RIK by its name only; every other format is told by its
    // bytes, whatever the name.
    const fs::path source = Folder() / "source.rik";
    const fs::path target = Folder() / "target.tif";
    {
        std::ofstream file(source, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    converter::Arguments arguments;
    arguments.source = source.string();
    arguments.target = target.string();
    // A small page: a PDF's page is drawn at its stated size, which is no claim of data.
    arguments.choices.pdfDpi = converter::kLowestPdfDpi;
    std::ostringstream out;
    std::ostringstream err;
    const int code = converter::ConvertImage(arguments, {}, out, err);
    if (code != converter::kConverted && code != converter::kFailed) {
        __builtin_trap();
    }
    // A failure says why in one line.
    if (code == converter::kFailed && err.str().find("\" not converted: ") == std::string::npos) {
        __builtin_trap();
    }
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(Folder(), error)) {
        fs::remove(entry.path(), error);
    }
    return 0;
}
