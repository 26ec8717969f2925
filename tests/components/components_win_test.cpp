// Real windows under Wine: the field's placement with the real font, the folder chooser, and
// errors from event handlers.
#include "components/application.h"
#include "components/bit_btn.h"
#include "components/form.h"
#include "components/progress_bar.h"
#include "components/win32/win32_backend.h"
#include "ui/DirectoryEditLabel.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Components;
HWND WindowOf(const TControl* control) {
    return Win32::ToHwnd(control->Handle());
}

RECT RectInParent(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// How many pixels in the window's screen area differ from the colour, as the screen shows them.
int PixelsOtherThan(HWND window, COLORREF colour) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    const HDC screen = ::GetDC(nullptr);
    int others = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            others += ::GetPixel(screen, x, y) != colour ? 1 : 0;
        }
    }
    ::ReleaseDC(nullptr, screen);
    return others;
}

// Lets this thread's windows paint until the condition holds; Wine shows what they painted
// a little later, so the wait is bounded but generous.
template <typename Condition> bool PaintUntil(Condition condition) {
    const ULONGLONG end = ::GetTickCount64() + 10000;
    while (!condition()) {
        if (::GetTickCount64() > end) {
            return false;
        }
        MSG msg{};
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::DispatchMessageA(&msg);
        }
        ::Sleep(50);
    }
    return true;
}

// Watches, from another thread, for the folder chooser of the given thread; when it shows,
// notes its place and presses one of its buttons.
class ChooserAnswer {
  public:
    explicit ChooserAnswer(int button)
        : thread_([this, button, owner = ::GetCurrentThreadId()] {
              for (int tries = 0; tries < 200 && !seen_; ++tries) {
                  ::EnumThreadWindows(owner, &ChooserAnswer::Check, reinterpret_cast<LPARAM>(this));
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              }
              if (seen_) {
                  ::PostMessageA(dialog_, WM_COMMAND, button, 0);
              }
          }) {}
    ~ChooserAnswer() { thread_.join(); }
    bool Seen() const { return seen_; }
    RECT Place() const { return place_; }

  private:
    static BOOL CALLBACK Check(HWND window, LPARAM self) {
        char name[32] = {};
        ::GetClassNameA(window, name, sizeof(name));
        if (std::string(name) == "#32770" && ::IsWindowVisible(window)) {
            auto* answer = reinterpret_cast<ChooserAnswer*>(self);
            answer->dialog_ = window;
            ::GetWindowRect(window, &answer->place_);
            answer->seen_ = true;
            return FALSE;
        }
        return TRUE;
    }

    std::atomic<bool> seen_{false};
    HWND dialog_ = nullptr;
    RECT place_{};
    std::thread thread_;
};

class FormTest : public ::testing::Test {
  protected:
    FormTest()
        : app(MakeUnowned<TApplication>(std::make_unique<Win32::TWin32Backend>())),
          form(app->CreateForm<TForm>()) {
        app->SetOnException(
            [this](TObject*, const std::exception& e) { errors.push_back(e.what()); });
        form->SetCaption("Component test");
        form->SetBounds(100, 80, 612, 244);
        field = new Ui::TDirectoryEditLabel(form);
        field->SetParent(form);
        field->SetBounds(92, 93, 456, 21);
        field->SetLabelCaption("Image Folder");
        form->Show();
        edit = ::FindWindowExA(WindowOf(form), nullptr, "Edit", nullptr);
        button = ::FindWindowExA(edit, nullptr, "Button", nullptr);
    }

    Owned<TApplication> app;
    TForm* form;
    Ui::TDirectoryEditLabel* field = nullptr;
    HWND edit = nullptr;
    HWND button = nullptr;
    std::vector<std::string> errors;
};

TEST_F(FormTest, FieldIsARealEditWithAButtonAndItsLabelStandsLeftOfIt) {
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(edit, WindowOf(field));
    const RECT editRect = RectInParent(edit);
    EXPECT_EQ(editRect.left, 92);
    EXPECT_EQ(editRect.top, 93);
    EXPECT_EQ(RectInParent(button).right, [&] {
        RECT client{};
        ::GetClientRect(edit, &client);
        return client.right;
    }()) << "the button sits at the right end";

    const HWND label = ::FindWindowExA(WindowOf(form), nullptr, "Static", "Image Folder");
    ASSERT_NE(label, nullptr);
    const RECT labelRect = RectInParent(label);
    const int height = labelRect.bottom - labelRect.top;
    EXPECT_GT(height, 0);
    EXPECT_EQ(labelRect.right, 86);
    EXPECT_EQ(labelRect.top, 93 + (21 - height) / 2);

    ::SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("C:\\maps"));
    EXPECT_EQ(field->Text(), "C:\\maps") << "text set from outside is the field's text";
}

TEST_F(FormTest, TheFolderButtonIsDrawnInsideTheEdit) {
    // Shown, the edit has the focus and has drawn itself again; the button has its background
    // drawn by the edit and then draws itself over it.
    EXPECT_TRUE(PaintUntil([&] {
        return PixelsOtherThan(button, ::GetSysColor(COLOR_WINDOW)) > 0;
    })) << "the button's place shows only the edit's white";
}

TEST_F(FormTest, AMoveToA144DpiMonitorScalesPlacesAndFontsAndKeepsTheDesign) {
    RECT suggested{100, 80, 100 + 918, 80 + 366};
    ::SendMessageA(WindowOf(form), WM_DPICHANGED, MAKEWPARAM(144, 144),
                   reinterpret_cast<LPARAM>(&suggested));
    RECT outer{};
    ::GetWindowRect(WindowOf(form), &outer);
    EXPECT_EQ(outer.right - outer.left, 918);
    EXPECT_EQ(outer.bottom - outer.top, 366);
    const RECT editRect = RectInParent(edit);
    EXPECT_EQ(editRect.left, 138);
    EXPECT_EQ(editRect.top, 140);
    EXPECT_EQ(editRect.right, 822);
    EXPECT_EQ(editRect.bottom, 171);
    EXPECT_EQ(RectInParent(WindowOf(field->EditLabel())).right, 129);
    LOGFONTA font{};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(edit, WM_GETFONT, 0, 0)), sizeof(font),
                 &font);
    EXPECT_EQ(font.lfHeight, -17) << "11 design pixels at 1.5 times";
    EXPECT_EQ(field->BoundsRect(), (TRect{92, 93, 456, 21})) << "the design stays as it was";
    RECT client{};
    ::GetClientRect(edit, &client);
    EXPECT_EQ(RectInParent(button).right, client.right) << "the button still ends the edit";
}

TEST_F(FormTest, MovingTheFieldMovesItsRealLabel) {
    field->SetBounds(150, 120, 300, 41);
    const HWND label = WindowOf(field->EditLabel());
    const RECT labelRect = RectInParent(label);
    EXPECT_EQ(labelRect.right, 144);
    EXPECT_EQ(labelRect.top, 120 + (41 - (labelRect.bottom - labelRect.top)) / 2);
}

TEST_F(FormTest, ResizingTheFormLeavesTheControlsInPlace) {
    ::SetWindowPos(WindowOf(form), nullptr, 100, 80, 800, 400, SWP_NOZORDER);
    EXPECT_EQ(form->Width(), 800);
    EXPECT_EQ(field->BoundsRect(), (TRect{92, 93, 456, 21}));
    EXPECT_EQ(RectInParent(edit).left, 92);
}

TEST_F(FormTest, ChooserOpensFromButtonAndAltDownAndCancelKeepsTheText) {
    field->SetText("C:\\no such folder");
    for (const auto& [what, open] : std::vector<std::pair<const char*, void (*)(HWND, HWND)>>{
             {"button", [](HWND, HWND b) { ::SendMessageA(b, BM_CLICK, 0, 0); }},
             {"Alt+Down", [](HWND e, HWND) { ::SendMessageA(e, WM_SYSKEYDOWN, VK_DOWN, 1 << 29); }},
         }) {
        SCOPED_TRACE(what);
        ChooserAnswer answer(IDCANCEL);
        open(edit, button);
        ASSERT_TRUE(answer.Seen());
        const RECT place = answer.Place();
        EXPECT_NEAR((place.left + place.right) / 2, ::GetSystemMetrics(SM_CXSCREEN) / 2, 1);
        EXPECT_NEAR((place.top + place.bottom) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 1);
        EXPECT_EQ(field->Text(), "C:\\no such folder");
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(FormTest, ChooserStartsAtTheFieldsFolderAndADriveRootKeepsItsBackslash) {
    for (const std::string folder : {"C:\\windows", "C:\\"}) {
        SCOPED_TRACE(folder);
        field->SetText(folder);
        ChooserAnswer answer(IDOK);
        ::SendMessageA(button, BM_CLICK, 0, 0);
        ASSERT_TRUE(answer.Seen());
        EXPECT_EQ(::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, field->Text().c_str(), -1,
                                   folder.c_str(), -1),
                  CSTR_EQUAL)
            << field->Text();
    }
}

TEST_F(FormTest, TabOrderIsTheOrderOfTheRealWindows) {
    auto* convert = new TBitBtn(form);
    convert->SetParent(form);
    convert->SetCaption("Convert");
    const HWND convertWindow = WindowOf(convert);
    EXPECT_EQ(::GetNextDlgTabItem(WindowOf(form), edit, FALSE), convertWindow);
    convert->SetTabOrder(0);
    EXPECT_EQ(::GetNextDlgTabItem(WindowOf(form), convertWindow, FALSE), edit);
}

TEST_F(FormTest, ProgressBarIsARealOneThatHidesInPlaceAndTheTaskbarNeverFails) {
    auto* bar = new TProgressBar(form);
    bar->SetMax(12);
    bar->SetPosition(3);
    bar->SetVisible(false);
    bar->SetBounds(8, 182, 588, 16);
    bar->SetParent(form); // the window is made now, hidden, with the range set before
    const HWND window = WindowOf(bar);
    char name[32] = {};
    ::GetClassNameA(window, name, sizeof(name));
    EXPECT_STREQ(name, "msctls_progress32");
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_EQ(::SendMessageA(window, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(::SendMessageA(window, PBM_GETRANGE, FALSE, 0), 12);
    EXPECT_EQ(::SendMessageA(window, PBM_GETPOS, 0, 0), 3);
    bar->SetPosition(7);
    EXPECT_EQ(::SendMessageA(window, PBM_GETPOS, 0, 0), 7);
    bar->SetVisible(true);
    EXPECT_TRUE(::IsWindowVisible(window));
    const RECT place = RectInParent(window);
    EXPECT_EQ(place.left, 8);
    EXPECT_EQ(place.bottom, 198);

    field->SetVisible(false);
    EXPECT_FALSE(::IsWindowVisible(edit));
    EXPECT_EQ(RectInParent(edit).left, 92) << "hidden, it keeps its place";

    // Wine may have no taskbar list; the form goes on either way.
    form->SetTaskbarProgress(3, 12);
    form->ClearTaskbarProgress();
    EXPECT_TRUE(errors.empty());
}

TEST_F(FormTest, AWindowDestroyedBehindItsControlsBackIsOnlyForgotten) {
    auto* convert = new TBitBtn(form);
    convert->SetParent(form);
    ::DestroyWindow(WindowOf(convert));
    EXPECT_FALSE(convert->HandleAllocated());
    convert->SetBounds(10, 10, 75, 25); // nothing left to move
    convert->Free();
    EXPECT_TRUE(errors.empty());
}

TEST_F(FormTest, MessageBoxesAreTitledWithTheProgramsNameWithoutItsExtension) {
    EXPECT_EQ(app->Title(), "components_win_test");
}

TEST_F(FormTest, AnErrorInOnCloseIsShownAndTheFormStaysOpen) {
    form->SetOnClose([](TObject*, TCloseAction&) { throw Exception("Unable to write to X"); });
    ::SendMessageA(WindowOf(form), WM_CLOSE, 0, 0);
    EXPECT_EQ(errors, std::vector<std::string>{"Unable to write to X"});
    EXPECT_TRUE(::IsWindowVisible(WindowOf(form)));
    MSG quit{};
    EXPECT_FALSE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

    form->SetOnClose(nullptr);
    ::SendMessageA(WindowOf(form), WM_CLOSE, 0, 0);
    EXPECT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "now it ends";
}

} // namespace
