#include "conversion/remembered_folder.h"

#include "conversion/strip_quotes.h"
#include "helpers/text_routines.h"

namespace conversion {

bool Rememberable(std::string_view folderText) {
    return ZezirUra::Utf16Length(StripQuotes(folderText)) <= kLongestRememberedFolder;
}

std::string NotRememberedMessage(std::string_view folderText) {
    return "The image folder is not remembered for the next start: its text has " +
           std::to_string(ZezirUra::Utf16Length(StripQuotes(folderText))) +
           " characters, and no path on Windows has more than " +
           std::to_string(kLongestRememberedFolder) +
           ". The folder remembered before stays in the settings.";
}

} // namespace conversion
