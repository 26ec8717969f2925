// The list window's logic without windows: where its controls stand at any size, the text it
// copies, and the keys that close it.
#include "components/list_dialog.h"
#include "headless_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Components;

bool Overlap(const TRect& a, const TRect& b) {
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
           b.Top < a.Top + a.Height;
}

TEST(ListDialogLayout, TheListTakesWhatTheButtonsAndHeadingLeaveAtAnySize) {
    for (const TTextExtent client : {TTextExtent{624, 381}, TTextExtent{1900, 1000},
                                     TTextExtent{300, 120}, TTextExtent{0, 0}}) {
        SCOPED_TRACE(std::to_string(client.Width) + "x" + std::to_string(client.Height));
        const TListDialogLayout layout = ArrangeListDialog(client, 130);
        const TRect controls[] = {layout.Heading, layout.List, layout.Copy, layout.Extra,
                                  layout.Close};
        for (std::size_t i = 0; i < std::size(controls); ++i) {
            EXPECT_GE(controls[i].Width, 0);
            EXPECT_GE(controls[i].Height, 0);
            for (std::size_t j = i + 1; j < std::size(controls); ++j) {
                EXPECT_FALSE(Overlap(controls[i], controls[j])) << i << " and " << j;
            }
        }
        if (client.Width >= 400) {
            // The list and the OK button reach the right and bottom edges, less the margin.
            EXPECT_EQ(layout.List.Left + layout.List.Width, client.Width - 8);
            EXPECT_EQ(layout.Close.Top + layout.Close.Height, client.Height - 8);
            EXPECT_EQ(layout.Close.Left + layout.Close.Width, client.Width - 8);
        }
    }
}

TEST(ListDialogText, EachLineIsClosedByALineBreak) {
    EXPECT_EQ(ListText({}), "");
    EXPECT_EQ(ListText({"a.png: damaged", "b.pdf: protected"}),
              "a.png: damaged\r\nb.pdf: protected\r\n");
}

using ListDialogTest = HeadlessTest;

TEST_F(ListDialogTest, EnterAndEscCloseItAndTheClipboardsRefusalIsTold) {
    auto* dialog = new TListDialog(form);
    dialog->SetLines("Heading", {"one", "two"});
    EXPECT_FALSE(dialog->bExtra->Visible());
    for (const int command : {IDOK, IDCANCEL}) {
        dialog->Show();
        dialog->Perform(WM_COMMAND, static_cast<std::uintptr_t>(command));
        EXPECT_FALSE(dialog->Visible());
    }
    backend.ClipboardAvailable = false;
    dialog->bCopy->Click();
    ASSERT_EQ(backend.MessageBoxes.size(), 1u);
    EXPECT_NE(backend.MessageBoxes[0].find("could not be copied"), std::string::npos);
}

} // namespace
