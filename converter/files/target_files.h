#pragma once
// The files of one conversion beside its target: the target is written under a temporary name of
// its own and renamed into place only when complete, so an earlier target survives every failure
// and two conversions of one target never write one file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace converter {

struct TargetFiles {
    std::string target;
    std::string worldFile;
    std::string partial;
    std::string partialWorldFile;
};

// For C:\maps\tarv_converted\a.tif, process 1234 and tag 0x0badf00d: a.tfw,
// a.~converting-1234-0badf00d.tif and a.~converting-1234-0badf00d.tfw beside it.
TargetFiles TargetFilesFor(const std::string& target, std::uint32_t process, std::uint32_t tag);

// A partial file's name (without its folder): the process that wrote it, or nothing for the
// name an earlier version gave every conversion (a.~converting.tif).
struct PartialName {
    std::optional<std::uint32_t> process;
};

// Nothing when the name is no partial file's (.tif or .tfw, in any case).
std::optional<PartialName> ParsePartialName(std::string_view fileName);

} // namespace converter
