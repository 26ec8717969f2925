// The program ends cleanly however it is closed: by the user, during a run, or by the end of the
// session; with a remembered folder longer than any path, an ordinary one, or no settings file.
// Each time it exits with 0, no crash dialog appears, and the settings file holds what it should.
#include "tests/ui/program_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using ::testing::HasSubstr;

enum class Ini { TooLong, Ordinary, None };
enum class Closing { ByTheUser, DuringARun, AtLogOff };

const char* Describe(Ini ini) {
    return ini == Ini::TooLong    ? "a folder text of 100,000 characters"
           : ini == Ini::Ordinary ? "an ordinary settings file"
                                  : "no settings file";
}
const char* Describe(Closing closing) {
    return closing == Closing::ByTheUser    ? "closed by the user"
           : closing == Closing::DuringARun ? "closed during a run"
                                            : "ended at log-off";
}

BOOL CALLBACK FindCrashDialog(HWND window, LPARAM found) {
    if (::IsWindowVisible(window) &&
        WindowText(window).find("Program Error") != std::string::npos) {
        *reinterpret_cast<bool*>(found) = true;
    }
    return TRUE;
}

// Wine's debugger shows a dialog of this title when a program crashes.
bool CrashDialogShown() {
    bool found = false;
    ::EnumWindows(FindCrashDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

class ProgramClose : public ProgramTest {
  protected:
    // The script records its arguments, makes its target, then waits until the test opens the
    // gate, so that the program can be closed while it runs.
    ProgramClose() : gate(temp / "gate") {
        WriteScript(RecordingLine() + "\r\n@type nul >\"%~2\"\r\n@\"" + FromUnix(WAITER_PATH) +
                    "\" \"" + gate + "\"");
        WriteText(maps + "\\1.png", "x");
    }

    void SetFolderText(const std::string& text) const {
        ::SendMessageA(Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    HWND WaitForBox() const {
        HWND box = nullptr;
        EXPECT_TRUE(WaitUntil([&] { return (box = MessageBoxWindow()) != nullptr; }));
        return box;
    }
    void StartRunAndWaitForTheScript() {
        SetFolderText(maps);
        ::PostMessageA(Convert(), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return Exists(log); }));
    }

    // Closes the program the given way; the text is in the field when it closes.
    void CloseWith(Closing closing, const std::string& text, bool toldNotRemembered) {
        if (closing == Closing::DuringARun) {
            StartRunAndWaitForTheScript();
        }
        SetFolderText(text);
        if (closing == Closing::AtLogOff) {
            DWORD_PTR answer = 0;
            ASSERT_NE(::SendMessageTimeoutA(form, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                            SMTO_ABORTIFHUNG, 10000, &answer),
                      0);
            EXPECT_EQ(answer, 1u); // idle: the session may end
            ::SendMessageTimeoutA(form, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                                  10000, &answer);
        } else {
            ::PostMessageA(form, WM_CLOSE, 0, 0);
        }
        if (closing == Closing::DuringARun) {
            HWND question = WaitForBox();
            ASSERT_NE(question, nullptr);
            EXPECT_THAT(MessageBoxText(question), HasSubstr("A conversion is running."));
            Press(question, IDYES);
            WriteText(gate, "go");
        }
        if (toldNotRemembered) {
            HWND box = WaitForBox();
            ASSERT_NE(box, nullptr);
            EXPECT_THAT(MessageBoxText(box), HasSubstr("not remembered"));
            Press(box, IDOK);
        }
    }

    std::string gate;
};

TEST_F(ProgramClose, EveryWayOfClosingEndsWithExitCodeZeroAndTheRightSettings) {
    const std::string tooLong = "C:\\" + std::string(99997, 'm');
    const std::string tooLongIni = "[System]\r\nImage File Path=" + tooLong + "\r\n";
    for (const Ini kind : {Ini::TooLong, Ini::Ordinary, Ini::None}) {
        for (const Closing closing : {Closing::ByTheUser, Closing::DuringARun, Closing::AtLogOff}) {
            SCOPED_TRACE(std::string(Describe(kind)) + ", " + Describe(closing));
            ::DeleteFileA(ini.c_str());
            ::DeleteFileA(log.c_str());
            ::DeleteFileA(gate.c_str());
            if (kind == Ini::TooLong) {
                WriteText(ini, tooLongIni);
            } else if (kind == Ini::Ordinary) {
                WriteText(ini, "[System]\r\nImage File Path=" + maps + "\r\n");
            }
            ASSERT_NE(Start(), nullptr);
            EXPECT_EQ(WindowText(Edit()), kind == Ini::TooLong    ? tooLong
                                          : kind == Ini::Ordinary ? maps
                                                                  : install);
            // The long text stays in the field (typed again after a run); the others change.
            const bool tooLongKept = kind == Ini::TooLong;
            const std::string text = tooLongKept ? tooLong : " \"C:\\other maps\" ";
            CloseWith(closing, text, tooLongKept && closing != Closing::AtLogOff);

            ASSERT_TRUE(program->WaitForExit());
            DWORD exitCode = 1;
            ::GetExitCodeProcess(program->Process(), &exitCode);
            EXPECT_EQ(exitCode, 0u);
            EXPECT_FALSE(CrashDialogShown());
            EXPECT_EQ(ReadText(ini),
                      tooLongKept ? tooLongIni : "[System]\r\nImage File Path=C:\\other maps\r\n");
            EXPECT_FALSE(Exists(ini + ".new"));
        }
    }
}

} // namespace
