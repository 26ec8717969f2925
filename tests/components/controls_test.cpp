#include "components/bit_btn.h"
#include "components/directory_edit.h"
#include "components/label.h"
#include "headless_fixture.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using namespace Components;

constexpr int kLine = 11 + THeadlessBackend::kLeading; // one line in the default font

// Counts the moves and sizes it is told of.
class MoveCounter : public TLabel {
  public:
    using TLabel::TLabel;
    int moves = 0;
    int sizes = 0;

  protected:
    void WMMove(TMessage& message) override {
        TLabel::WMMove(message);
        ++moves;
    }
    void WMSize(TMessage& message) override {
        TLabel::WMSize(message);
        ++sizes;
    }
};

using ControlTest = HeadlessTest;

TEST_F(ControlTest, WithoutAWindowAMoveAndASizeAreDispatchedOnlyWhenTheyHappen) {
    auto* control = new MoveCounter(form);
    control->SetAutoSize(false);
    control->SetBounds(0, 0, 10, 10);
    control->moves = control->sizes = 0;
    control->SetLeft(5);
    EXPECT_EQ(control->moves, 1);
    EXPECT_EQ(control->sizes, 0);
    control->SetHeight(20);
    EXPECT_EQ(control->moves, 1);
    EXPECT_EQ(control->sizes, 1);
    control->SetBounds(5, 0, 10, 20);
    EXPECT_EQ(control->moves + control->sizes, 2);
}

TEST_F(ControlTest, AutoSizedLabelFollowsItsCaptionAndFont) {
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetBounds(100, 10, 1, 1);
    label->SetCaption("x");
    label->SetCaption("");
    EXPECT_EQ(label->BoundsRect(), (TRect{100, 10, 6, kLine})) << "an empty caption is one space";
    label->SetCaption("abc\r\nabcdef");
    EXPECT_EQ(label->BoundsRect(), (TRect{100, 10, 36, 2 * kLine}));
    label->SetFont(TFont{"MS Sans Serif", 15});
    EXPECT_EQ(label->Height(), 2 * (15 + THeadlessBackend::kLeading));
    form->SetFont(TFont{"MS Sans Serif", 30});
    EXPECT_EQ(label->Height(), 2 * (15 + THeadlessBackend::kLeading)) << "its own font stays";
}

TEST_F(ControlTest, RightJustifiedLabelKeepsItsRightEdgeAndWrapsToItsWidth) {
    auto* label = new TLabel(form);
    label->SetAlignment(taRightJustify);
    label->SetCaption("one two three");
    label->SetLeft(100);
    const int right = label->Left() + label->Width();
    label->SetCaption("one");
    EXPECT_EQ(label->Left() + label->Width(), right);

    label->SetCaption("one two three");
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    label->SetWidth(7 * THeadlessBackend::kCharWidth);
    label->SetAutoSize(true);
    EXPECT_EQ(label->Height(), 2 * kLine); // "one two" / "three"
    EXPECT_EQ(label->Width(), 7 * THeadlessBackend::kCharWidth);
}

TEST_F(ControlTest, FocusControlIsForgottenWhenItIsFreed) {
    auto* label = new TLabel(form);
    auto* edit = new TDirectoryEdit(form);
    label->SetFocusControl(edit);
    edit->Free();
    EXPECT_EQ(label->FocusControl(), nullptr);
}

TEST_F(ControlTest, TabOrderMovesAControlAmongItsSiblings) {
    auto* a = new TBitBtn(form);
    auto* b = new TBitBtn(form);
    auto* c = new TBitBtn(form);
    for (auto* button : {a, b, c}) {
        button->SetParent(form);
    }
    c->SetTabOrder(0);
    EXPECT_EQ(std::vector<int>({a->TabOrder(), b->TabOrder(), c->TabOrder()}),
              std::vector<int>({1, 2, 0}));
    a->SetTabOrder(99);
    EXPECT_EQ(a->TabOrder(), 2);
}

TEST_F(ControlTest, ButtonClickReachesOnClickThroughTheReflectedCommand) {
    auto* button = new TBitBtn(form);
    int clicks = 0;
    button->SetOnClick([&](TObject* sender) {
        EXPECT_EQ(sender, button);
        ++clicks;
    });
    button->Perform(CN_COMMAND, std::uintptr_t{BN_CLICKED} << 16);
    button->Perform(CN_COMMAND, std::uintptr_t{1} << 16); // another notification
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlTest, FormRaisesOnCreateOnceAndCloseAsksOnClose) {
    int creates = 0;
    auto other = MakeUnowned<TForm>();
    other->SetOnCreate([&](TObject*) { ++creates; });
    other->Show();
    other->Show();
    EXPECT_EQ(creates, 1);

    TCloseAction answer = caNone;
    form->SetOnClose([&](TObject*, TCloseAction& action) { action = answer; });
    form->Perform(WM_CLOSE);
    EXPECT_FALSE(backend.QuitPosted) << "caNone keeps the main form open";
    answer = caHide;
    form->Perform(WM_CLOSE);
    EXPECT_TRUE(backend.QuitPosted) << "closing the main form ends the program";

    other->Perform(WM_CLOSE);
    EXPECT_FALSE(other->Visible()) << "another form only hides";
}

TEST_F(ControlTest, AnErrorAtACallbackGoesToTheApplicationAndNoFurther) {
    const auto raise = [](auto error) {
        try {
            throw error;
        } catch (...) {
            HandleCallbackException();
        }
    };
    raise(Exception("Unable to write to C:\\x.ini"));
    raise(42);
    EXPECT_EQ(backend.MessageBoxes, (std::vector<std::string>{"Unable to write to C:\\x.ini",
                                                              "An unknown error occurred."}));

    app->SetOnException([](TObject*, const std::exception&) { throw Exception("again"); });
    EXPECT_NO_FATAL_FAILURE(raise(Exception("first")));
}

TEST(FolderChoice, StartFolderAndFieldText) {
    const std::set<std::string> existing{"C:\\maps", "D:\\"};
    const auto exists = [&](const std::string& path) { return existing.count(path) != 0; };
    struct Case {
        const char* field;
        const char* last;
        const char* start;
    };
    for (const Case& c : {Case{"C:\\maps", "D:\\", "C:\\maps"}, Case{"D:\\", "", "D:\\"},
                          Case{"", "D:\\old", "D:\\old"}, Case{"", "", "E:\\"},
                          Case{"C:\\gone", "D:\\old", "E:\\"}}) {
        EXPECT_EQ(ChooserStartFolder(c.field, c.last, exists, "E:\\"), c.start)
            << "field '" << c.field << "', last '" << c.last << "'";
    }
    EXPECT_EQ(FolderFieldText("D:\\"), "D:\\");
    EXPECT_EQ(FolderFieldText("D:\\maps\\"), "D:\\maps");
    EXPECT_EQ(FolderFieldText("D:\\maps"), "D:\\maps");
}

TEST(FolderChoice, ADropGivesTheFolderOfItsFirstItem) {
    const std::set<std::string> folders{"C:\\maps", "D:\\", "\\\\server\\share\\maps"};
    const auto exists = [&](const std::string& path) { return folders.count(path) != 0; };
    struct Case {
        std::vector<std::string> dropped;
        std::optional<std::string> field;
    };
    const Case cases[] = {
        {{"C:\\maps"}, "C:\\maps"},
        {{"C:\\maps\\a.png"}, "C:\\maps"},
        {{"C:\\maps\\a.png", "D:\\"}, "C:\\maps"},
        {{"D:\\", "C:\\maps"}, "D:\\"},
        {{"D:\\sheet.pdf"}, "D:\\"}, // a drive root keeps its backslash
        {{"\\\\server\\share\\maps"}, "\\\\server\\share\\maps"},
        {{"\\\\server\\share\\maps\\b.tif"}, "\\\\server\\share\\maps"},
        {{"C:\\gone\\x.png"}, "C:\\gone"}, // no folder of that name: taken for a file
        {{}, std::nullopt},
        {{"x.png"}, std::nullopt}, // no folder in it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DroppedFolderText(c.dropped, exists), c.field)
            << (c.dropped.empty() ? std::string("nothing") : c.dropped.front());
    }
}

TEST_F(ControlTest, DirectoryEditOpensTheChooserFromButtonAndAltDown) {
    auto* edit = new TDirectoryEdit(form);
    edit->SetParent(form);
    backend.ExistingFolders = {"C:\\maps"};
    backend.DriveRoot = "E:\\";
    std::optional<std::string> answer = "D:\\";
    backend.Chooser = [&](const std::string&) { return answer; };

    edit->Button()->Click();
    EXPECT_EQ(edit->Text(), "D:\\") << "a drive root keeps its backslash";

    edit->SetText("");
    answer = "D:\\scans";
    edit->Perform(WM_SYSKEYDOWN, VK_DOWN, kAltHeldBit);
    EXPECT_EQ(edit->Text(), "D:\\scans");

    answer.reset();
    edit->SetText("C:\\maps");
    edit->Perform(WM_SYSKEYDOWN, VK_DOWN, kAltHeldBit);
    EXPECT_EQ(edit->Text(), "C:\\maps") << "cancelling keeps the text";
    edit->Perform(WM_KEYDOWN, VK_DOWN, 0); // Down alone does not open it

    EXPECT_EQ(backend.ChooserStarts, (std::vector<std::string>{"E:\\", "D:\\", "C:\\maps"}));
}

} // namespace
