#include "conversion/target_naming.h"

#include "helpers/path_parts.h"
#include "helpers/text_routines.h"

namespace conversion {
namespace {

std::string OutputFolderOf(std::string_view source) {
    std::string folder = ZezirUra::FolderPart(source);
    folder += kOutputFolderName;
    folder += '\\';
    return folder;
}

} // namespace

std::size_t FolderLength(std::string_view folder) {
    return ZezirUra::Utf16Length(ZezirUra::TrimTrailingBackslash(folder));
}

std::string TargetFor(std::string_view source) {
    return OutputFolderOf(source) +
           ZezirUra::ReplaceExtension(ZezirUra::FileNamePart(source), kTargetExtension);
}

std::string TargetNamer::Next(std::string_view source) {
    std::string target = TargetFor(source);
    if (Claim(target)) {
        return target;
    }
    const std::string wholeName = OutputFolderOf(source) + ZezirUra::FileNamePart(source);
    target = wholeName + std::string(kTargetExtension);
    for (int number = 2; !Claim(target); ++number) {
        target = wholeName + " (" + std::to_string(number) + ")" + std::string(kTargetExtension);
    }
    return target;
}

bool TargetNamer::Claim(const std::string& target) {
    return given_.insert(ZezirUra::UpperText(target)).second;
}

} // namespace conversion
