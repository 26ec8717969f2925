// The main window on real windows in this process, with folders of its own: what Explorer drops
// on it. A drop comes as WM_DROPFILES with a handle to a DROPFILES block, which this test builds
// as the shell would (the handle is only valid in the process that made it).
#include "components/application.h"
#include "components/win32/win32_backend.h"
#include "conversion/settings_file.h"
#include "conversion/win32_conversion_platform.h"
#include "helpers/wide_text.h"
#include "tests/support/temp_folder.h"
#include "ui/Unit1.h"

#include <windows.h>

#include <cstring>
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <vector>

namespace {

using namespace Components;
using testsupport::TempFolder;
using testsupport::WriteText;

// A drop of the given paths, in the shell's own form: a DROPFILES header, then each path in
// UTF-16 with its terminating zero, and one more zero at the end.
HGLOBAL MakeDrop(const std::vector<std::string>& paths) {
    std::wstring list;
    for (const std::string& path : paths) {
        list += ZezirUra::WideText(path);
        list += L'\0';
    }
    list += L'\0';
    const std::size_t bytes = list.size() * sizeof(wchar_t);
    const HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + bytes);
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), bytes);
    ::GlobalUnlock(memory);
    return memory;
}

class DropOnWindow : public ::testing::Test {
  protected:
    DropOnWindow()
        : maps(temp.MakeFolder("maps")), other(temp.MakeFolder("other")),
          // Cyrillic: the path must arrive whole through the UTF-8 calls.
          cyrillic(temp.MakeFolder("\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0")),
          platform(temp.Path()), settings(temp / "ImageConvertTarv.ini"),
          app(MakeUnowned<TApplication>(std::make_unique<Win32::TWin32Backend>())),
          form(app->CreateForm<Ui::TForm1>(platform, settings, temp.Path())) {
        WriteText(maps + "\\a.png", "x");
        WriteText(other + "\\b.png", "x");
        form->Show();
    }
    HWND Window() const { return Win32::ToHwnd(form->Handle()); }

    // Posts the drop, as the system does, and lets the window handle it.
    void Drop(const std::vector<std::string>& paths) {
        ::PostMessageA(Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
        MSG msg{};
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }

    TempFolder temp;
    std::string maps, other, cyrillic;
    conversion::Win32ConversionPlatform platform;
    conversion::SettingsFile settings;
    Owned<TApplication> app;
    Ui::TForm1* form;
};

TEST_F(DropOnWindow, TheWindowTakesDropsOnItAndItsFieldWithoutLookingAnyDifferent) {
    const LONG_PTR extended = ::GetWindowLongPtrA(Window(), GWL_EXSTYLE);
    EXPECT_NE(extended & WS_EX_ACCEPTFILES, 0);
    // The style is the only change: no border, edge or colour comes with it.
    EXPECT_EQ(extended & ~static_cast<LONG_PTR>(WS_EX_ACCEPTFILES | WS_EX_WINDOWEDGE), 0);
    // The system hands a drop to the nearest window up from the one under the mouse that takes
    // drops: the field and its button take none themselves, so theirs reach the window.
    const HWND edit = ::FindWindowExA(Window(), nullptr, "Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    const HWND button = ::FindWindowExA(edit, nullptr, "Button", nullptr);
    ASSERT_NE(button, nullptr);
    for (const HWND inner : {edit, button}) {
        EXPECT_EQ(::GetWindowLongPtrA(inner, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    }
}

TEST_F(DropOnWindow, ADroppedFolderOrFileFillsTheFieldWithItsFolderAndStartsNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> dropped;
        std::string field;
    };
    const Case cases[] = {
        {"a folder", {maps}, maps},
        {"a file", {maps + "\\a.png"}, maps},
        {"a file, then a folder: the first one's", {other + "\\b.png", maps}, other},
        {"a folder with a Cyrillic name", {cyrillic}, cyrillic},
        {"a drive", {"Z:\\"}, "Z:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->cImageFolder->SetText("C:\\before");
        Drop(c.dropped);
        EXPECT_EQ(form->cImageFolder->Text(), c.field);
        EXPECT_EQ(form->bConvert->Caption(), "Convert");
        EXPECT_EQ(form->lStatus->Caption(), "");
    }
    EXPECT_FALSE(testsupport::Exists(maps + "\\tarv_converted")); // no run began
}

} // namespace
