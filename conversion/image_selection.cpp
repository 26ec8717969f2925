#include "conversion/image_selection.h"

#include "helpers/text_routines.h"

#include <algorithm>

namespace conversion {

bool IsAcceptedImage(std::string_view entryName, bool isDirectory) {
    if (isDirectory) {
        return false;
    }
    // Compared letter by letter as UpperText would upper-case them, without copying the name:
    // a scan looks at every entry of folders with a hundred thousand.
    const auto dot = entryName.find_last_of('.');
    if (dot == std::string_view::npos ||
        entryName.find_first_of("\\:", dot) != std::string_view::npos) {
        return false;
    }
    const std::string_view extension = entryName.substr(dot);
    return std::any_of(kAcceptedExtensions.begin(), kAcceptedExtensions.end(),
                       [&](std::string_view accepted) {
                           return std::equal(extension.begin(), extension.end(), accepted.begin(),
                                             accepted.end(), [](char given, char upper) {
                                                 return ZezirUra::UpperChar(given) == upper;
                                             });
                       });
}

} // namespace conversion
