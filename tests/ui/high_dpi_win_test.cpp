// The program on a 144-dpi screen: the main window is its 96-dpi design at one and a half times
// the size, with the controls where the design puts them, scaled. The test runs in a Wine prefix
// of its own whose screen is set to 144 dpi.
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace testsupport;

const std::string kCaption = "Image Converter for Velunor (Version 1.01)";

// Build paths arrive as Unix paths; Wine shows the Unix root as drive Z:.
std::string FromUnix(std::string path) {
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return "Z:" + path;
}

struct Place {
    int left, top, width, height;
};

// Each edge of the design place, scaled by 1.5, within a pixel of where it stands.
void ExpectScaled(const char* what, const RECT& actual, Place design) {
    SCOPED_TRACE(what);
    const auto scaled = [](int units) { return units * 3.0 / 2.0; };
    EXPECT_NEAR(actual.left, scaled(design.left), 1.0);
    EXPECT_NEAR(actual.top, scaled(design.top), 1.0);
    EXPECT_NEAR(actual.right, scaled(design.left + design.width), 1.0);
    EXPECT_NEAR(actual.bottom, scaled(design.top + design.height), 1.0);
}

TEST(HighDpi, TheMainWindowIsItsDesignOneAndAHalfTimesAsLarge) {
    {
        const HDC screen = ::GetDC(nullptr);
        const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
        ASSERT_EQ(dpi, 144) << "the test's Wine prefix is not set to 144 dpi";
    }
    TempFolder temp;
    const std::string install = temp.MakeFolder("install");
    const std::string program = install + "\\ImageConvertTarv.exe";
    ASSERT_TRUE(::CopyFileA(FromUnix(PROGRAM_PATH).c_str(), program.c_str(), FALSE));
    RunningProgram running(program, "C:\\");
    ASSERT_TRUE(running.Started());
    HWND form = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (form = FindTopLevel(running.Id(), "", kCaption)) != nullptr; }));

    RECT outer{};
    ::GetWindowRect(form, &outer);
    EXPECT_EQ(outer.right - outer.left, 918);
    EXPECT_EQ(outer.bottom - outer.top, 366);

    const HWND edit = FindChild(form, "Edit");
    const HWND convert = FindChild(form, "Button", "Convert");
    const HWND folderLabel = FindChild(form, "Static", "Image Folder");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(convert, nullptr);
    ASSERT_NE(folderLabel, nullptr);
    ExpectScaled("folder field", PlaceInParent(edit), {92, 93, 456, 21});
    ExpectScaled("Convert", PlaceInParent(convert), {282, 149, 75, 25});

    // The field places its label after scaling: right edge at the design's 86, centred by it.
    const RECT label = PlaceInParent(folderLabel);
    const RECT field = PlaceInParent(edit);
    EXPECT_EQ(label.right, 129);
    EXPECT_NEAR((label.top + label.bottom) / 2.0, (field.top + field.bottom) / 2.0, 1.0);
    // The 96-dpi font is 13 pixels high; the label's text is one and a half times as tall.
    EXPECT_GE(label.bottom - label.top, 19);

    // The chooser's button fills the right end of the edit and is drawn there.
    const HWND chooser = FindChild(edit, "Button");
    ASSERT_NE(chooser, nullptr);
    RECT inside{};
    ::GetClientRect(edit, &inside);
    const RECT button = PlaceInParent(chooser);
    EXPECT_EQ(button.right, inside.right);
    EXPECT_EQ(button.bottom - button.top, inside.bottom);
    EXPECT_TRUE(WaitUntil([&] { return ShowsOtherThan(chooser, RGB(255, 255, 255)); }, 10000));

    const std::string folder = FromUnix(SCREENSHOT_DIR);
    ::CreateDirectoryA(folder.c_str(), nullptr);
    EXPECT_TRUE(SaveScreenshot(form, folder + "\\main-window-144dpi.bmp"));

    ::PostMessageA(form, WM_CLOSE, 0, 0);
    EXPECT_TRUE(running.WaitForExit());
}

} // namespace
