// The program as a user receives it, converting a folder of every kind: the shipped script runs
// the shipped converter. engine_run.sh makes the images before and checks the TIFs after.
#include "tests/ui/program_fixture.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using ::testing::HasSubstr;
using ::testing::Not;

class EngineRun : public ProgramTest {
  protected:
    EngineRun() {
        // What the script uses of the engine; a missing file shows as a failed image.
        const std::string from = FromUnix(PROGRAM_FOLDER);
        ::CreateDirectoryA((install + "\\engine").c_str(), nullptr);
        ::CreateDirectoryA((install + "\\engine\\proj").c_str(), nullptr);
        for (const char* file :
             {"image_to_tif.bat", "engine\\tarv_convert.exe", "engine\\proj\\proj.db"}) {
            EXPECT_TRUE(
                ::CopyFileA((from + "\\" + file).c_str(), (install + "\\" + file).c_str(), FALSE))
                << file;
        }
    }
};

TEST_F(EngineRun, ConvertsAFolderOfEveryKindWithTheShippedScriptAndEngine) {
    const std::string images = FromUnix(IMAGES_DIR);
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(ConvertFolder(images), "Converted 7 files into " + images + "\\tarv_converted.");
    EXPECT_EQ(MessageBoxWindow(), nullptr);
    CloseAndWait();
}

// Each failure in the window carries the converter's own reason, which the script's console, gone
// at once, no longer needs to show; the good image converts.
TEST_F(EngineRun, TheFailureListGivesEachImageTheConvertersReason) {
    const std::string failing = FromUnix(FAILING_DIR);
    const std::string output = failing + "\\tarv_converted";
    ::CreateDirectoryA(output.c_str(), nullptr);
    WriteText(output + "\\held.tif", "an earlier result, open in another program");
    // Open as a viewer keeps it: read, with no sharing of deletion, so it cannot be replaced.
    const ZezirUra::UniqueFileHandle held(::CreateFileA((output + "\\held.tif").c_str(),
                                                        GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                        OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);

    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(ConvertFolder(failing), "Converted 1 file into " + output + ". 39 files failed.");
    HWND list = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (list = FailureList()) != nullptr; }));
    EXPECT_EQ(WindowText(list), "Some images were not converted (39 of 40).");
    const std::string text = CopiedFailures(list);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 39);
    EXPECT_THAT(text, HasSubstr("sheet 1.png: its image data is damaged or cut short"));
    EXPECT_THAT(text, HasSubstr("locked.pdf: the PDF is protected by a password.\r\n"));
    EXPECT_THAT(text, HasSubstr("held.png: the target is open in another program: "));
    EXPECT_THAT(text, HasSubstr("scan 34.png: GDAL cannot read it as an image"));
    EXPECT_THAT(text, HasSubstr("\xD0\xBB\xD0\xB8\xD1\x81\xD1\x82 2.png: GDAL cannot read it"));
    EXPECT_THAT(text, Not(HasSubstr("exit code")));
    EXPECT_THAT(text, Not(HasSubstr(failing))); // the window names each image once, by name
    // Photographed once the list has drawn its rows.
    const HWND rows = FindChild(list, "SysListView32");
    RECT place{};
    ::GetWindowRect(rows, &place);
    const HDC screen = ::GetDC(nullptr);
    const COLORREF background = ::GetPixel(screen, place.right - 30, place.bottom - 30);
    ::ReleaseDC(nullptr, screen);
    EXPECT_TRUE(WaitUntil([&] { return ShowsOtherThan(rows, background); }));
    EXPECT_TRUE(SaveScreenshot(list, ScreenshotPath("failure-list")));
    EXPECT_TRUE(CloseWithEsc(list));
    EXPECT_TRUE(Exists(output + "\\good.tif"));
    EXPECT_EQ(ReadText(output + "\\held.tif"), "an earlier result, open in another program");
    CloseAndWait();
}

} // namespace
