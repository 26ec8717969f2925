#include "conversion/settings_file.h"

#include "conversion/remembered_folder.h"
#include "conversion/strip_quotes.h"
#include "helpers/app_folder.h"
#include "helpers/wide_text.h"

#include <windows.h>

namespace conversion {
namespace {

using ZezirUra::Utf8Text;
using ZezirUra::WideText;

constexpr const wchar_t* kSection = L"System";
constexpr const wchar_t* kKey = L"Image File Path";
constexpr const wchar_t* kAtOnceKey = L"Conversions At Once";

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

} // namespace

SettingsFile::SettingsFile() : path_(ZezirUra::AppFolder() + "\\ImageConvertTarv.ini") {}

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

std::string SettingsFile::ReadImageFolder(const std::string& defaultValue) const {
    return Utf8Text(ReadValue(WideText(path_), kKey, WideText(defaultValue)));
}

std::size_t SettingsFile::ReadConversionsAtOnce() const {
    // Read as text, as the number rule wants to see all of it: the profile's own number reading
    // takes the digits a text begins with and turns a negative number into a very large one.
    return ConversionsAtOnceFrom(Utf8Text(ReadValue(WideText(path_), kAtOnceKey, L"")));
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
    const std::wstring value = WideText(StripQuotes(folderText));
    const std::wstring path = WideText(path_);
    const std::wstring draft = path + L".new";
    ::DeleteFileW(draft.c_str());
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES &&
        !::CopyFileW(path.c_str(), draft.c_str(), FALSE)) {
        return false;
    }
    // With all else none, the call drops what it keeps of the file, so the check reads the file.
    const bool written = ::WritePrivateProfileStringW(kSection, kKey, ProfileValue(value).c_str(),
                                                      draft.c_str()) != 0 &&
                         (::WritePrivateProfileStringW(nullptr, nullptr, nullptr, draft.c_str()),
                          ReadValue(draft, kKey, value + L"?") == value) &&
                         ::MoveFileExW(draft.c_str(), path.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!written) {
        ::DeleteFileW(draft.c_str());
    }
    return written;
}

} // namespace conversion
