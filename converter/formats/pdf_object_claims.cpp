#include "converter/formats/pdf_object_claims.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace converter {
namespace {

bool IsWhitespace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c) {
    return std::string_view("[]<>()/{}%").find(c) != std::string_view::npos;
}

// The words of a PDF from an offset on, as its parser splits them: at whitespace, and with each
// delimiter a word of its own.
class Words {
  public:
    Words(const ReadAt& read, std::uint64_t fileSize, std::uint64_t at)
        : read_(read), fileSize_(fileSize), at_(at) {}

    // The next word, or nothing at the file's end.
    std::optional<std::string> Next() {
        while (at_ < fileSize_ && IsWhitespace(Peek())) {
            ++at_;
        }
        if (at_ >= fileSize_) {
            return std::nullopt;
        }
        std::string word(1, Peek());
        ++at_;
        if (IsDelimiter(word[0])) {
            return word;
        }
        constexpr std::size_t kLongestWord = 32;
        while (at_ < fileSize_ && !IsWhitespace(Peek()) && !IsDelimiter(Peek()) &&
               word.size() < kLongestWord) {
            word += Peek();
            ++at_;
        }
        return word;
    }

    bool StartsWithWhitespace() { return at_ < fileSize_ && IsWhitespace(Peek()); }

  private:
    char Peek() {
        if (at_ < bufferStart_ || at_ >= bufferStart_ + buffer_.size()) {
            bufferStart_ = at_;
            buffer_.resize(
                static_cast<std::size_t>(std::min<std::uint64_t>(4096, fileSize_ - at_)));
            if (!read_(bufferStart_, buffer_)) {
                // Unreadable from here on: the words end.
                fileSize_ = at_;
                buffer_.assign(1, '\0');
            }
        }
        return static_cast<char>(buffer_[static_cast<std::size_t>(at_ - bufferStart_)]);
    }

    const ReadAt& read_;
    std::uint64_t fileSize_;
    std::uint64_t at_;
    std::uint64_t bufferStart_ = 0;
    std::vector<std::uint8_t> buffer_;
};

std::optional<std::uint64_t> NumberOf(const std::optional<std::string>& word) {
    constexpr std::size_t kMostDigits = 18;
    if (!word || word->empty() || word->size() > kMostDigits ||
        !std::all_of(word->begin(), word->end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoull(*word);
}

// "/Size N" of a trailer or a cross-reference stream.
std::uint64_t SizeClaim(Words& words) {
    return words.StartsWithWhitespace() ? NumberOf(words.Next()).value_or(0) : 0;
}

// The object numbers a "first count" pair names.
struct NumberRange {
    std::uint64_t first = 0;
    std::uint64_t count = 0;
};

// The next two words as such a pair, or nothing when they are no pair of numbers.
std::optional<NumberRange> NextRange(Words& words) {
    const auto first = NumberOf(words.Next());
    const auto count = first ? NumberOf(words.Next()) : std::nullopt;
    if (!count) {
        return std::nullopt;
    }
    return NumberRange{*first, *count};
}

// "/Index [first count ...]" of a cross-reference stream.
std::uint64_t IndexClaim(Words& words) {
    if (words.Next() != "[") {
        return 0;
    }
    std::uint64_t claim = 0;
    while (const auto range = NextRange(words)) {
        claim = std::max(claim, range->first + range->count);
    }
    return claim;
}

// A classic table: subsections of a "first count" line and count entries of three words each, as
// Poppler reads them, up to the trailer or the first word that fits neither.
std::uint64_t TableClaim(Words& words) {
    if (!words.StartsWithWhitespace()) {
        return 0;
    }
    std::uint64_t claim = 0;
    while (const auto range = NextRange(words)) {
        claim = std::max(claim, range->first + range->count);
        for (std::uint64_t word = 0; word < 3 * range->count; ++word) {
            const auto entry = words.Next();
            if (!entry || (!NumberOf(entry) && entry != "n" && entry != "f")) {
                return claim;
            }
        }
    }
    return claim;
}

// Whether the byte before `at` (the file's offset; `inChunk` within text) is whitespace or the
// file's start.
bool AloneAt(const ReadAt& read, std::uint64_t at, std::string_view text, std::size_t inChunk) {
    if (inChunk > 0) {
        return IsWhitespace(text[inChunk - 1]);
    }
    std::array<std::uint8_t, 1> before{};
    return at == 0 || (read(at - 1, before) && IsWhitespace(static_cast<char>(before[0])));
}

} // namespace

std::uint64_t ClaimedPdfObjects(const ReadAt& read, std::uint64_t fileSize) {
    constexpr std::string_view kSize = "/Size";
    constexpr std::string_view kIndex = "/Index";
    constexpr std::string_view kTable = "xref";
    // Chunks overlap by a keyword's length, so that none is missed at a border.
    constexpr std::size_t kChunk = 1 << 20;
    constexpr std::size_t kOverlap = 8;
    std::vector<std::uint8_t> chunk;
    std::uint64_t claim = 0;
    for (std::uint64_t start = 0; start < fileSize; start += kChunk - kOverlap) {
        chunk.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, fileSize - start)));
        if (!read(start, chunk)) {
            break;
        }
        const std::string_view text(reinterpret_cast<const char*>(chunk.data()), chunk.size());
        const bool last = start + chunk.size() >= fileSize;
        const std::size_t ownEnd = last ? text.size() : text.size() - kOverlap;
        for (const std::string_view keyword : {kSize, kIndex, kTable}) {
            for (std::size_t at = text.find(keyword); at != std::string_view::npos && at < ownEnd;
                 at = text.find(keyword, at + 1)) {
                // "startxref" names where a table is; only "xref" alone starts one.
                if (keyword == kTable && !AloneAt(read, start + at, text, at)) {
                    continue;
                }
                Words words(read, fileSize, start + at + keyword.size());
                const std::uint64_t found = keyword == kSize    ? SizeClaim(words)
                                            : keyword == kIndex ? IndexClaim(words)
                                                                : TableClaim(words);
                claim = std::max(claim, found);
            }
        }
        if (last) {
            break;
        }
    }
    return claim;
}

} // namespace converter
