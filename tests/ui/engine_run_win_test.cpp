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

// The partial files in a folder: one for each page drawn and not yet put into place.
std::size_t PartialFiles(const std::string& folder) {
    std::size_t count = 0;
    WIN32_FIND_DATAA found;
    const ZezirUra::UniqueFindHandle search(
        ::FindFirstFileA((folder + "\\*.~converting*").c_str(), &found));
    if (search) {
        do {
            ++count;
        } while (::FindNextFileA(search.Get(), &found));
    }
    return count;
}

// Stop amid a document of hundreds of pages ends it at once: none of its pages is put into place,
// no partial file stays, and the TIF an earlier run made of it is as it was.
TEST_F(EngineRun, StopEndsALongDocumentAtOnceAndKeepsTheEarlierTif) {
    const std::string long_ = FromUnix(LONG_DIR);
    const std::string output = maps + "\\tarv_converted";
    ASSERT_TRUE(::CopyFileA((long_ + "\\one.pdf").c_str(), (maps + "\\long.pdf").c_str(), FALSE));
    ASSERT_NE(Start(), nullptr);
    ASSERT_EQ(ConvertFolder(maps), "Converted 1 file into " + output + ".");
    const std::string earlier = ReadText(output + "\\long.tif");
    ASSERT_FALSE(earlier.empty());

    ASSERT_TRUE(::CopyFileA((long_ + "\\many.pdf").c_str(), (maps + "\\long.pdf").c_str(), FALSE));
    ::SendMessageA(StatusLine(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    ::PostMessageA(Convert(), BM_CLICK, 0, 0);
    // A few pages drawn, hundreds to come.
    ASSERT_TRUE(WaitUntil([&] { return PartialFiles(output) >= 3; }, 60000));
    ClickStopAfterTheDoubleClickTime();
    std::string status;
    // The whole document would take minutes.
    EXPECT_TRUE(WaitUntil(
        [&] { return (status = WindowText(StatusLine())).rfind("Converted ", 0) == 0; }, 10000))
        << status;
    EXPECT_THAT(status, HasSubstr("Stopped: 1 file not converted."));
    // Listed as ended, as an image whose conversion was cut is, not as failed.
    HWND list = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (list = FailureList()) != nullptr; }));
    EXPECT_THAT(CopiedFailures(list),
                HasSubstr("long.pdf: its conversion was ended before it finished; nothing it "
                          "wrote was kept."));
    EXPECT_TRUE(CloseWithEsc(list));
    EXPECT_EQ(PartialFiles(output), 0u);
    EXPECT_FALSE(Exists(output + "\\long~page002.tif"));
    EXPECT_EQ(ReadText(output + "\\long.tif"), earlier);
    CloseAndWait();
}

} // namespace
