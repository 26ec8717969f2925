#include "conversion/image_selection.h"
#include "conversion/script_command.h"
#include "conversion/strip_quotes.h"
#include "conversion/target_naming.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace conversion;
using ::testing::ElementsAre;

TEST(StripQuotes, CleansOneEnclosingPairAndSpacesAndTabs) {
    const std::pair<std::string, std::string> cases[] = {
        {"  \"C:\\my maps\"  ", "C:\\my maps"},
        {"\" C:\\maps \"", "C:\\maps"},
        {"\"C:\\maps", "C:\\maps"},
        {"C:\\maps\"", "C:\\maps"},
        {"\"\"C:\\maps\"\"", "\"C:\\maps\""},
        {"C:\\a \"b\" c", "C:\\a \"b\" c"},
        {"\"", ""},
        {"\"\"", ""},
        {"   ", ""},
        {"\tC:\\maps\t", "C:\\maps"},
        {" \t\"C:\\maps\"\t ", "C:\\maps"},
        {"C:\\a\tb", "C:\\a\tb"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(StripQuotes(text), expected) << "[" << text << "]";
    }
}

TEST(ImageSelection, AcceptsTheSevenExtensionsInAnyCaseButNoFolders) {
    const std::tuple<std::string, bool, bool> cases[] = {
        {"Photo.Jpg", false, true},  {"PHOTO.JPG", false, true},  {"a.bmp", false, true},
        {"a.tif", false, true},      {"a.png", false, true},      {"a.gif", false, true},
        {"a.rik", false, true},      {"a.pdf", false, true},      {"x.tar.PdF", false, true},
        {"scan.jpeg", false, false}, {"map.tiff", false, false},  {"a.jpe", false, false},
        {"tif", false, false},       {"a.png.txt", false, false}, {".", true, false},
        {"..", true, false},         {"old.TIF", true, false},    {".png", false, true},
    };
    for (const auto& [name, isDirectory, accepted] : cases) {
        EXPECT_EQ(IsAcceptedImage(name, isDirectory), accepted) << name;
    }
}

TEST(TargetNaming, SameStemsGetTargetsOfTheirOwn) {
    TargetNamer namer;
    EXPECT_EQ(namer.Next("C:\\maps\\sheet 1.png"), "C:\\maps\\tarv_converted\\sheet 1.tif");
    EXPECT_EQ(namer.Next("C:\\maps\\sheet.tif"), "C:\\maps\\tarv_converted\\sheet.tif");
    EXPECT_EQ(namer.Next("C:\\maps\\a.png"), "C:\\maps\\tarv_converted\\a.tif");
    EXPECT_EQ(namer.Next("C:\\maps\\a.pdf"), "C:\\maps\\tarv_converted\\a.pdf.tif");
    EXPECT_EQ(namer.Next("C:\\maps\\A.GIF"), "C:\\maps\\tarv_converted\\A.GIF.tif");
    // a.pdf.tif is taken by now, so the whole-name target is numbered.
    EXPECT_EQ(namer.Next("C:\\maps\\a.pdf.PNG"), "C:\\maps\\tarv_converted\\a.pdf.PNG.tif");
    EXPECT_EQ(namer.Next("C:\\maps\\a.pdf.PNG"), "C:\\maps\\tarv_converted\\a.pdf.PNG (2).tif");
    EXPECT_EQ(namer.Next("C:\\maps\\\\root.bmp"), "C:\\maps\\\\tarv_converted\\root.tif");
}

TEST(ScriptCommand, QuotesTheWholeLineForCmd) {
    EXPECT_EQ(ScriptCommandLine("C:\\Windows\\system32\\cmd.exe", "C:\\Tools\\image_to_tif.bat",
                                "C:\\maps\\sheet 1.png", "C:\\maps\\tarv_converted\\sheet 1.tif"),
              "\"C:\\Windows\\system32\\cmd.exe\" /d /e:ON /v:OFF /c "
              "\"\"C:\\Tools\\image_to_tif.bat\" \"C:\\maps\\sheet 1.png\" "
              "\"C:\\maps\\tarv_converted\\sheet 1.tif\"\"");
}

TEST(ScriptCommand, RefusesOnlyWhatCmdWouldNotPassOnAsItIs) {
    EXPECT_EQ(UnsafeBatchCharacter("C:\\x%CMDCMDLINE:~-1%&calc&.png"), '%');
    EXPECT_EQ(UnsafeBatchCharacter("C:\\a\"b.png"), '"');
    EXPECT_EQ(UnsafeBatchCharacter("C:\\a\tb.png"), '\t');
    EXPECT_EQ(UnsafeBatchCharacter("C:\\a\nb.png"), '\n');
    EXPECT_EQ(UnsafeBatchCharacter("C:\\& ^ ! ( ) , ; = ' [ ] ` ~ @ #.png"), std::nullopt);
    EXPECT_EQ(UnsafeBatchCharacter("C:\\\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.png"),
              std::nullopt);
}

TEST(ScriptCommand, LooksInTheProgramFolderThenAbsolutePathFoldersOnly) {
    EXPECT_THAT(
        ScriptCandidates("C:\\Tools", "C:\\bin;;.;tools;\"C:\\Program Files\\x\";\\\\srv\\s\\;"),
        ElementsAre("C:\\Tools\\image_to_tif.bat", "C:\\bin\\image_to_tif.bat",
                    "C:\\Program Files\\x\\image_to_tif.bat", "\\\\srv\\s\\image_to_tif.bat"));
    EXPECT_THAT(ScriptCandidates("C:", "."), ElementsAre("C:\\image_to_tif.bat"));
}

} // namespace
