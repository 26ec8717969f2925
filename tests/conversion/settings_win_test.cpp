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

// The file as UTF-16 with its byte-order mark: what a text outside the system's code page makes it.
std::string Utf16File(const std::string& utf8) {
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                              static_cast<int>(wide.size()))));
    std::string bytes = "\xFF\xFE";
    for (const wchar_t c : wide) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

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
    EXPECT_EQ(ReadText(settings.Path()),
              Utf16File("[System]\r\nImage File Path=C:\\my "
                        "maps\\\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0\r\n"));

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

// What is read back is what was written, and the file holds that text and nothing else: in the
// system's ANSI code page (Wine's is 1252) where it fits, else in UTF-16.
TEST(SettingsFile, EveryTextUpToTheLongestPathIsStoredExactly) {
    struct Case {
        const char* what;
        std::string text;
        std::string stored; // the value as the file holds it
        bool utf16 = false;
    };
    const std::string cyrillic = "C:\\\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B";
    const std::string chinese = "D:\\\xE5\x9C\xB0\xE5\x9B\xBE\\\xF0\x9F\x97\xBA"; // one pair too
    const Case cases[] = {
        {"empty", "", ""},
        {"259 characters", FolderOfLength(259), FolderOfLength(259)},
        {"260 characters", FolderOfLength(260), FolderOfLength(260)},
        {"32,767 characters", FolderOfLength(32767), FolderOfLength(32767)},
        {"non-Latin", cyrillic, cyrillic, true},
        {"non-Latin outside the BMP", chinese, chinese, true},
        {"Latin beyond ASCII", "C:\\Karten\\M\xC3\xBCller", "C:\\Karten\\M\xFCller"},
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
        const std::string file = "[System]\r\nImage File Path=" + c.stored + "\r\n";
        EXPECT_EQ(settings.ReadImageFolder("default"), expected);
        EXPECT_EQ(ReadText(settings.Path()), c.utf16 ? Utf16File(file) : file);
        EXPECT_FALSE(testsupport::Exists(settings.Path() + ".new"));
        // Written again over the file, the same.
        ASSERT_TRUE(settings.WriteImageFolder(c.text));
        EXPECT_EQ(settings.ReadImageFolder("default"), expected);
        EXPECT_EQ(ReadText(settings.Path()), c.utf16 ? Utf16File(file) : file);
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

// The former program wrote the system's ANSI code page; a copy of this one that ran with UTF-8 as
// its code page wrote UTF-8. Both read right; a folder outside the code page turns the file into
// UTF-16 with every other key kept, and a folder that fits turns it back, byte for byte as the
// former program had it.
TEST(SettingsFile, ReadsFormerFilesAndKeepsEveryKeyThroughAFolderOutsideTheCodePage) {
    TempFolder temp;
    const SettingsFile settings(temp / "ImageConvertTarv.ini");
    const std::string former = "[Other]\r\nKeep=Gr\xFC\xDF\x65\r\n[System]\r\nImage File "
                               "Path=C:\\Karten\\M\xFCller\r\nConversions At Once=2\r\n";
    const std::string muller = "C:\\Karten\\M\xC3\xBCller";
    const std::string cyrillic = "C:\\\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B";
    WriteText(settings.Path(), former);
    EXPECT_EQ(settings.ReadImageFolder(""), muller);
    EXPECT_EQ(settings.ReadConversionsAtOnce(), 2u);

    ASSERT_TRUE(settings.WriteImageFolder(cyrillic));
    EXPECT_EQ(ReadText(settings.Path()),
              Utf16File("[Other]\r\nKeep=Gr\xC3\xBC\xC3\x9F\x65\r\n[System]\r\nImage File Path=" +
                        cyrillic + "\r\nConversions At Once=2\r\n"));
    EXPECT_EQ(settings.ReadImageFolder(""), cyrillic);
    EXPECT_EQ(settings.ReadConversionsAtOnce(), 2u);

    ASSERT_TRUE(settings.WriteImageFolder(muller));
    EXPECT_EQ(ReadText(settings.Path()), former);

    WriteText(settings.Path(), "[System]\r\nImage File Path=" + cyrillic + "\r\n");
    EXPECT_EQ(settings.ReadImageFolder(""), cyrillic);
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
