#include "converter/files/page_files.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "converter/files/utf8_files.h"
#include "converter/formats/tiff_directory.h"

#ifdef _WIN32
#include <windows.h>

#include "helpers/unique_handle.h"
#endif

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

// The files beside the target whose names begin as its pages' do; the system picks them out of a
// large folder on Windows, where each image of a run asks.
template <typename Each> void EachFileNamedLikeAPage(const fs::path& target, Each each) {
    const fs::path folder = target.parent_path();
#ifdef _WIN32
    WIN32_FIND_DATAW found;
    const ZezirUra::UniqueFindHandle search(
        FindFirstFileW((folder / (target.stem().wstring() + L"~page*")).c_str(), &found));
    if (!search) {
        return;
    }
    do {
        each(folder / found.cFileName);
    } while (FindNextFileW(search.Get(), &found));
#else
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        each(entry->path());
    }
#endif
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
    EachFileNamedLikeAPage(targetPath, [&](const fs::path& path) {
        const std::string name = TextOf(path.filename());
        std::error_code kind;
        if (PageOfFileName(name, targetName) &&
            fs::is_regular_file(fs::symlink_status(path, kind)) &&
            IsStalePageFile(name, DocumentNameOf(path), targetName, sourceName, count)) {
            stale.push_back(path);
        }
    });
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
