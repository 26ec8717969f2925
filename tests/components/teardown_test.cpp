// The order in which controls and their windows go: every window is destroyed once, no call
// reaches a window after its end, and a window the system destroys first is simply forgotten.
// Run under the sanitizers, a control used after it was freed shows here too.
#include "components/application.h"
#include "components/bit_btn.h"
#include "components/form.h"
#include "components/label.h"
#include "components/progress_bar.h"
#include "tests/components/window_tracking_backend.h"
#include "ui/DirectoryEditLabel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Components;
using ::testing::IsEmpty;

class TeardownTest : public ::testing::Test {
  protected:
    // A form with every kind of control the main window has, shown.
    TeardownTest()
        : backendOwner(new TWindowTrackingBackend), backend(*backendOwner),
          app(MakeUnowned<TApplication>(std::move(backendOwner))), form(app->CreateForm<TForm>()) {
        label = new TLabel(form);
        label->SetParent(form);
        label->SetCaption("What the tool does");
        field = new Ui::TDirectoryEditLabel(form);
        field->SetParent(form);
        field->SetBounds(92, 93, 456, 21);
        field->SetLabelCaption("Image Folder");
        progress = new TProgressBar(form);
        progress->SetParent(form);
        button = new TBitBtn(form);
        button->SetParent(form);
        button->SetCaption("Convert");
        form->Show();
    }

    // What the user typed into the field's window.
    void Type(const std::string& text) { backend.Windows.at(field->Handle()).Text = text; }

    std::unique_ptr<TWindowTrackingBackend> backendOwner;
    TWindowTrackingBackend& backend;
    Owned<TApplication> app;
    TForm* form;
    TLabel* label;
    Ui::TDirectoryEditLabel* field;
    TProgressBar* progress;
    TBitBtn* button;
};

TEST_F(TeardownTest, FreeingTheFormDestroysEveryWindowAndCallsNoneAfterItsEnd) {
    // The form, the two labels, the field with its button, the bar and the button.
    EXPECT_EQ(backend.AliveCount(), 7u);
    Type("C:\\maps");
    form->Free();
    EXPECT_EQ(backend.AliveCount(), 0u);
    EXPECT_THAT(backend.CallsOnDeadWindows, IsEmpty());
}

TEST_F(TeardownTest, WindowsTheSystemDestroysAreForgottenAndTheTextTheyHeldIsKept) {
    Type("C:\\typed");
    backend.DestroyBehindTheControlsBack(form->Handle());
    EXPECT_EQ(backend.AliveCount(), 0u);
    for (const TControl* control :
         std::initializer_list<const TControl*>{form, label, field, field->Button(), progress}) {
        EXPECT_FALSE(control->HandleAllocated());
    }
    EXPECT_EQ(field->Text(), "C:\\typed");

    // The controls go on without windows, and go without touching any.
    field->SetText("C:\\other");
    field->SetBounds(10, 10, 200, 21);
    field->SetLabelCaption("Folder");
    progress->SetPosition(1);
    form->SetCaption("Closed");
    form->Free();
    EXPECT_THAT(backend.CallsOnDeadWindows, IsEmpty());
}

TEST_F(TeardownTest, ControlsFreedOrMovedOneByOneTakeTheirWindowsWithThem) {
    // The field's label goes first; the field hears of it and leaves it alone.
    field->EditLabel()->Free();
    EXPECT_EQ(backend.AliveCount(), 6u);
    field->SetLabelCaption("Folder");

    // Taken off the form, the field's windows go; put back, they come again with its text.
    Type("C:\\maps");
    field->SetParent(nullptr);
    EXPECT_EQ(backend.AliveCount(), 4u);
    field->SetParent(form);
    EXPECT_EQ(backend.AliveCount(), 6u);
    EXPECT_EQ(field->Text(), "C:\\maps");

    field->Free();
    button->Free();
    EXPECT_EQ(backend.AliveCount(), 3u);
    form->Free();
    EXPECT_EQ(backend.AliveCount(), 0u);
    EXPECT_THAT(backend.CallsOnDeadWindows, IsEmpty());
}

} // namespace
