// The list of a run's failures on real windows in this process: a run of 10,000 images that all
// fail at once (a recorded platform stands in for the scripts), shown, walked with the keyboard,
// copied, resized and closed as a user would.
#include "components/application.h"
#include "components/win32/win32_backend.h"
#include "conversion/settings_file.h"
#include "helpers/wide_text.h"
#include "tests/conversion/fake_platform.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"
#include "ui/Unit1.h"

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace Components;
using conversion::testing::FakePlatform;
using testsupport::TempFolder;

constexpr int kImages = 10000;

// Hands out the queued messages as the program's own loop does, until the condition holds.
template <typename Condition> bool PumpUntil(Condition condition, DWORD limitMs = 120000) {
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    MSG msg{};
    while (!condition()) {
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const HWND root = msg.hwnd != nullptr ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
            if (root == nullptr || !::IsDialogMessageW(root, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        } else if (::GetTickCount64() > end) {
            return false;
        } else {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }
    return true;
}

// Lets every message queued now be handled.
void Pump() {
    PumpUntil([] {
        MSG msg{};
        return ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) == 0;
    });
}

std::string ClipboardText() {
    std::string text;
    if (::OpenClipboard(nullptr)) {
        if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
            text = ZezirUra::Utf8Text(static_cast<const wchar_t*>(::GlobalLock(data)));
            ::GlobalUnlock(data);
        }
        ::CloseClipboard();
    }
    return text;
}

// A row's text as the list view gives it to anyone who asks, a screen reader included.
std::string Item(HWND list, int index) {
    std::wstring text(1024, L'\0');
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    text.resize(static_cast<std::size_t>(
        ::SendMessageW(list, LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item))));
    return ZezirUra::Utf8Text(text);
}

std::string Name(int index) {
    // Every thousandth in Cyrillic: the copy keeps every character.
    return (index % 1000 == 7 ? "\xD0\xBB\xD0\xB8\xD1\x81\xD1\x82 " : "sheet ") +
           std::to_string(index) + ".png";
}

// Build paths arrive as Unix paths; Wine shows the Unix root as drive Z:.
std::string ScreenshotPath(const std::string& name) {
    std::string folder = "Z:" + std::string(SCREENSHOT_DIR);
    for (char& c : folder) {
        c = c == '/' ? '\\' : c;
    }
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name + ".bmp";
}

void PressKey(HWND window, UINT key) {
    ::PostMessageW(window, WM_KEYDOWN, key, 1);
    ::PostMessageW(window, WM_KEYUP, key, 0xC0000001);
    Pump();
}

class FailureList : public ::testing::Test {
  protected:
    FailureList()
        : settings(temp / "ImageConvertTarv.ini"),
          app(MakeUnowned<TApplication>(std::make_unique<Win32::TWin32Backend>())),
          form(app->CreateForm<Ui::TForm1>(platform, settings, "C:\\Tools")) {
        platform.files.insert("C:\\Tools\\image_to_tif.bat");
        auto& entries = platform.folders["C:\\maps"];
        for (int i = 0; i < kImages; ++i) {
            entries.push_back({Name(i)});
            auto& outcome = platform.outcomes["C:\\maps\\" + Name(i)];
            outcome.exitCode = 1;
            outcome.writesTarget = false;
            outcome.leftReason = "its image data is damaged or cut short";
        }
        form->Show();
    }

    TempFolder temp;
    FakePlatform platform;
    conversion::SettingsFile settings;
    Owned<TApplication> app;
    Ui::TForm1* form;
};

TEST_F(FailureList, TenThousandFailuresAreListedWalkedCopiedAndClosedWithTheKeyboard) {
    form->cImageFolder->SetText("C:\\maps");
    form->bConvert->Click();
    ASSERT_TRUE(PumpUntil([&] { return form->bConvert->Caption() == "Convert"; }));
    EXPECT_EQ(form->lStatus->Caption(),
              "Converted 0 files into C:\\maps\\tarv_converted. 10000 files failed.");
    ASSERT_NE(form->ProblemList(), nullptr);
    const HWND dialog = Win32::ToHwnd(form->ProblemList()->Handle());
    const HWND list = Win32::ToHwnd(form->ProblemList()->lbLines->Handle());
    EXPECT_TRUE(::IsWindowVisible(dialog));
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), Win32::ToHwnd(form->Handle()));
    EXPECT_EQ(testsupport::WindowText(dialog), "Some images were not converted (10000 of 10000).");

    ASSERT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), kImages);
    EXPECT_EQ(Item(list, 0), "sheet 0.png: its image data is damaged or cut short.");
    EXPECT_EQ(Item(list, 7007),
              "\xD0\xBB\xD0\xB8\xD1\x81\xD1\x82 7007.png: its image data is damaged or cut short.");
    EXPECT_EQ(Item(list, kImages - 1), "sheet 9999.png: its image data is damaged or cut short.");

    // The whole window lies on the screen's work area.
    RECT place{};
    RECT work{};
    ::GetWindowRect(dialog, &place);
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_TRUE(place.left >= work.left && place.top >= work.top && place.right <= work.right &&
                place.bottom <= work.bottom);

    // The keyboard starts in the list and reaches each button in turn, and the list again.
    EXPECT_EQ(::GetFocus(), list);
    const HWND buttons[] = {Win32::ToHwnd(form->ProblemList()->bCopy->Handle()),
                            Win32::ToHwnd(form->ProblemList()->bExtra->Handle()),
                            Win32::ToHwnd(form->ProblemList()->bClose->Handle())};
    for (const HWND button : buttons) {
        PressKey(::GetFocus(), VK_TAB);
        EXPECT_EQ(::GetFocus(), button);
    }
    PressKey(::GetFocus(), VK_TAB);
    EXPECT_EQ(::GetFocus(), list);

    // Ctrl+C in the list, as the key's character arrives, and Enter on the Copy button: all of it,
    // and the list stays open.
    for (const auto copy : {+[](HWND l, HWND) { ::PostMessageW(l, WM_CHAR, 3, 1); },
                            +[](HWND, HWND b) {
                                ::SetFocus(b);
                                ::PostMessageW(b, WM_KEYDOWN, VK_RETURN, 1);
                            }}) {
        ::OpenClipboard(nullptr);
        ::EmptyClipboard();
        ::CloseClipboard();
        copy(list, buttons[0]);
        Pump();
        const std::string text = ClipboardText();
        std::size_t lines = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos;
             at = text.find("\r\n", at + 2)) {
            ++lines;
        }
        EXPECT_EQ(lines, static_cast<std::size_t>(kImages));
        EXPECT_EQ(text.rfind("sheet 0.png: its image data is damaged or cut short.\r\n", 0), 0u);
        EXPECT_NE(text.find("\xD0\xBB\xD0\xB8\xD1\x81\xD1\x82 9007.png: its image data"),
                  std::string::npos);
        EXPECT_TRUE(::IsWindowVisible(dialog));
    }

    // Made larger, the list grows with the window and OK keeps to its corner.
    RECT okBefore{};
    ::GetWindowRect(buttons[2], &okBefore);
    ::SetWindowPos(dialog, nullptr, place.left, place.top, place.right - place.left - 100,
                   place.bottom - place.top - 60, SWP_NOZORDER);
    Pump();
    RECT client{};
    RECT listPlace{};
    ::GetClientRect(dialog, &client);
    ::GetWindowRect(list, &listPlace);
    ::MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&listPlace), 2);
    EXPECT_EQ(listPlace.right, client.right - 8);
    RECT okAfter{};
    ::GetWindowRect(buttons[2], &okAfter);
    EXPECT_EQ(okAfter.right - okBefore.right, -100);
    EXPECT_EQ(okAfter.bottom - okBefore.bottom, -60);
    EXPECT_TRUE(testsupport::SaveScreenshot(dialog, ScreenshotPath("failure-list-10000")));

    // Esc closes it, as it closes a message box; so does Enter, shown again.
    PressKey(list, VK_ESCAPE);
    EXPECT_FALSE(::IsWindowVisible(dialog));
    form->ProblemList()->Show();
    Pump();
    PressKey(list, VK_RETURN);
    EXPECT_FALSE(::IsWindowVisible(dialog));
}

// How long the window takes to take 10,000 entries and show, for the closing note; the figure is
// printed, not judged.
TEST_F(FailureList, PrintsTheTimeTenThousandEntriesTakeToShow) {
    std::vector<std::string> lines;
    for (int i = 0; i < kImages; ++i) {
        lines.push_back(Name(i) + ": its image data is damaged or cut short.");
    }
    auto* dialog = new TListDialog(form);
    const auto start = std::chrono::steady_clock::now();
    dialog->SetLines("Some images were not converted (10000 of 10000).", lines);
    dialog->Show();
    ::UpdateWindow(Win32::ToHwnd(dialog->Handle()));
    const auto took = std::chrono::steady_clock::now() - start;
    std::printf("10000 entries shown in %.0f ms\n",
                std::chrono::duration<double, std::milli>(took).count());
    EXPECT_EQ(::SendMessageW(Win32::ToHwnd(dialog->lbLines->Handle()), LVM_GETITEMCOUNT, 0, 0),
              kImages);
}

} // namespace
