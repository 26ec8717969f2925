#include "helpers/path_parts.h"

#include <gtest/gtest.h>

namespace {

using namespace ZezirUra;

struct PathCase {
    std::string path, folder, name, extension, asTif;
};

TEST(PathParts, SplitsAtLastBackslashOrColonAndLastDot) {
    const PathCase cases[] = {
        {"C:\\maps\\sheet 1.png", "C:\\maps\\", "sheet 1.png", ".png", "C:\\maps\\sheet 1.tif"},
        {"C:\\maps\\\\a.b.PDF", "C:\\maps\\\\", "a.b.PDF", ".PDF", "C:\\maps\\\\a.b.tif"},
        {"C:sheet.gif", "C:", "sheet.gif", ".gif", "C:sheet.tif"},
        {"C:\\my.maps\\README", "C:\\my.maps\\", "README", "", "C:\\my.maps\\README.tif"},
        {"plain", "", "plain", "", "plain.tif"},
        {"C:\\maps\\.hidden", "C:\\maps\\", ".hidden", ".hidden", "C:\\maps\\.tif"},
        {"C:\\maps\\", "C:\\maps\\", "", "", "C:\\maps\\.tif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FolderPart(c.path), c.folder);
        EXPECT_EQ(FileNamePart(c.path), c.name);
        EXPECT_EQ(ExtensionOf(c.path), c.extension);
        EXPECT_EQ(ReplaceExtension(c.path, ".tif"), c.asTif);
    }
}

TEST(PathParts, AFullPathNamesItsDriveAndRootOrAShare) {
    const std::pair<std::string, bool> cases[] = {
        {"C:\\maps", true},
        {"d:\\", true},
        {"\\\\server\\maps", true},
        {"maps", false},
        {".\\maps", false},
        {"\\maps", false},
        {"C:maps", false},
        {"C:", false},
        {"1:\\maps", false},
        {"\\\\\\x", false},
        {"", false},
        // Windows takes a slash for a backslash.
        {"Z:/a/b", true},
        {"Z:\\a/b", true},
        {"//server/share/maps", true},
        {"Z:/", true},
        {"/maps", false},
        {"Z:a/b", false},
        {"\\/\\x", false},
    };
    for (const auto& [path, full] : cases) {
        EXPECT_EQ(IsFullPath(path), full) << path;
    }
}

TEST(PathParts, DoubledBackslashesAreShownOnceExceptANetworkPathsOpening) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\\\tarv_converted", "C:\\tarv_converted"},
        {"C:\\maps\\\\\\a.png", "C:\\maps\\a.png"},
        {"\\\\server\\maps\\\\x", "\\\\server\\maps\\x"},
        {"C:\\maps", "C:\\maps"},
    };
    for (const auto& [path, shown] : cases) {
        EXPECT_EQ(WithoutDoubledBackslashes(path), shown);
    }
}

} // namespace
