// The settings file through the real profile-string calls.
#include "conversion/settings_file.h"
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
