#include "conversion/settings_file.h"

#include "conversion/remembered_folder.h"
#include "conversion/settings_encoding.h"
#include "conversion/strip_quotes.h"
#include "helpers/app_folder.h"
#include "helpers/unique_handle.h"
#include "helpers/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <optional>

namespace conversion {
namespace {

using ZezirUra::Utf8Text;
using ZezirUra::WideText;

constexpr const wchar_t* kSection = L"System";
constexpr const wchar_t* kKey = L"Image File Path";
constexpr const wchar_t* kAtOnceKey = L"Conversions At Once";
constexpr char kUtf16Mark[] = "\xFF\xFE";

// The profile reader takes one pair of quotes off a value that starts and ends with the same
// quote; a value that looks so itself gets one more pair, so that it comes back as it went in.
std::wstring ProfileValue(std::wstring value) {
    const bool enclosed = value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
                          value.back() == value.front();
    return enclosed ? L"\"" + value + L"\"" : value;
}

// One value of the section as the profile reader gives it back, or the fallback when the file has
// none. The call cuts a value that does not fit (returning size - 1), so the buffer grows until
// it fits.
std::wstring ReadValue(const std::wstring& path, const wchar_t* key, const std::wstring& fallback) {
    std::wstring value(fallback.size() + 2048, L'\0');
    for (;;) {
        const DWORD length =
            ::GetPrivateProfileStringW(kSection, key, fallback.c_str(), value.data(),
                                       static_cast<DWORD>(value.size()), path.c_str());
        if (length + 1 < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(value.size() * 2);
    }
}

// The whole file, or none when it cannot be read.
std::optional<std::string> ReadBytes(const std::wstring& path) {
    const ZezirUra::UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                        OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.Get(), &size) || size.QuadPart > (1 << 24)) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() &&
        (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
    const ZezirUra::UniqueFileHandle file(::CreateFileW(
        path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file &&
           ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                       nullptr) &&
           written == bytes.size() && ::FlushFileBuffers(file.Get());
}

// The system's ANSI code page, which the former program wrote; this program's own may be UTF-8
// through its manifest.
UINT SystemCodePage() {
    UINT codePage = 0;
    if (::GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                         reinterpret_cast<LPWSTR>(&codePage),
                         sizeof codePage / sizeof(wchar_t)) == 0 ||
        codePage == 0) {
        return ::GetACP();
    }
    return codePage;
}

std::wstring Decode(UINT codePage, std::string_view bytes) {
    std::wstring text(bytes.size(), L'\0');
    text.resize(static_cast<std::size_t>(
        ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                              text.data(), static_cast<int>(text.size()))));
    return text;
}

// The file's text in UTF-16, however it was written.
std::wstring DecodeFile(std::string_view bytes) {
    switch (DetectSettingsEncoding(bytes)) {
    case SettingsEncoding::Utf16: {
        bytes.remove_prefix(2);
        std::wstring text(bytes.size() / 2, L'\0');
        for (std::size_t i = 0; i < text.size(); ++i) {
            text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        }
        return text;
    }
    case SettingsEncoding::Utf8:
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
            bytes.remove_prefix(3);
        }
        return Decode(CP_UTF8, bytes);
    case SettingsEncoding::SystemAnsi:
        break;
    }
    return Decode(SystemCodePage(), bytes);
}

std::string EncodeUtf16(std::wstring_view text) {
    std::string bytes(kUtf16Mark, 2);
    for (const wchar_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    return bytes;
}

// The text in the system's ANSI code page, or none when a character has no place there, or when
// the bytes would read back as UTF-8.
std::optional<std::string> EncodeSystemAnsi(std::wstring_view text) {
    const UINT codePage = SystemCodePage();
    const int size = ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          size, nullptr, nullptr);
    if (Decode(codePage, bytes) != text ||
        (codePage != CP_UTF8 && DetectSettingsEncoding(bytes) != SettingsEncoding::SystemAnsi)) {
        return std::nullopt;
    }
    return bytes;
}

// The file as the profile reader should see it. The reader takes a file without a byte-order
// mark in this program's code page, which need not be the one the file was written in: such a
// file is read from a UTF-16 twin in the temporary folder.
class ReadableSettings {
  public:
    explicit ReadableSettings(const std::wstring& path) : path_(path) {
        const std::optional<std::string> bytes = ReadBytes(path);
        if (!bytes || DetectSettingsEncoding(*bytes) == SettingsEncoding::Utf16 ||
            std::none_of(bytes->begin(), bytes->end(),
                         [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            return;
        }
        wchar_t folder[MAX_PATH + 1] = {};
        wchar_t twin[MAX_PATH + 1] = {};
        const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
        if (length == 0 || length > MAX_PATH || ::GetTempFileNameW(folder, L"ict", 0, twin) == 0) {
            return;
        }
        twin_ = twin;
        if (WriteBytes(twin_, EncodeUtf16(DecodeFile(*bytes)))) {
            path_ = twin_;
        }
    }
    ~ReadableSettings() {
        if (!twin_.empty()) {
            ::DeleteFileW(twin_.c_str());
        }
    }
    ReadableSettings(const ReadableSettings&) = delete;
    ReadableSettings& operator=(const ReadableSettings&) = delete;

    const std::wstring& Path() const { return path_; }

  private:
    std::wstring path_;
    std::wstring twin_;
};

// The draft in the system's ANSI code page when all of it fits there, so that the former program
// reads it too; otherwise it stays UTF-16, which every Windows' profile functions read.
bool SettleEncoding(const std::wstring& draft) {
    const std::optional<std::string> bytes = ReadBytes(draft);
    if (!bytes) {
        return false;
    }
    if (DetectSettingsEncoding(*bytes) != SettingsEncoding::Utf16) {
        return true;
    }
    const std::optional<std::string> ansi = EncodeSystemAnsi(DecodeFile(*bytes));
    return !ansi || WriteBytes(draft, *ansi);
}

} // namespace

SettingsFile::SettingsFile() : path_(ZezirUra::AppFolder() + "\\ImageConvertTarv.ini") {}

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

std::string SettingsFile::ReadImageFolder(const std::string& defaultValue) const {
    const ReadableSettings settings(WideText(path_));
    return Utf8Text(ReadValue(settings.Path(), kKey, WideText(defaultValue)));
}

std::size_t SettingsFile::ReadConversionsAtOnce() const {
    // Read as text, as the number rule wants to see all of it: the profile's own number reading
    // takes the digits a text begins with and turns a negative number into a very large one.
    const ReadableSettings settings(WideText(path_));
    return ConversionsAtOnceFrom(Utf8Text(ReadValue(settings.Path(), kAtOnceKey, L"")));
}

// The value goes through the UTF-16 call: the ANSI one converts it into a string of at most
// 32,766 characters and, given a longer one, goes on with a pointer it never set, writing
// whatever it points to into the file and corrupting the heap. The change is made in a copy of
// the file, in UTF-16 so that it holds any character, and checked there; only a copy that holds
// exactly the text replaces the file, so a failed write leaves the file as it was. Every other
// section and key is carried over, read in whatever form the file had.
bool SettingsFile::WriteImageFolder(const std::string& folderText) const {
    if (!Rememberable(folderText)) {
        return false;
    }
    const std::wstring value = WideText(StripQuotes(folderText));
    const std::wstring path = WideText(path_);
    const std::wstring draft = path + L".new";
    std::wstring text;
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        const std::optional<std::string> bytes = ReadBytes(path);
        if (!bytes) {
            return false;
        }
        text = DecodeFile(*bytes);
    }
    // With all else none, the profile call drops what it keeps of the file, so the check reads
    // the file.
    const bool written = WriteBytes(draft, EncodeUtf16(text)) &&
                         ::WritePrivateProfileStringW(kSection, kKey, ProfileValue(value).c_str(),
                                                      draft.c_str()) != 0 &&
                         (::WritePrivateProfileStringW(nullptr, nullptr, nullptr, draft.c_str()),
                          SettleEncoding(draft)) &&
                         ReadValue(ReadableSettings(draft).Path(), kKey, value + L"?") == value &&
                         ::MoveFileExW(draft.c_str(), path.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!written) {
        ::DeleteFileW(draft.c_str());
    }
    return written;
}

} // namespace conversion
