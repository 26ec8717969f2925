#include "helpers/text_routines.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace ZezirUra;

struct TextCase {
    const char* routine;
    std::function<std::string(std::string_view)> apply;
    std::string input;
    std::string expected;
};

TEST(TextRoutines, TransformEdgeCases) {
    const std::vector<TextCase> cases = {
        {"UpperText", UpperText, "abc xyz 09_Z", "ABC XYZ 09_Z"},
        {"UpperText", UpperText, "\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9"}, // é stays é
        {"UpperText", UpperText, "", ""},
        {"TrimLeftSpaces", TrimLeftSpaces, "  a b  ", "a b  "},
        {"TrimLeftSpaces", TrimLeftSpaces, "   ", ""},
        {"TrimRightSpaces", TrimRightSpaces, "  a b  ", "  a b"},
        {"TrimRightSpaces", TrimRightSpaces, "   ", ""},
        {"TrimSpaces", TrimSpaces, "   ", ""},
        {"TrimSpaces", TrimSpaces, "\t a \t", "\t a \t"},
        {"TrimSpaces", TrimSpaces, "  \ta\t  ", "\ta\t"},
        {"TrimFolderName", TrimFolderName, "C:\\maps\\  ", "C:\\maps"},
        {"TrimFolderName", TrimFolderName, "C:\\maps\\\\", "C:\\maps\\"},
        {"TrimFolderName", TrimFolderName, " \\ ", "\\"},
        {"TrimFolderName", TrimFolderName, "C:\\", "C:"},
        {"TrimFolderName", TrimFolderName, "", ""},
        {"TrimFolderName", TrimFolderName, "maps", "maps"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.apply(c.input), c.expected) << c.routine << "(\"" << c.input << "\")";
    }
}

TEST(TextRoutines, IsBlankText) {
    EXPECT_TRUE(IsBlankText(""));
    EXPECT_TRUE(IsBlankText("    "));
    EXPECT_FALSE(IsBlankText("\t"));
    EXPECT_FALSE(IsBlankText("  a "));
}

} // namespace
