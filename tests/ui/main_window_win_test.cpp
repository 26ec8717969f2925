// The program end to end, driven from another process as a user would drive it.
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using ::testing::HasSubstr;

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

std::string ScreenshotPath(const std::string& name) {
    const std::string folder = FromUnix(SCREENSHOT_DIR);
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name + ".bmp";
}

bool SameRect(const RECT& a, int left, int top, int width, int height) {
    return a.left == left && a.top == top && a.right - a.left == width &&
           a.bottom - a.top == height;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// The program copied into a folder of its own, with a script that records what it receives.
class MainWindow : public ::testing::Test {
  protected:
    MainWindow()
        : install(temp.MakeFolder("install")), maps(temp.MakeFolder("maps")),
          log(temp / "calls.log"), ini(install + "\\ImageConvertTarv.ini") {
        ::CopyFileA(FromUnix(PROGRAM_PATH).c_str(), (install + "\\ImageConvertTarv.exe").c_str(),
                    FALSE);
        WriteScript("@\"" + FromUnix(RECORDER_PATH) + "\" \"" + log + "\" \"%~1\" \"%~2\"");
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
    HWND StatusLine() const {
        for (HWND child : Children(form)) {
            if (ClassOf(child) == "Static" && PlaceInParent(child).top > 149) {
                return child;
            }
        }
        return nullptr;
    }
    HWND MessageBoxWindow() const { return FindTopLevel(program->Id(), "#32770", ""); }
    std::string MessageBoxText(HWND box) const {
        HWND text = ::GetDlgItem(box, 0xFFFF);
        return text ? WindowText(text) : std::string();
    }
    void Press(HWND box, int button) const {
        ::PostMessageA(::GetDlgItem(box, button), BM_CLICK, 0, 0);
        WaitUntil([&] { return !::IsWindow(box) || !::IsWindowVisible(box); });
    }

    // Types the folder, clicks Convert and waits for the status line.
    std::string ConvertFolder(const std::string& folderText) {
        ::SendMessageA(Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folderText.c_str()));
        ::PostMessageA(Convert(), BM_CLICK, 0, 0);
        std::string status;
        WaitUntil([&] { return !(status = WindowText(StatusLine())).empty(); });
        return status;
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

TEST_F(MainWindow, ShowsItsControlsAsDesignedAndTheProgramFolderOnFirstStart) {
    ASSERT_NE(Start(), nullptr);
    RECT outer;
    ::GetWindowRect(form, &outer);
    EXPECT_PRED5(SameRect, outer, 606, 272, 612, 244) << Describe(outer);

    HWND description = FindChild(form, "Static");
    ASSERT_NE(description, nullptr);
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
    EXPECT_EQ(labelPlace.right, 86);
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
    WriteText(maps + "\\sheet 1.png", "x");
    WriteText(maps + "\\notes.txt", "x");
    ASSERT_NE(Start(), nullptr);

    const std::string status = ConvertFolder("  \"" + maps + "\"  ");
    EXPECT_EQ(status, "Converted 1 file into " + maps + "\\tarv_converted.");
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
    ASSERT_TRUE(WaitUntil([&] { return (box = MessageBoxWindow()) != nullptr; }));
    EXPECT_THAT(MessageBoxText(box), HasSubstr("The folder " + missing + " does not exist."));
    EXPECT_TRUE(SaveScreenshot(box, ScreenshotPath("missing-folder-box")));
    Press(box, IDOK);
    EXPECT_FALSE(Exists(missing));
    CloseAndWait();
}

TEST_F(MainWindow, AFailingScriptIsReportedWithItsFileAndExitCode) {
    WriteScript("@exit /b 2");
    WriteText(maps + "\\a.png", "x");
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(ConvertFolder(maps),
              "Converted 0 files into " + maps + "\\tarv_converted. 1 file failed.");
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = MessageBoxWindow()) != nullptr; }));
    EXPECT_THAT(MessageBoxText(box),
                HasSubstr("a.png: the conversion script failed (exit code 2)."));
    Press(box, IDOK);
    CloseAndWait();
}

TEST_F(MainWindow, RemembersTheFolderBesideTheProgramWhateverTheCurrentDirectory) {
    const std::string elsewhere = temp.MakeFolder("elsewhere");
    ASSERT_NE(Start(elsewhere), nullptr);
    ::SendMessageA(Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(" \"C:\\my maps\" "));
    CloseAndWait();
    EXPECT_THAT(ReadText(ini), HasSubstr("[System]"));
    EXPECT_THAT(ReadText(ini), HasSubstr("Image File Path=C:\\my maps"));
    EXPECT_FALSE(Exists(elsewhere + "\\ImageConvertTarv.ini"));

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
    ASSERT_TRUE(WaitUntil([&] { return (box = MessageBoxWindow()) != nullptr; })); // tried again
    Press(box, IDCANCEL);
    EXPECT_TRUE(program->WaitForExit());
}

} // namespace
