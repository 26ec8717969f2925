#include "conversion/settings_file.h"

#include "conversion/remembered_folder.h"
#include "conversion/strip_quotes.h"
#include "helpers/app_folder.h"
#include "helpers/wide_text.h"

#include <windows.h>

namespace conversion {
namespace {

constexpr const char* kSection = "System";
constexpr const char* kKey = "Image File Path";
constexpr const char* kAtOnceKey = "Conversions At Once";
constexpr const wchar_t* kSectionW = L"System";
constexpr const wchar_t* kKeyW = L"Image File Path";

// The profile reader takes one pair of quotes off a value that starts and ends with the same
// quote; a value that looks so itself gets one more pair, so that it comes back as it went in.
std::wstring ProfileValue(std::wstring value) {
    const bool enclosed = value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
                          value.back() == value.front();
    return enclosed ? L"\"" + value + L"\"" : value;
}

// The value as the profile reader gives it back, or the fallback when it has none.
std::wstring ReadWide(const std::wstring& path, const std::wstring& fallback) {
    std::wstring value(fallback.size() + 2048, L'\0');
    for (;;) {
        const DWORD length =
            ::GetPrivateProfileStringW(kSectionW, kKeyW, fallback.c_str(), value.data(),
                                       static_cast<DWORD>(value.size()), path.c_str());
        if (length + 1 < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(value.size() * 2);
    }
}

// One value of the section as text, or the fallback when the file has none. The call cuts a value
// that does not fit (returning size - 1), so the buffer grows until it fits.
std::string ReadValue(const std::string& path, const char* key, const std::string& fallback) {
    std::string value(fallback.size() + 2048, '\0');
    for (;;) {
        const DWORD length =
            ::GetPrivateProfileStringA(kSection, key, fallback.c_str(), value.data(),
                                       static_cast<DWORD>(value.size()), path.c_str());
        if (length + 1 < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(value.size() * 2);
    }
}

} // namespace

SettingsFile::SettingsFile() : path_(ZezirUra::AppFolder() + "\\ImageConvertTarv.ini") {}

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

std::string SettingsFile::ReadImageFolder(const std::string& defaultValue) const {
    return ReadValue(path_, kKey, defaultValue);
}

std::size_t SettingsFile::ReadConversionsAtOnce() const {
    // Read as text, as the number rule wants to see all of it: the profile's own number reading
    // takes the digits a text begins with and turns a negative number into a very large one.
    return ConversionsAtOnceFrom(ReadValue(path_, kAtOnceKey, ""));
}

// The value goes through the UTF-16 call: the ANSI one converts it into a string of at most
// 32,766 characters and, given a longer one, goes on with a pointer it never set, writing
// whatever it points to into the file and corrupting the heap. The change is made in a copy of
// the file and checked there; only a copy that holds exactly the text replaces the file, so a
// failed write leaves the file as it was.
bool SettingsFile::WriteImageFolder(const std::string& folderText) const {
    if (!Rememberable(folderText)) {
        return false;
    }
    const std::wstring value = ZezirUra::WideText(StripQuotes(folderText));
    const std::string draft = path_ + ".new";
    const std::wstring draftW = ZezirUra::WideText(draft);
    ::DeleteFileA(draft.c_str());
    if (::GetFileAttributesA(path_.c_str()) != INVALID_FILE_ATTRIBUTES &&
        !::CopyFileA(path_.c_str(), draft.c_str(), FALSE)) {
        return false;
    }
    // With all else none, the call drops what it keeps of the file, so the check reads the file.
    const bool written = ::WritePrivateProfileStringW(kSectionW, kKeyW, ProfileValue(value).c_str(),
                                                      draftW.c_str()) != 0 &&
                         (::WritePrivateProfileStringW(nullptr, nullptr, nullptr, draftW.c_str()),
                          ReadWide(draftW, value + L"?") == value) &&
                         ::MoveFileExA(draft.c_str(), path_.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!written) {
        ::DeleteFileA(draft.c_str());
    }
    return written;
}

} // namespace conversion
