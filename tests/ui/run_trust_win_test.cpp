// A run the user can trust: no success without a result, a Stop that always works, a double
// click that does not stop what it started, nothing lost when the session ends, and folder texts
// that cannot be used said so in words.
#include "tests/support/process_gone.h"
#include "tests/ui/program_fixture.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using ::testing::HasSubstr;

// Adds three images to the plain fixture, and a script that hangs until it is ended from outside.
// The tests then see what a stop, a close or the end of the session does to a run caught in the
// middle of a file.
class RunTrust : public ProgramTest {
  protected:
    RunTrust() : gate(temp / "gate"), id(temp / "id"), target(maps + "\\tarv_converted\\1.tif") {
        for (const char* name : {"1.png", "2.png", "3.png"}) {
            WriteText(maps + "\\" + name, "x");
        }
    }
    // Each script run records its arguments, makes half of its target and then waits for a
    // gate that no one opens.
    void WriteHangingScript() const {
        // The order matters: the empty target is made before the waiter starts and writes its
        // process id, so once the id file exists the half-made target does too.
        WriteScript(RecordingLine() + "\r\n@type nul >\"%~2\"\r\n@\"" + FromUnix(WAITER_PATH) +
                    "\" \"" + gate + "\" \"" + id + "\"");
    }
    // Returns void because the ASSERT macros can only be used in a function without a result.
    void StartHangingRun() {
        WriteHangingScript();
        ASSERT_NE(Start(), nullptr);
        ::SendMessageA(Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(maps.c_str()));
        ::PostMessageA(Convert(), BM_CLICK, 0, 0);
        // From here on a script is known to be hanging in its waiter, so what the test does next
        // meets a run in progress.
        ASSERT_TRUE(WaitUntil([&] { return Exists(id); }));
    }
    // Checks with EXPECT because it returns a value; when no box comes in time the test is marked
    // as failed and the result is null.
    HWND WaitForBox() const {
        HWND box = nullptr;
        EXPECT_TRUE(WaitUntil([&] { return (box = MessageBoxWindow()) != nullptr; }));
        return box;
    }
    // Sends rather than posts, because the session messages are judged by their answer. The result
    // starts at 0, so a window that does not answer within 15 seconds reads as FALSE.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutA(form, message, wParam, lParam, SMTO_ABORTIFHUNG, 15000, &result);
        return static_cast<LRESULT>(result);
    }

    // The gate is a file that is never made, id receives the waiter's process id, and target is
    // the result of 1.png, the first image to be converted.
    std::string gate, id, target;
};

TEST_F(RunTrust, StatusLinesSayWhatReallyHappened) {
    // Made a level at a time through the wide calls, which take a path the program's own calls
    // refuse; no single name may pass 255 characters.
    std::string longFolder = maps;
    // Each pass adds a backslash and up to 100 letters, and the last one fills up to exactly 300.
    // From 60 characters the lengths run 161, 262 and 300, the last name having 300 - 262 - 1 = 37
    // letters.
    while (longFolder.size() < 300) {
        longFolder +=
            "\\" + std::string(std::min<std::size_t>(100, 300 - longFolder.size() - 1), 'm');
        const std::wstring wide(longFolder.begin(), longFolder.end());
        ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + wide).c_str(), nullptr));
    }
    struct Case {
        const char* what;
        // The line that follows the recording line; empty stands for a script that makes its
        // target and so succeeds.
        std::string script;
        std::string folderText;
        std::string status;
        // Calls expected in the log: 3 when every image is tried, 1 when the first failure stops
        // the run, 0 when the folder is refused before any script starts.
        std::size_t scriptRuns;
    };
    // The full stop ends the status sentence and is no part of the folder's name.
    const std::string out = maps + "\\tarv_converted.";
    const Case cases[] = {
        {"exit 0 but no target", "@exit /b 0", maps,
         "Converted 0 files into " + out + " 3 files failed.", 3},
        {"no engine: stops after the first file", "@exit /b 3", maps,
         "Converted 0 files into " + out +
             " 1 file failed. Stopped: 2 files not converted, because the folder \"engine\" with "
             "tarv_convert.exe is missing beside the conversion script; unpack the whole zip "
             "again.",
         1},
        {"tabs around the folder and a trailing backslash", "", "\t " + maps + "\\\t",
         "Converted 3 files into " + out, 3},
        {"a relative folder", "", "maps",
         "Nothing converted: The folder \"maps\" is not a full path. Type the whole path, such "
         "as C:\\maps, or choose the folder with the button.",
         0},
        {"a 300-character folder", "", longFolder,
         "Nothing converted: The folder " + longFolder +
             " is too long for Windows: its path has 300 characters, and a folder to "
             "convert may have at most 232. Move the images to a folder with a shorter path.",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::DeleteFileA(log.c_str());
        // Every script records its call first.
        WriteScript(RecordingLine() + "\r\n" +
                    (c.script.empty() ? std::string("@type nul >\"%~2\"") : c.script));
        // The program is started afresh for each case, after its script is in place and the old
        // log is gone, so the calls counted below belong to this case alone.
        ASSERT_NE(Start(), nullptr);
        EXPECT_EQ(ConvertFolder(c.folderText), c.status);
        std::size_t runs = 0;
        // Each call closes its record with a "--" line, so counting those lines counts the calls.
        // The run has ended by now, so the log no longer grows.
        for (std::size_t at = ReadText(log).find("--\n"); at != std::string::npos;
             at = ReadText(log).find("--\n", at + 1)) {
            ++runs;
        }
        EXPECT_EQ(runs, c.scriptRuns);
        // A run that could not begin says why in a box, one with failures lists them.
        if (c.status.rfind("Nothing converted", 0) == 0) {
            Press(WaitForBox(), IDOK);
        } else if (c.status.rfind("Converted 3", 0) != 0) {
            // Only the two cases that converted 0 files come here; the one that converted 3 has
            // nothing to dismiss.
            HWND list = nullptr;
            ASSERT_TRUE(WaitUntil([&] { return (list = FailureList()) != nullptr; }));
            EXPECT_TRUE(CloseWithEsc(list));
        }
        CloseAndWait();
    }
}

TEST_F(RunTrust, AScriptThatNeverEndsIsEndedNowOnASecondStop) {
    StartHangingRun();
    ClickStopAfterTheDoubleClickTime();
    // Waits until the first Stop has been taken in, so that the next click meets a run that is
    // already stopping. The script hangs, so the run cannot end by itself in between.
    ASSERT_TRUE(WaitUntil(
        [&] { return WindowText(StatusLine()) == "Stopping after the current file..."; }));
    ClickStopAfterTheDoubleClickTime();
    HWND box = WaitForBox();
    EXPECT_THAT(MessageBoxText(box), HasSubstr("End the current conversion now?"));
    Press(box, IDYES);

    // The waiter is a child process of the script, and on Windows ending a parent does not end its
    // children, so the whole process tree has to be gone.
    EXPECT_TRUE(ProcessGone(id));
    ASSERT_TRUE(WaitUntil([&] { return WindowText(StatusLine()).rfind("Converted", 0) == 0; }));
    // The file that was cut short counts among the 3 not converted and not as a failed one, unlike
    // a script that ends with an error code.
    EXPECT_EQ(WindowText(StatusLine()), "Converted 0 files into " + maps +
                                            "\\tarv_converted. Stopped: 3 files not converted.");
    EXPECT_FALSE(Exists(target)); // the half-made target is no result
    HWND list = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (list = FailureList()) != nullptr; }));
    // Only 1.png is listed; the two images whose conversion never began get no line.
    EXPECT_EQ(CopiedFailures(list), "1.png: its conversion was ended before it finished; nothing "
                                    "it wrote was kept.\r\n");
    EXPECT_TRUE(CloseWithEsc(list));
    CloseAndWait();
}

TEST_F(RunTrust, ClosingTwiceEndsAScriptThatNeverEndsAndLeavesNothingBehind) {
    StartHangingRun();
    ::PostMessageA(form, WM_CLOSE, 0, 0);
    Press(WaitForBox(), IDYES); // stop after the current file
    ::PostMessageA(form, WM_CLOSE, 0, 0);
    // Press returned only after the first question had gone, so this box is the answer to the
    // second close.
    HWND box = WaitForBox();
    EXPECT_THAT(MessageBoxText(box), HasSubstr("End the current conversion now?"));
    Press(box, IDYES);

    // Nothing more is clicked: once the script has been ended, the close that was asked for must
    // carry through by itself.
    EXPECT_TRUE(program->WaitForExit());
    EXPECT_TRUE(ProcessGone(id));
    EXPECT_FALSE(Exists(target));
    EXPECT_THAT(ReadText(ini), HasSubstr("Image File Path=" + maps));
}

TEST_F(RunTrust, ADoubleClickOnConvertDoesNotStopTheRunItStarted) {
    ASSERT_NE(Start(), nullptr);
    ::SendMessageA(Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(maps.c_str()));
    ::PostMessageA(Convert(), BM_CLICK, 0, 0);
    ::PostMessageA(Convert(), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return WindowText(StatusLine()).rfind("Converted", 0) == 0; }));
    // The exact text matters: had the second click counted as Stop, the line would go on to name
    // files not converted.
    EXPECT_EQ(WindowText(StatusLine()), "Converted 3 files into " + maps + "\\tarv_converted.");
    CloseAndWait();
}

TEST_F(RunTrust, TheEndOfTheSessionSavesTheFolderAndEndsARunCleanly) {
    struct Case {
        const char* what;
        bool running;
    };
    for (const Case c : {Case{"idle", false}, Case{"during a run", true}}) {
        SCOPED_TRACE(c.what);
        ::DeleteFileA(ini.c_str());
        ::DeleteFileA(id.c_str());
        // Both rounds share one temp folder. Without the deletions above, the folder saved by the
        // idle round could pass for the second round's, and an old id file would end the wait for
        // the script too early.
        if (c.running) {
            StartHangingRun();
        } else {
            ASSERT_NE(Start(), nullptr);
            ::SendMessageA(Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(maps.c_str()));
        }
        // A run asks the session to wait; the system may end it anyway.
        EXPECT_EQ(Send(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), c.running ? FALSE : TRUE);
        // TRUE says that the session really is ending, whatever the program answered to the query
        // before.
        Send(WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);

        // No WM_CLOSE is posted and no box is answered, so the session message alone has to end
        // the program, even in the middle of a run.
        EXPECT_TRUE(program->WaitForExit());
        EXPECT_THAT(ReadText(ini), HasSubstr("Image File Path=" + maps));
        if (c.running) {
            EXPECT_TRUE(ProcessGone(id));
            EXPECT_FALSE(Exists(target));
        }
    }
}

TEST_F(RunTrust, TwoConversionsAtOnceRunSideBySideAndEndTogether) {
    // Written before the start, so that the program finds the setting when it comes up.
    WriteText(ini, "[System]\r\nConversions At Once=2\r\n");
    // Each script tells its own process id beside its target.
    WriteScript(RecordingLine() + "\r\n@type nul >\"%~2\"\r\n@\"" + FromUnix(WAITER_PATH) +
                "\" \"" + gate + "\" \"%~2.id\"");
    ASSERT_NE(Start(), nullptr);
    ::SendMessageA(Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(maps.c_str()));
    ::PostMessageA(Convert(), BM_CLICK, 0, 0);
    // The script adds ".id" to its target's path, so 1.tif.id holds the process id of the waiter
    // for 1.png.
    const std::string first = maps + "\\tarv_converted\\1.tif";
    const std::string second = maps + "\\tarv_converted\\2.tif";
    // Neither script can end by itself, so both id files can exist only if the second conversion
    // began while the first was still running.
    ASSERT_TRUE(WaitUntil([&] { return Exists(first + ".id") && Exists(second + ".id"); }));
    EXPECT_FALSE(Exists(maps + "\\tarv_converted\\3.tif")); // a third waits its turn

    ::PostMessageA(form, WM_CLOSE, 0, 0);
    Press(WaitForBox(), IDYES);
    // The status has to count the conversions in progress, 2 here, where a single one reads "the
    // current file".
    ASSERT_TRUE(WaitUntil(
        [&] { return WindowText(StatusLine()) == "Stopping after the 2 current files..."; }));
    ::PostMessageA(form, WM_CLOSE, 0, 0);
    HWND box = WaitForBox();
    EXPECT_THAT(MessageBoxText(box), HasSubstr("End the 2 current conversions now?"));
    Press(box, IDYES); // end both now
    EXPECT_TRUE(program->WaitForExit());
    // One Yes has to end both process trees, so each waiter is checked through its own id file.
    EXPECT_TRUE(ProcessGone(first + ".id"));
    EXPECT_TRUE(ProcessGone(second + ".id"));
    // Both targets were half made when their scripts were ended, so neither may stay behind as a
    // result.
    EXPECT_FALSE(Exists(first));
    EXPECT_FALSE(Exists(second));
}

} // namespace
