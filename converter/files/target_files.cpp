#include "converter/files/target_files.h"

namespace converter {
namespace {

// The target without its extension; the folder part may hold dots of its own. Both slashes
// separate folders: the program runs on Windows, its tests natively too.
std::string Stem(const std::string& target) {
    const std::size_t nameStart = target.find_last_of("\\/:");
    const std::size_t dot = target.find_last_of('.');
    if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart)) {
        return target;
    }
    return target.substr(0, dot);
}

} // namespace

TargetFiles TargetFilesFor(const std::string& target) {
    const std::string stem = Stem(target);
    return {target, stem + ".tfw", stem + ".~converting.tif", stem + ".~converting.tfw"};
}

} // namespace converter
