#include "converter/files/page_files.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "converter/files/utf8_files.h"
#include "converter/formats/tiff_directory.h"

namespace converter {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kDocumentNameTag = 269;

std::optional<std::string> DocumentNameOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    const ReadAt read = [&file](std::uint64_t offset, std::span<std::uint8_t> into) {
        file.clear();
        file.seekg(static_cast<std::streamoff>(offset));
        file.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(into.size()));
        return file.gcount() == static_cast<std::streamsize>(into.size());
    };
    const auto directory = TiffDirectory::ReadFirst(read);
    return directory ? directory->Ascii(kDocumentNameTag, read) : std::nullopt;
}

} // namespace

ExistingFile LookAt(const std::string& path) {
    std::error_code error;
    const fs::path at = PathOf(path);
    ExistingFile existing;
    // Anything at the name counts, a folder too: nothing may be written over it.
    existing.exists = fs::exists(at, error) || fs::is_symlink(at, error);
    if (existing.exists && fs::is_regular_file(at, error)) {
        existing.documentName = DocumentNameOf(at);
    }
    return existing;
}

void RemoveStalePageFiles(const std::string& target, const std::string& sourceName, int count) {
    const fs::path targetPath = PathOf(target);
    const std::string targetName = TextOf(targetPath.filename());
    std::vector<fs::path> stale;
    std::error_code error;
    for (fs::directory_iterator entry(targetPath.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = TextOf(entry->path().filename());
        if (!PageOfFileName(name, targetName)) {
            continue;
        }
        std::error_code kind;
        if (!entry->is_regular_file(kind) || entry->is_symlink(kind)) {
            continue;
        }
        if (!IsStalePageFile(name, DocumentNameOf(entry->path()), targetName, sourceName, count)) {
            continue;
        }
        stale.push_back(entry->path());
    }
    // Removed once the folder is read: a removal while it is read may hide other names.
    for (const fs::path& path : stale) {
        std::error_code removal;
        if (fs::remove(path, removal)) {
            fs::path worldFile = path;
            worldFile.replace_extension(".tfw");
            fs::remove(worldFile, removal);
        }
    }
}

} // namespace converter
