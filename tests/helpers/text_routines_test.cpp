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
        {"TrimSpacesAndTabs", TrimSpacesAndTabs, " \t a\tb \t ", "a\tb"},
        {"TrimSpacesAndTabs", TrimSpacesAndTabs, "\t \t", ""},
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

TEST(TextRoutines, Utf16LengthCountsWhatWindowsCounts) {
    EXPECT_EQ(Utf16Length(""), 0u);
    EXPECT_EQ(Utf16Length("C:\\maps"), 7u);
    EXPECT_EQ(Utf16Length("\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0"),
              5u);                                  // Cyrillic: 2 bytes each
    EXPECT_EQ(Utf16Length("\xE5\x9C\xB0"), 1u);     // Japanese: 3 bytes
    EXPECT_EQ(Utf16Length("\xF0\x9F\x97\xBA"), 2u); // a map emoji: a pair
}

} // namespace
