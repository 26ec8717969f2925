#pragma once
// A PDF with bytes before its "%PDF-" header (left by a mail program or a download tool), which
// viewers open; GDAL's library looks for the header at the very start only.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace converter {

// Viewers look as far as this for the header.
inline constexpr std::size_t kPdfHeaderSearch = 1024;

// Where the header begins when something comes before it; nothing when the file starts with it,
// has none in its first kilobyte, or starts as another image does.
std::optional<std::size_t> PdfHeaderOffset(std::span<const std::uint8_t> start);

// Whether the file is a PDF: its header at the very start, or after other bytes as above.
bool IsPdf(std::span<const std::uint8_t> start);

// The name under which GDAL's library reads the file from its header on.
std::string PdfFromHeader(const std::string& source, std::size_t offset, std::uint64_t fileSize);

} // namespace converter
