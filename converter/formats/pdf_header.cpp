/*
 * Recognises a PDF whose header is not at its first byte and builds a GDAL virtual file name that
 * skips the bytes before it.
 */
#include "converter/formats/pdf_header.h"

#include <algorithm>
#include <string_view>

namespace converter {
namespace {

constexpr std::string_view kHeader = "%PDF-";

// The signatures of the other six formats: such a file is never read as a PDF.
bool StartsAsAnotherImage(std::string_view start) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero bytes inside the TIFF signatures; read as a plain C string, the
    // second would shrink to "MM".
    constexpr std::string_view kSignatures[] = {"II*\0"sv,   "MM\0*"sv, "\xFF\xD8\xFF"sv,
                                                "\x89PNG"sv, "BM"sv,    "GIF8"sv};
    return std::any_of(
        std::begin(kSignatures), std::end(kSignatures),
        [start](std::string_view signature) { return start.starts_with(signature); });
}

} // namespace

std::optional<std::size_t> PdfHeaderOffset(std::span<const std::uint8_t> start) {
    const std::string_view text(reinterpret_cast<const char*>(start.data()),
                                std::min(start.size(), kPdfHeaderSearch));
    const std::size_t header = text.find(kHeader);
    // Offset 0 gives nothing, as there is nothing to skip; IsPdf tests that case itself.
    if (header == std::string_view::npos || header == 0 || StartsAsAnotherImage(text)) {
        return std::nullopt;
    }
    return header;
}

bool IsPdf(std::span<const std::uint8_t> start) {
    const std::string_view text(reinterpret_cast<const char*>(start.data()), start.size());
    return text.starts_with(kHeader) || PdfHeaderOffset(start).has_value();
}

std::string PdfFromHeader(const std::string& source, std::size_t offset, std::uint64_t fileSize) {
    // Offset 10 in a file of 110 bytes gives "/vsisubfile/10_100," and the source; an offset
    // beyond fileSize would wrap the unsigned subtraction.
    return "/vsisubfile/" + std::to_string(offset) + "_" + std::to_string(fileSize - offset) + "," +
           source;
}

} // namespace converter
