// The settings file through the real profile-string calls.
#include "conversion/remembered_folder.h"
#include "conversion/settings_file.h"
#include "conversion/strip_quotes.h"
#include "helpers/app_folder.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using conversion::SettingsFile;
using ::testing::HasSubstr;
using testsupport::ReadText;
using testsupport::TempFolder;
using testsupport::WriteText;

TEST(SettingsFile, LivesBesideTheProgram) {
    EXPECT_EQ(SettingsFile().Path(), ZezirUra::AppFolder() + "\\ImageConvertTarv.ini");
}

TEST(SettingsFile, RoundTripsTheCleanedFolderText) {
    TempFolder temp;
    const SettingsFile settings(temp / "ImageConvertTarv.ini");
    EXPECT_EQ(settings.ReadImageFolder("C:\\Tools"), "C:\\Tools"); // no file yet

    ASSERT_TRUE(
        settings.WriteImageFolder("  \"C:\\my maps\\\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0\" "));
    EXPECT_EQ(settings.ReadImageFolder("C:\\Tools"),
              "C:\\my maps\\\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0");
    EXPECT_THAT(ReadText(settings.Path()), HasSubstr("[System]"));
    EXPECT_THAT(ReadText(settings.Path()), HasSubstr("Image File Path="));

    ASSERT_TRUE(settings.WriteImageFolder(""));
    EXPECT_EQ(settings.ReadImageFolder("C:\\Tools"), ""); // present but empty is not absent
}

TEST(SettingsFile, ReadsALongValueWhole) {
    TempFolder temp;
    const SettingsFile settings(temp / "ImageConvertTarv.ini");
    const std::string longFolder = "C:\\" + std::string(5000, 'm');
    ASSERT_TRUE(settings.WriteImageFolder(longFolder));
    EXPECT_EQ(settings.ReadImageFolder(""), longFolder);
}

// A text of the given length in UTF-16 units, a path as far as its start goes.
std::string FolderOfLength(std::size_t length) {
    return "C:\\" + std::string(length - 3, 'm');
}

// What is read back is what was written, and the file holds that text and nothing else.
TEST(SettingsFile, EveryTextUpToTheLongestPathIsStoredExactly) {
    struct Case {
        const char* what;
        std::string text;
        std::string stored; // the value as the file holds it
    };
    const std::string cyrillic = "C:\\\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B";
    const std::string chinese = "D:\\\xE5\x9C\xB0\xE5\x9B\xBE\\\xF0\x9F\x97\xBA"; // one pair too
    const Case cases[] = {
        {"empty", "", ""},
        {"259 characters", FolderOfLength(259), FolderOfLength(259)},
        {"260 characters", FolderOfLength(260), FolderOfLength(260)},
        {"32,767 characters", FolderOfLength(32767), FolderOfLength(32767)},
        {"non-Latin", cyrillic, cyrillic},
        {"non-Latin outside the BMP", chinese, chinese},
        {"quotes inside", "C:\\a \"b\" c", "C:\\a \"b\" c"},
        {"a quote at one end only", "C:\\it's'", "C:\\it's'"},
        {"quotes left enclosing after cleaning", "\"\"C:\\x\"\"", "\"\"C:\\x\"\""},
        {"single quotes enclosing", "'C:\\x'", "\"'C:\\x'\""},
        {"percent signs", "C:\\100%\\%PATH%", "C:\\100%\\%PATH%"},
        {"a semicolon and an equals sign", ";C:\\a=b", ";C:\\a=b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        const SettingsFile settings(temp / "ImageConvertTarv.ini");
        ASSERT_TRUE(settings.WriteImageFolder(c.text));
        const std::string expected = conversion::StripQuotes(c.text);
        EXPECT_EQ(settings.ReadImageFolder("default"), expected);
        EXPECT_EQ(ReadText(settings.Path()), "[System]\r\nImage File Path=" + c.stored + "\r\n");
        EXPECT_FALSE(testsupport::Exists(settings.Path() + ".new"));
        // Written again over the file, the same.
        ASSERT_TRUE(settings.WriteImageFolder(c.text));
        EXPECT_EQ(settings.ReadImageFolder("default"), expected);
        EXPECT_EQ(ReadText(settings.Path()), "[System]\r\nImage File Path=" + c.stored + "\r\n");
    }
}

// A text longer than any path is not stored, and what was stored stays, byte for byte.
TEST(SettingsFile, ALongerTextOrAFailedWriteLeavesTheFileAsItWas) {
    TempFolder temp;
    const SettingsFile settings(temp / "ImageConvertTarv.ini");
    const std::string before = "[System]\r\nImage File Path=C:\\maps\r\nConversions At Once=2\r\n";
    for (const std::size_t length : {std::size_t{32768}, std::size_t{100000}}) {
        SCOPED_TRACE(length);
        WriteText(settings.Path(), before);
        EXPECT_FALSE(conversion::Rememberable(FolderOfLength(length)));
        EXPECT_FALSE(settings.WriteImageFolder(FolderOfLength(length)));
        EXPECT_EQ(ReadText(settings.Path()), before);
        EXPECT_EQ(settings.ReadImageFolder(""), "C:\\maps");
    }
    // The copy the change is made in cannot be made: the file is left alone.
    temp.MakeFolder("ImageConvertTarv.ini.new");
    EXPECT_FALSE(settings.WriteImageFolder("C:\\other"));
    EXPECT_EQ(ReadText(settings.Path()), before);
}

TEST(SettingsFile, LeavesOtherContentAlone) {
    TempFolder temp;
    const SettingsFile settings(temp / "ImageConvertTarv.ini");
    WriteText(settings.Path(), "[Other]\r\nKeep=me\r\n[System]\r\nImage File Path=old\r\n");
    ASSERT_TRUE(settings.WriteImageFolder("new"));
    EXPECT_THAT(ReadText(settings.Path()), HasSubstr("Keep=me"));
    EXPECT_EQ(settings.ReadImageFolder(""), "new");
}

TEST(SettingsFile, SaysWhenItCannotWrite) {
    TempFolder temp;
    const SettingsFile settings(temp.MakeFolder("ImageConvertTarv.ini")); // a folder in its place
    EXPECT_FALSE(settings.WriteImageFolder("C:\\maps"));
}

TEST(SettingsFile, ConversionsAtOnceIsOneUnlessAUsableNumberIsGivenAndAtMost16) {
    TempFolder temp;
    const SettingsFile settings(temp / "ImageConvertTarv.ini");
    const std::pair<const char*, std::size_t> cases[] = {
        {nullptr, 1}, {"2", 2},   {"0", 1},    {"-3", 1},    {"many", 1},        {"2x", 1},
        {" 3 ", 3},   {"17", 16}, {"999", 16}, {"1001", 16}, {"4294967297", 16},
    };
    for (const auto& [value, atOnce] : cases) {
        WriteText(settings.Path(),
                  value != nullptr
                      ? std::string("[System]\r\nConversions At Once=") + value + "\r\n"
                      : std::string("[System]\r\n"));
        EXPECT_EQ(settings.ReadConversionsAtOnce(), atOnce) << (value ? value : "absent");
    }
}

} // namespace
