#pragma once
// Which entries of a folder are images to convert.
#include <array>
#include <string_view>

namespace conversion {

// Compared with the upper-cased extension, so Photo.Jpg counts and scan.jpeg does not.
inline constexpr std::array<std::string_view, 7> kAcceptedExtensions = {
    ".BMP", ".TIF", ".JPG", ".PNG", ".GIF", ".RIK", ".PDF"};

// A sub-folder is never an image, whatever its name ends in.
bool IsAcceptedImage(std::string_view entryName, bool isDirectory);

} // namespace conversion
