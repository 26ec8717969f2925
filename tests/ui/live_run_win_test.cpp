// The window during a run: it answers, shows the current file, stops on request, and closes
// only after the current script run has ended.
#include "tests/ui/program_fixture.h"

#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using ::testing::StartsWith;

class LiveRun : public ProgramTest {
  protected:
    // Each script run records its arguments and makes its target, then waits until the test
    // opens the gate.
    LiveRun() : gate(temp / "gate") {
        WriteScript(RecordingLine() + "\r\n@type nul >\"%~2\"\r\n@\"" + FromUnix(WAITER_PATH) +
                    "\" \"" + gate + "\"");
        for (const char* name : {"1.png", "2.png", "3.png"}) {
            WriteText(maps + "\\" + name, "x");
        }
    }

    std::size_t CallsRecorded() const {
        const std::string text = ReadText(log);
        std::size_t calls = 0;
        for (std::size_t at = text.find("--\n"); at != std::string::npos;
             at = text.find("--\n", at + 1)) {
            ++calls;
        }
        return calls;
    }
    void StartRun() {
        ::SendMessageA(Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(maps.c_str()));
        ::PostMessageA(FindChild(form, "Button", "Convert"), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return CallsRecorded() == 1; }));
    }
    // The window handles a message at once although a script is running.
    bool Answers() const {
        DWORD_PTR result = 0;
        return ::SendMessageTimeoutA(form, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
    }
    void OpenGate() const { WriteText(gate, "go"); }

    std::string gate;
};

TEST_F(LiveRun, TheWindowAnswersAndShowsTheCurrentFileAndStopEndsTheRunAfterIt) {
    ASSERT_NE(Start(), nullptr);
    StartRun();

    EXPECT_TRUE(Answers());
    EXPECT_THAT(WindowText(StatusLine()), StartsWith("Converting 1 of 3: "));
    HWND progress = FindChild(form, PROGRESS_CLASSA);
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(::IsWindowVisible(progress));
    EXPECT_EQ(::SendMessageA(progress, PBM_GETRANGE, FALSE, 0), 3);
    EXPECT_EQ(::SendMessageA(progress, PBM_GETPOS, 0, 0), 0);
    ASSERT_NE(FindChild(form, "Button", "Stop"), nullptr);
    EXPECT_TRUE(SaveScreenshot(form, ScreenshotPath("during-run")));

    ClickStopAfterTheDoubleClickTime();
    ASSERT_TRUE(WaitUntil(
        [&] { return WindowText(StatusLine()) == "Stopping after the current file..."; }));
    OpenGate();
    ASSERT_TRUE(WaitUntil([&] { return WindowText(StatusLine()).rfind("Converted", 0) == 0; }));
    EXPECT_EQ(WindowText(StatusLine()), "Converted 1 file into " + maps +
                                            "\\tarv_converted. Stopped: 2 files not converted.");
    EXPECT_EQ(CallsRecorded(), 1u); // no further script started
    EXPECT_NE(FindChild(form, "Button", "Convert"), nullptr);
    EXPECT_FALSE(::IsWindowVisible(progress));
    CloseAndWait();
}

TEST_F(LiveRun, ClosingDuringARunAsksThenEndsAfterTheCurrentScriptRun) {
    ASSERT_NE(Start(), nullptr);
    StartRun();
    ::PostMessageA(form, WM_CLOSE, 0, 0);
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = MessageBoxWindow()) != nullptr; }));
    Press(box, IDYES);

    EXPECT_FALSE(program->WaitForExit(500)); // the script run is still going on
    EXPECT_TRUE(Answers());
    OpenGate();
    EXPECT_TRUE(program->WaitForExit());
    EXPECT_EQ(CallsRecorded(), 1u);
    EXPECT_THAT(ReadText(ini), ::testing::HasSubstr("Image File Path=" + maps));
}

// A second copy of the program, started and driven like the first.
struct OtherCopy {
    explicit OtherCopy(const std::string& program) : running(program, "C:\\") {
        WaitUntil([&] { return (form = FindTopLevel(running.Id(), "", kCaption)) != nullptr; });
    }
    // Converts the folder as the user would; a message box the run shows is read and closed.
    std::string ConvertFolder(const std::string& folder) {
        const std::string status = ConvertFolderIn(form, folder);
        HWND box = nullptr;
        if (WaitUntil([&] { return (box = FindTopLevel(running.Id(), "#32770", "")) != nullptr; },
                      2000)) {
            boxText = WindowText(::GetDlgItem(box, 0xFFFF));
            ::PostMessageA(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
            WaitUntil([&] { return !::IsWindow(box) || !::IsWindowVisible(box); });
        }
        return status;
    }
    RunningProgram running;
    HWND form = nullptr;
    std::string boxText;
};

// One folder is converted by one copy at a time: a second copy told to convert it converts
// nothing and says why, while it converts another folder as usual; the first converts each image
// once.
TEST_F(LiveRun, ASecondCopyLeavesAFolderBeingConvertedAlone) {
    const std::string scans = temp.MakeFolder("scans");
    WriteText(scans + "\\4.png", "x");
    ASSERT_NE(Start(), nullptr);
    StartRun();

    OtherCopy second(install + "\\ImageConvertTarv.exe");
    ASSERT_NE(second.form, nullptr);
    EXPECT_EQ(second.ConvertFolder(maps),
              "Nothing converted: The folder " + maps +
                  " is being converted by another copy of the program, on this computer or on "
                  "another one. Convert it again when that run has ended.");
    EXPECT_THAT(second.boxText, ::testing::HasSubstr("is being converted by another copy"));
    EXPECT_EQ(CallsRecorded(), 1u);

    OpenGate();
    EXPECT_EQ(second.ConvertFolder(scans), "Converted 1 file into " + scans + "\\tarv_converted.");
    ASSERT_TRUE(WaitUntil([&] { return WindowText(StatusLine()).rfind("Converted", 0) == 0; }));
    EXPECT_EQ(WindowText(StatusLine()), "Converted 3 files into " + maps + "\\tarv_converted.");
    EXPECT_EQ(CallsRecorded(), 4u); // each image of the folder once, and the other folder's
    EXPECT_FALSE(Exists(maps + "\\tarv_converted\\tarv.lock"));
    ::PostMessageA(second.form, WM_CLOSE, 0, 0);
    EXPECT_TRUE(second.running.WaitForExit());
    CloseAndWait();
}

// A copy that dies during its run (ended from outside, or crashed) leaves the folder free.
TEST_F(LiveRun, ACopyKilledDuringItsRunLeavesTheFolderFree) {
    ASSERT_NE(Start(), nullptr);
    StartRun();
    ASSERT_TRUE(::TerminateProcess(program->Process(), 9));
    ASSERT_TRUE(program->WaitForExit());
    ASSERT_TRUE(WaitUntil([&] { return !Exists(maps + "\\tarv_converted\\tarv.lock"); }));

    OpenGate();
    OtherCopy next(install + "\\ImageConvertTarv.exe");
    ASSERT_NE(next.form, nullptr);
    EXPECT_EQ(next.ConvertFolder(maps), "Converted 3 files into " + maps + "\\tarv_converted.");
    ::PostMessageA(next.form, WM_CLOSE, 0, 0);
    EXPECT_TRUE(next.running.WaitForExit());
}

} // namespace
