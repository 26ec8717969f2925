#include "conversion/settings_file.h"

#include "conversion/strip_quotes.h"
#include "helpers/app_folder.h"

#include <windows.h>

namespace conversion {
namespace {

constexpr const char* kSection = "System";
constexpr const char* kKey = "Image File Path";
constexpr const char* kAtOnceKey = "Conversions At Once";

} // namespace

SettingsFile::SettingsFile() : path_(ZezirUra::AppFolder() + "\\ImageConvertTarv.ini") {}

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

std::string SettingsFile::ReadImageFolder(const std::string& defaultValue) const {
    // The call cuts a value that does not fit (returning size - 1), so grow until it fits.
    std::string value(2048, '\0');
    for (;;) {
        const DWORD length =
            ::GetPrivateProfileStringA(kSection, kKey, defaultValue.c_str(), value.data(),
                                       static_cast<DWORD>(value.size()), path_.c_str());
        if (length + 1 < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(value.size() * 2);
    }
}

std::size_t SettingsFile::ReadConversionsAtOnce() const {
    // Read as text, as the number rule wants to see all of it: the profile's own number reading
    // takes the digits a text begins with and turns a negative number into a very large one.
    std::string value(64, '\0');
    for (;;) {
        const DWORD length =
            ::GetPrivateProfileStringA(kSection, kAtOnceKey, "", value.data(),
                                       static_cast<DWORD>(value.size()), path_.c_str());
        if (length + 1 < value.size()) {
            value.resize(length);
            return ConversionsAtOnceFrom(value);
        }
        value.resize(value.size() * 2);
    }
}

bool SettingsFile::WriteImageFolder(const std::string& folderText) const {
    return ::WritePrivateProfileStringA(kSection, kKey, StripQuotes(folderText).c_str(),
                                        path_.c_str()) != 0;
}

} // namespace conversion
