/*
 * Reads TIFF directories through the caller's read function and looks up single fields in them.
 * The header gives the byte order, the classic or BigTIFF layout and the first directory's offset;
 * ReadAtOffset loads the entries found there, and VisitChain follows the link behind them to the
 * next directory. Entries are kept as raw bytes and decoded at each lookup, with the two layout
 * flags stored beside them. Values too long for an entry stay in the file, so the methods that
 * fetch them take the read function again, and it must read the same file.
 */
#include "converter/formats/tiff_directory.h"

#include <algorithm>
#include <array>
#include <set>

namespace converter {
namespace {

constexpr std::uint32_t kAsciiType = 2;
constexpr std::uint32_t kShortType = 3;
constexpr std::uint32_t kLongType = 4;
constexpr std::uint32_t kRationalType = 5;
constexpr std::uint32_t kLong8Type = 16;
// Values of an array field read at a time.
constexpr std::size_t kValuesAtOnce = 8192;
// A directory larger than this is no TIF a viewer reads either.
constexpr std::uint64_t kMostEntries = 4096;
// An ASCII field longer than this is not one the converter looks for.
constexpr std::uint64_t kLongestAscii = 4096;

struct Header {
    bool bigEndian = false;
    bool bigTiff = false;
    std::uint64_t first = 0;
};

// Eight bytes are enough for a classic header; the sixteen of a BigTIFF are asked for only once
// the version is known, so a very short classic file is not refused.
std::optional<Header> ReadHeader(const ReadAt& read) {
    std::array<std::uint8_t, 16> bytes{};
    if (!read(0, std::span(bytes).first(8))) {
        return std::nullopt;
    }
    Header header;
    if (bytes[0] == 'M' && bytes[1] == 'M') {
        header.bigEndian = true;
    } else if (bytes[0] != 'I' || bytes[1] != 'I') {
        return std::nullopt;
    }
    const std::uint32_t version = Read16(bytes, 2, header.bigEndian);
    // 42 marks a classic TIFF and 43 a BigTIFF, stored in the byte order the first two bytes name.
    header.bigTiff = version == 43;
    if (version != 42 && !header.bigTiff) {
        return std::nullopt;
    }
    header.first = Read32(bytes, 4, header.bigEndian);
    if (header.bigTiff) {
        if (!read(0, bytes)) {
            return std::nullopt;
        }
        // Replaces the word taken from byte 4, which is no directory offset in a BigTIFF: there
        // the offset is eight bytes long and starts at byte 8.
        header.first = Read64(bytes, 8, header.bigEndian);
    }
    return header;
}

} // namespace

std::optional<TiffDirectory> TiffDirectory::ReadAtOffset(const ReadAt& read, std::uint64_t at,
                                                         bool bigEndian, bool bigTiff,
                                                         std::uint64_t& next) {
    TiffDirectory directory;
    directory.bigEndian_ = bigEndian;
    directory.bigTiff_ = bigTiff;
    const std::size_t countSize = bigTiff ? 8 : 2;
    // An entry is a tag, a type, a count and a value field: 2 + 2 + 4 + 4 = 12 bytes, or 2 + 2 + 8
    // + 8 = 20 in a BigTIFF.
    const std::size_t entrySize = bigTiff ? 20 : 12;
    std::array<std::uint8_t, 8> countBytes{};
    if (!read(at, std::span(countBytes).first(countSize))) {
        return std::nullopt;
    }
    const std::uint64_t count =
        bigTiff ? Read64(countBytes, 0, bigEndian) : Read16(countBytes, 0, bigEndian);
    // Checked before the entries are allocated, so a damaged count costs at most 4096 * 20 = 81920
    // bytes.
    if (count == 0 || count > kMostEntries) {
        return std::nullopt;
    }
    directory.entries_.resize(static_cast<std::size_t>(count) * entrySize);
    if (!read(at + countSize, directory.entries_)) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 8> nextBytes{};
    const std::size_t nextSize = bigTiff ? 8 : 4;
    // Stays 0 when the link cannot be read: the directory itself is still good, and the chain just
    // ends after it.
    next = 0;
    if (read(at + countSize + directory.entries_.size(), std::span(nextBytes).first(nextSize))) {
        next = bigTiff ? Read64(nextBytes, 0, bigEndian) : Read32(nextBytes, 0, bigEndian);
    }
    return directory;
}

std::optional<TiffDirectory> TiffDirectory::ReadFirst(const ReadAt& read) {
    const auto header = ReadHeader(read);
    if (!header) {
        return std::nullopt;
    }
    std::uint64_t next = 0;
    return ReadAtOffset(read, header->first, header->bigEndian, header->bigTiff, next);
}

void TiffDirectory::VisitChain(const ReadAt& read, std::size_t most,
                               const std::function<bool(const TiffDirectory&)>& visit) {
    const auto header = ReadHeader(read);
    if (!header) {
        return;
    }
    // A chain that points back into itself would never end.
    std::set<std::uint64_t> seen;
    // The set of offsets seen also counts the directories visited, which is what holds the walk to
    // `most`.
    for (std::uint64_t at = header->first; at != 0 && seen.size() < most;) {
        if (!seen.insert(at).second) {
            return;
        }
        std::uint64_t next = 0;
        const auto directory = ReadAtOffset(read, at, header->bigEndian, header->bigTiff, next);
        if (!directory || !visit(*directory)) {
            return;
        }
        at = next;
    }
}

// Walks the chain from its start, as a directory can be reached only through the one before it.
// Index 2 visits three directories; in a chain of two nothing is found and the result is none.
std::optional<TiffDirectory> TiffDirectory::ReadIndex(const ReadAt& read, std::size_t index) {
    std::optional<TiffDirectory> found;
    std::size_t at = 0;
    VisitChain(read, index + 1, [&](const TiffDirectory& directory) {
        if (at++ == index) {
            found = directory;
        }
        return true;
    });
    return found;
}

// The first entry with the tag decides: with another type or a count of 0 the search ends there. A
// caller that accepts several types calls once for each, and a place returned has at least one
// value.
std::optional<std::size_t> TiffDirectory::Find(std::uint32_t tag, std::uint32_t type) const {
    const std::size_t entrySize = bigTiff_ ? 20 : 12;
    for (std::size_t at = 0; at < entries_.size(); at += entrySize) {
        if (Read16(entries_, at, bigEndian_) != tag) {
            continue;
        }
        if (Read16(entries_, at + 2, bigEndian_) != type || CountAt(at) == 0) {
            return std::nullopt;
        }
        return at;
    }
    return std::nullopt;
}

std::uint64_t TiffDirectory::CountAt(std::size_t at) const {
    return WordAt(at + 4);
}

std::size_t TiffDirectory::ValueAt(std::size_t at) const {
    return at + (bigTiff_ ? 12 : 8);
}

std::uint64_t TiffDirectory::WordAt(std::size_t at) const {
    return bigTiff_ ? Read64(entries_, at, bigEndian_) : Read32(entries_, at, bigEndian_);
}

std::optional<std::uint32_t> TiffDirectory::Short(std::uint32_t tag) const {
    const auto at = Find(tag, kShortType);
    if (!at) {
        return std::nullopt;
    }
    // A SHORT sits at the start of the value field, whatever the byte order.
    return Read16(entries_, ValueAt(*at), bigEndian_);
}

// TIFF lets a writer store sizes such as the width as SHORT or LONG, so both are tried; any other
// type gives none.
std::optional<std::uint32_t> TiffDirectory::Number(std::uint32_t tag) const {
    if (const auto value = Short(tag)) {
        return value;
    }
    const auto at = Find(tag, kLongType);
    if (!at) {
        return std::nullopt;
    }
    return Read32(entries_, ValueAt(*at), bigEndian_);
}

std::optional<std::string> TiffDirectory::Ascii(std::uint32_t tag, const ReadAt& read) const {
    const auto at = Find(tag, kAsciiType);
    if (!at) {
        return std::nullopt;
    }
    const std::uint64_t count = CountAt(*at);
    if (count > kLongestAscii) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    const std::size_t inline_ = bigTiff_ ? 8 : 4;
    const std::size_t valueAt = ValueAt(*at);
    // Up to four bytes, or eight in a BigTIFF, sit in the entry itself; longer text lies where the
    // value field points.
    if (bytes.size() <= inline_) {
        std::copy_n(entries_.begin() + static_cast<std::ptrdiff_t>(valueAt), bytes.size(),
                    bytes.begin());
    } else {
        if (!read(WordAt(valueAt), bytes)) {
            return std::nullopt;
        }
    }
    std::string text(bytes.begin(), bytes.end());
    // Without a NUL, find gives npos, the largest size, and the minimum keeps the whole text.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

std::optional<double> TiffDirectory::Rational(std::uint32_t tag, const ReadAt& read) const {
    const auto at = Find(tag, kRationalType);
    if (!at) {
        return std::nullopt;
    }
    // Eight bytes: in the value field of a BigTIFF entry, elsewhere where a classic one points.
    std::array<std::uint8_t, 8> value{};
    if (bigTiff_) {
        std::copy_n(entries_.begin() + static_cast<std::ptrdiff_t>(ValueAt(*at)), value.size(),
                    value.begin());
    } else if (!read(WordAt(ValueAt(*at)), value)) {
        return std::nullopt;
    }
    // The numerator comes first, both unsigned: 3000000 over 10000 gives 300.
    const std::uint32_t numerator = Read32(value, 0, bigEndian_);
    const std::uint32_t denominator = Read32(value, 4, bigEndian_);
    if (denominator == 0) {
        return std::nullopt;
    }
    return static_cast<double>(numerator) / denominator;
}

// The type under which the tag is found sets `size`, and `size` alone then tells how each value is
// decoded and how far apart the values lie.
std::optional<std::uint64_t>
TiffDirectory::VisitNumbers(std::uint32_t tag, const ReadAt& read,
                            const std::function<void(std::uint64_t)>& visit) const {
    std::size_t size = 2;
    auto at = Find(tag, kShortType);
    if (!at) {
        size = 4;
        at = Find(tag, kLongType);
    }
    if (!at) {
        size = 8;
        at = Find(tag, kLong8Type);
    }
    if (!at) {
        return std::nullopt;
    }
    const std::uint64_t count = CountAt(*at);
    const std::size_t valueAt = ValueAt(*at);
    const auto value = [&](std::span<const std::uint8_t> bytes, std::size_t from) {
        return size == 2   ? std::uint64_t{Read16(bytes, from, bigEndian_)}
               : size == 4 ? std::uint64_t{Read32(bytes, from, bigEndian_)}
                           : Read64(bytes, from, bigEndian_);
    };
    // Values that fit the entry's value field sit there, the others where it points.
    if (count <= (bigTiff_ ? 8u : 4u) / size) {
        // A classic entry holds two SHORTs or one LONG, a BigTIFF entry four, two or one LONG8.
        // For a LONG8 in a classic file 4 / 8 is 0, so its values are sought where the entry
        // points.
        for (std::uint64_t i = 0; i < count; ++i) {
            visit(value(entries_, valueAt + static_cast<std::size_t>(i) * size));
        }
        return count;
    }
    const std::uint64_t offset = WordAt(valueAt);
    std::vector<std::uint8_t> piece;
    for (std::uint64_t done = 0; done < count;) {
        // The buffer depends on the piece and not on the file's count: 20000 values come as 8192,
        // 8192 and 3616.
        const std::uint64_t values = std::min<std::uint64_t>(kValuesAtOnce, count - done);
        piece.resize(static_cast<std::size_t>(values) * size);
        // A sum smaller than `offset` has wrapped past 64 bits and would read from the wrong
        // place.
        if (offset + done * size < offset || !read(offset + done * size, piece)) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < values; ++i) {
            visit(value(piece, i * size));
        }
        done += values;
    }
    return count;
}

} // namespace converter
