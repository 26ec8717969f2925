#pragma once
// The files of one conversion beside its target: the target is written under a temporary name
// and renamed into place only when complete, so an earlier target survives every failure.
#include <string>

namespace converter {

struct TargetFiles {
    std::string target;
    std::string worldFile;
    std::string partial;
    std::string partialWorldFile;
};

// For C:\maps\tarv_converted\a.tif: a.tfw, a.~converting.tif and a.~converting.tfw beside it.
TargetFiles TargetFilesFor(const std::string& target);

} // namespace converter
