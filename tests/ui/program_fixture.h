#pragma once
// The program copied into a folder of its own, with a script that records what it receives,
// started and driven from this process as a user would drive it.
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testsupport {

inline const std::string kCaption = "Image Converter for Velunor (Version 1.01)";

// Build paths arrive as Unix paths; Wine shows the Unix root as drive Z:.
inline std::string FromUnix(std::string path) {
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return "Z:" + path;
}

inline std::string ScreenshotPath(const std::string& name) {
    const std::string folder = FromUnix(SCREENSHOT_DIR);
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name + ".bmp";
}

inline bool SameRect(const RECT& a, int left, int top, int width, int height) {
    return a.left == left && a.top == top && a.right - a.left == width &&
           a.bottom - a.top == height;
}

inline std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// The status line: the one label below the controls.
inline HWND StatusLineOf(HWND form) {
    for (HWND child : Children(form)) {
        if (ClassOf(child) == "Static" && PlaceInParent(child).top > 149) {
            return child;
        }
    }
    return nullptr;
}

// Types the folder into the window, clicks Convert and waits for the status line that ends the
// run. The status line is emptied first: the click is posted, so the line a run before left could
// otherwise be read as this run's end. The wait is long, as a loaded machine converts slowly.
inline std::string ConvertFolderIn(HWND form, const std::string& folderText) {
    HWND status = StatusLineOf(form);
    ::SendMessageA(status, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    ::SendMessageA(FindChild(form, "Edit"), WM_SETTEXT, 0,
                   reinterpret_cast<LPARAM>(folderText.c_str()));
    ::PostMessageA(FindChild(form, "Button", "Convert"), BM_CLICK, 0, 0);
    std::string text;
    WaitUntil(
        [&] {
            text = WindowText(status);
            return text.rfind("Converted ", 0) == 0 || text.rfind("No images", 0) == 0 ||
                   text.rfind("Nothing converted", 0) == 0;
        },
        120000);
    return text;
}

// The clipboard's text, as UTF-8; empty when it holds none.
inline std::string ClipboardText() {
    std::string text;
    if (::OpenClipboard(nullptr)) {
        if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
            const auto* wide = static_cast<const wchar_t*>(::GlobalLock(data));
            const int size =
                ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
            text.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));
            ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
            ::GlobalUnlock(data);
        }
        ::CloseClipboard();
    }
    return text;
}

// What the failure list's Copy button puts on the clipboard: every line of the list.
inline std::string CopiedFailures(HWND list) {
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    ::PostMessageA(FindChild(list, "Button", "Copy"), BM_CLICK, 0, 0);
    std::string text;
    WaitUntil([&] { return !(text = ClipboardText()).empty(); });
    return text;
}

// Closes the failure list with Esc pressed in its list, as a user closes a message box.
inline bool CloseWithEsc(HWND list) {
    const HWND rows = FindChild(list, "SysListView32");
    ::PostMessageA(rows, WM_KEYDOWN, VK_ESCAPE, 1);
    ::PostMessageA(rows, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    return WaitUntil([&] { return !::IsWindowVisible(list); });
}

class ProgramTest : public ::testing::Test {
  protected:
    ProgramTest()
        : install(temp.MakeFolder("install")), maps(temp.MakeFolder("maps")),
          log(temp / "calls.log"), ini(install + "\\ImageConvertTarv.ini") {
        ::CopyFileA(FromUnix(PROGRAM_PATH).c_str(), (install + "\\ImageConvertTarv.exe").c_str(),
                    FALSE);
        WriteScript(RecordingLine() + "\r\n@type nul >\"%~2\"");
    }

    // Records the script's arguments in the log.
    std::string RecordingLine() const {
        return "@\"" + FromUnix(RECORDER_PATH) + "\" \"" + log + "\" \"%~1\" \"%~2\"";
    }
    void WriteScript(const std::string& line) const {
        WriteText(install + "\\image_to_tif.bat", line + "\r\n");
    }

    // Starts the program and waits for its window.
    HWND Start(const std::string& currentDirectory = "C:\\") {
        program =
            std::make_unique<RunningProgram>(install + "\\ImageConvertTarv.exe", currentDirectory);
        EXPECT_TRUE(program->Started());
        form = nullptr;
        WaitUntil([&] { return (form = FindTopLevel(program->Id(), "", kCaption)) != nullptr; });
        return form;
    }

    HWND Edit() const { return FindChild(form, "Edit"); }
    HWND Convert() const { return FindChild(form, "Button", "Convert"); }
    HWND StatusLine() const { return StatusLineOf(form); }
    HWND MessageBoxWindow() const { return FindTopLevel(program->Id(), "#32770", ""); }
    // The window that lists the last run's failures, while it shows.
    HWND FailureList() const { return FindTopLevel(program->Id(), "TListDialog", ""); }
    std::string MessageBoxText(HWND box) const {
        HWND text = ::GetDlgItem(box, 0xFFFF);
        return text ? WindowText(text) : std::string();
    }
    void Press(HWND box, int button) const {
        ::PostMessageA(::GetDlgItem(box, button), BM_CLICK, 0, 0);
        WaitUntil([&] { return !::IsWindow(box) || !::IsWindowVisible(box); });
    }
    // A click on Stop within the double-click time of the start is taken for the second half of a
    // double-click on Convert and ignored, so a test that means Stop waits that time out first.
    void ClickStopAfterTheDoubleClickTime() const {
        ::Sleep(::GetDoubleClickTime() + 100);
        ::PostMessageA(FindChild(form, "Button", "Stop"), BM_CLICK, 0, 0);
    }

    std::string ConvertFolder(const std::string& folderText) {
        return ConvertFolderIn(form, folderText);
    }

    void CloseAndWait() {
        ::PostMessageA(form, WM_CLOSE, 0, 0);
        EXPECT_TRUE(program->WaitForExit());
    }

    TempFolder temp;
    std::string install, maps, log, ini;
    std::unique_ptr<RunningProgram> program;
    HWND form = nullptr;
};

} // namespace testsupport
