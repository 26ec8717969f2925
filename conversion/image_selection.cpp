#include "conversion/image_selection.h"

#include "helpers/path_parts.h"
#include "helpers/text_routines.h"

#include <algorithm>

namespace conversion {

bool IsAcceptedImage(std::string_view entryName, bool isDirectory) {
    if (isDirectory) {
        return false;
    }
    const std::string extension = ZezirUra::UpperText(ZezirUra::ExtensionOf(entryName));
    return std::find(kAcceptedExtensions.begin(), kAcceptedExtensions.end(), extension) !=
           kAcceptedExtensions.end();
}

} // namespace conversion
