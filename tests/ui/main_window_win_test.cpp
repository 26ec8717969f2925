// The program end to end, driven from another process as a user would drive it.
#include "tests/ui/program_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using ::testing::HasSubstr;

using MainWindow = ProgramTest;

TEST_F(MainWindow, ShowsItsControlsAsDesignedAndTheProgramFolderOnFirstStart) {
    ASSERT_NE(Start(), nullptr);
    RECT outer;
    ::GetWindowRect(form, &outer);
    // SameRect takes left, top, width and height, not the right and bottom edges that a RECT
    // holds: 606, 272, 612, 244 stands for a right edge of 1218 and a bottom edge of 516.
    EXPECT_PRED5(SameRect, outer, 606, 272, 612, 244) << Describe(outer);

    HWND description = FindChild(form, "Static");
    ASSERT_NE(description, nullptr);
    // The search went by class alone, so the exact text also proves that the label found is the
    // description and not another one.
    EXPECT_EQ(WindowText(description),
              "Converts obscure TIF formats to a standard TIF format which Velunor can read\r\n"
              "Converts various image formats to TIF including  PDF, RIK, JPG, PNG\r\n"
              "Converted Images are place in a folder called \"tarv_converted\"");
    const RECT descriptionPlace = PlaceInParent(description);
    EXPECT_EQ(descriptionPlace.left, 61);
    EXPECT_EQ(descriptionPlace.top, 12);

    ASSERT_NE(Edit(), nullptr);
    EXPECT_PRED5(SameRect, PlaceInParent(Edit()), 92, 93, 456, 21)
        << Describe(PlaceInParent(Edit()));
    EXPECT_EQ(WindowText(Edit()), install);
    HWND folderLabel = FindChild(form, "Static", "Image Folder");
    ASSERT_NE(folderLabel, nullptr);
    const RECT labelPlace = PlaceInParent(folderLabel);
    // 86 is the field's left edge, 92, less a gap of 6, the default gap of TDirectoryEditLabel.
    // The label's width depends on its font, so the right edge is checked and not the left.
    EXPECT_EQ(labelPlace.right, 86);
    // The label is centred on the 21-pixel field with the formula PlaceLabel uses; a label 13
    // pixels high would stand at 93 + (21 - 13) / 2 = 97.
    EXPECT_EQ(labelPlace.top, 93 + (21 - (labelPlace.bottom - labelPlace.top)) / 2);
    ASSERT_NE(Convert(), nullptr);
    EXPECT_PRED5(SameRect, PlaceInParent(Convert()), 282, 149, 75, 25)
        << Describe(PlaceInParent(Convert()));
    EXPECT_TRUE(SaveScreenshot(form, ScreenshotPath("main-window")));

    // Resizing leaves every control where it was.
    ::SetWindowPos(form, nullptr, 0, 0, 900, 500, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_PRED5(SameRect, PlaceInParent(Edit()), 92, 93, 456, 21);
    EXPECT_PRED5(SameRect, PlaceInParent(Convert()), 282, 149, 75, 25);
    EXPECT_EQ(PlaceInParent(folderLabel).right, 86);
    CloseAndWait();
}

TEST_F(MainWindow, ConvertsAQuotedFolderAndSaysWhatItDid) {
    // The space in the name shows that each path reaches the script as one argument; the text file
    // beside it must be neither converted nor counted.
    WriteText(maps + "\\sheet 1.png", "x");
    WriteText(maps + "\\notes.txt", "x");
    ASSERT_NE(Start(), nullptr);

    // The outer spaces and the quotes must come off before the folder is used, as the status below
    // names the bare path.
    const std::string status = ConvertFolder("  \"" + maps + "\"  ");
    EXPECT_EQ(status, "Converted 1 file into " + maps + "\\tarv_converted.");
    // One call leaves the source, the target and a closing "--" line, so this exact text also
    // rules out a second call for notes.txt.
    EXPECT_EQ(ReadText(log),
              maps + "\\sheet 1.png\n" + maps + "\\tarv_converted\\sheet 1.tif\n--\n");
    EXPECT_EQ(MessageBoxWindow(), nullptr); // nothing went wrong, so no box
    EXPECT_TRUE(SaveScreenshot(form, ScreenshotPath("after-run")));
    CloseAndWait();
}

TEST_F(MainWindow, AFolderThatDoesNotExistIsReportedInTheStatusAndABox) {
    ASSERT_NE(Start(), nullptr);
    const std::string missing = temp / "no such folder";
    EXPECT_EQ(ConvertFolder(missing),
              "Nothing converted: The folder " + missing + " does not exist.");
    HWND box = nullptr;
    // ConvertFolder returns as soon as the status line is set, and the box may come after that, so
    // it is waited for.
    ASSERT_TRUE(WaitUntil([&] { return (box = MessageBoxWindow()) != nullptr; }));
    EXPECT_THAT(MessageBoxText(box), HasSubstr("The folder " + missing + " does not exist."));
    EXPECT_TRUE(SaveScreenshot(box, ScreenshotPath("missing-folder-box")));
    Press(box, IDOK);
    // The output folder lies inside the image folder, so this makes sure that a refused run did
    // not create the missing path.
    EXPECT_FALSE(Exists(missing));
    CloseAndWait();
}

TEST_F(MainWindow, AFailingScriptIsReportedWithItsFileAndExitCode) {
    // Replaces the fixture's recording script, so this test has no call log to read; the 2 must
    // come back in the failure text.
    WriteScript("@exit /b 2");
    WriteText(maps + "\\a.png", "x");
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(ConvertFolder(maps),
              "Converted 0 files into " + maps + "\\tarv_converted. 1 file failed.");
    HWND list = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (list = FailureList()) != nullptr; }));
    EXPECT_EQ(CopiedFailures(list), "a.png: the conversion script failed (exit code 2).\r\n");

    // The run's output folder opens in Explorer from the list, though the field names another.
    ::SendMessageA(Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("C:\\elsewhere"));
    ::PostMessageA(FindChild(list, "Button", "Open tarv_converted"), BM_CLICK, 0, 0);
    HWND explorer = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
        // Explorer's window belongs to another process, so the search covers all top-level windows
        // and goes by title instead of by the program's process id.
        WindowSearch all;
        ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
        for (HWND window : all.found) {
            if (::IsWindowVisible(window) &&
                WindowText(window).find("tarv_converted") != std::string::npos) {
                explorer = window;
            }
        }
        return explorer != nullptr;
    }));
    // A failed wait does not end the test, and a message posted to a null window would go to this
    // thread's own queue.
    if (explorer != nullptr) {
        ::PostMessageA(explorer, WM_CLOSE, 0, 0);
    }
    // Closing the program with the list still open ends it cleanly.
    CloseAndWait();
    // Starts at 1 so that a failed query cannot pass for a clean exit. The program must have ended
    // first, or the code would only say that it is still running.
    DWORD exitCode = 1;
    ::GetExitCodeProcess(program->Process(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
}

TEST_F(MainWindow, RemembersTheFolderBesideTheProgramWhateverTheCurrentDirectory) {
    const std::string elsewhere = temp.MakeFolder("elsewhere");
    // An ini path taken from the current directory would put the file in this folder, which the
    // check after closing rules out.
    ASSERT_NE(Start(elsewhere), nullptr);
    ::SendMessageA(Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(" \"C:\\my maps\" "));
    CloseAndWait();
    EXPECT_THAT(ReadText(ini), HasSubstr("[System]"));
    // The value is saved without the spaces and quotes that were typed around it.
    EXPECT_THAT(ReadText(ini), HasSubstr("Image File Path=C:\\my maps"));
    EXPECT_FALSE(Exists(elsewhere + "\\ImageConvertTarv.ini"));

    // The second start uses yet another current directory, so the folder can only have come from
    // the file beside the program.
    ASSERT_NE(Start(maps), nullptr);
    EXPECT_EQ(WindowText(Edit()), "C:\\my maps");
    CloseAndWait();
}

TEST_F(MainWindow, AFailedSaveOffersRetryAndCancelAndCancelCloses) {
    ::CreateDirectoryA(ini.c_str(), nullptr); // a folder where the file should go
    ASSERT_NE(Start(), nullptr);
    ::PostMessageA(form, WM_CLOSE, 0, 0);
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = MessageBoxWindow()) != nullptr; }));
    EXPECT_EQ(MessageBoxText(box), "Unable to write to " + ini);
    EXPECT_NE(::GetDlgItem(box, IDRETRY), nullptr);
    Press(box, IDRETRY);
    // Press has waited for the first box to go, so the box found here is a new one.
    ASSERT_TRUE(WaitUntil([&] { return (box = MessageBoxWindow()) != nullptr; })); // tried again
    Press(box, IDCANCEL);
    // The close posted at the start is still under way, so Cancel alone must let the program end,
    // without a second WM_CLOSE.
    EXPECT_TRUE(program->WaitForExit());
}

} // namespace
