#include "headless_fixture.h"
#include "ui/DirectoryEditLabel.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace Components;
using Ui::laLeft;
using Ui::laTop;
using Ui::TDirectoryEditLabel;

constexpr int kChar = THeadlessBackend::kCharWidth;
constexpr int kLine = 11 + THeadlessBackend::kLeading;

class DirectoryEditLabelTest : public HeadlessTest {
  protected:
    // The main window's field: at 92,93, 456 by 21, captioned "Image Folder".
    TDirectoryEditLabel* MakeField(TRect bounds = {92, 93, 456, 21},
                                   const std::string& caption = "Image Folder") {
        auto* field = new TDirectoryEditLabel(form);
        field->SetParent(form);
        field->SetBounds(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
        field->SetLabelCaption(caption);
        return field;
    }
    static TRect LabelOf(const TDirectoryEditLabel* field) {
        return field->EditLabel()->BoundsRect();
    }
};

TEST_F(DirectoryEditLabelTest, IsCreatedWithARightJustifiedLabelOfItsOwner) {
    auto* field = new TDirectoryEditLabel(form);
    Ui::TchangeLabel* label = field->EditLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "  ");
    EXPECT_EQ(label->Alignment(), taRightJustify);
    EXPECT_TRUE(label->AutoSize());
    EXPECT_EQ(label->FocusControl(), field);
    EXPECT_EQ(label->Owner(), form);
    EXPECT_EQ(field->Gap(), 6);
    EXPECT_EQ(field->LabelAlignment(), laLeft);

    field->SetParent(form);
    EXPECT_EQ(label->Parent(), form);
    EXPECT_EQ(form->Controls(), (std::vector<TControl*>{label, field})) << "the label goes first";
}

TEST_F(DirectoryEditLabelTest, PlacesItsLabel) {
    struct Case {
        const char* what;
        TRect field;
        std::string caption;
        Ui::TLabelAlignment alignment;
        int gap;
        TRect label;
        bool wrapped;
    };
    const Case cases[] = {
        {"left of the field, centred on it",
         {92, 93, 456, 21},
         "Image Folder",
         laLeft,
         6,
         {86 - 12 * kChar, 93 + (21 - kLine) / 2, 12 * kChar, kLine},
         false},
        {"gap 0: right against the field",
         {92, 93, 456, 21},
         "Image Folder",
         laLeft,
         0,
         {92 - 12 * kChar, 97, 12 * kChar, kLine},
         false},
        {"above the field, left-aligned",
         {92, 93, 456, 21},
         "Image Folder",
         laTop,
         6,
         {92, 93 - 6 - kLine, 12 * kChar, kLine},
         false},
        // One line would start at -74: wrapped into 92 pixels as "Folder of the" / "scanned
        // images", centred, so the vertical offset is negative and truncates toward zero.
        {"wrapped near the parent's left edge",
         {100, 93, 456, 21},
         "Folder of the scanned images",
         laLeft,
         6,
         {100 - 6 - 14 * kChar, 93 + (21 - 2 * kLine) / 2, 14 * kChar, 2 * kLine},
         true},
        {"ten characters are never wrapped",
         {20, 93, 456, 21},
         "0123456789",
         laLeft,
         6,
         {20 - 6 - 10 * kChar, 97, 10 * kChar, kLine},
         false},
        {"a word wider than the room still ends at the gap",
         {20, 93, 456, 21},
         "Image Folder",
         laLeft,
         6,
         {20 - 6 - 6 * kChar, 93 + (21 - 2 * kLine) / 2, 6 * kChar, 2 * kLine},
         true},
        {"a field near the edge above it keeps one line",
         {0, 5, 100, 21},
         "Folder of the images",
         laTop,
         6,
         {0, 5 - 6 - kLine, 20 * kChar, kLine},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* field = MakeField(c.field, c.caption);
        field->SetLabelAlignment(c.alignment);
        field->SetGap(c.gap);
        EXPECT_EQ(LabelOf(field), c.label);
        EXPECT_EQ(field->EditLabel()->WordWrap(), c.wrapped);
        field->Free();
    }
}

TEST_F(DirectoryEditLabelTest, SwitchingAlignmentSwitchesJustificationBothWays) {
    auto* field = MakeField();
    const TRect besideField = LabelOf(field);
    field->SetLabelAlignment(laTop);
    EXPECT_EQ(field->EditLabel()->Alignment(), taLeftJustify);
    EXPECT_EQ(field->EditLabel()->Left(), 92);
    field->SetLabelAlignment(laLeft);
    EXPECT_EQ(field->EditLabel()->Alignment(), taRightJustify);
    EXPECT_EQ(LabelOf(field), besideField);
}

TEST_F(DirectoryEditLabelTest, WritingTheCurrentValueLeavesTheLabelAlone) {
    const std::pair<const char*, std::function<void(TDirectoryEditLabel&)>> writes[] = {
        {"gap", [](TDirectoryEditLabel& f) { f.SetGap(6); }},
        {"caption", [](TDirectoryEditLabel& f) { f.SetLabelCaption("Image Folder"); }},
        {"alignment", [](TDirectoryEditLabel& f) { f.SetLabelAlignment(laLeft); }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        auto* field = MakeField();
        field->EditLabel()->SetLeft(300); // somewhere a new placement would not leave it
        write(*field);
        EXPECT_EQ(field->EditLabel()->Left(), 300);
        field->Free();
    }
    auto* field = MakeField();
    field->EditLabel()->SetLeft(300);
    field->SetGap(7);
    EXPECT_EQ(field->EditLabel()->Left() + field->EditLabel()->Width(), 85) << "a new value places";
}

TEST_F(DirectoryEditLabelTest, NegativeGapIsRefusedAndChangesNothing) {
    auto* field = MakeField();
    field->SetGap(10);
    const TRect before = LabelOf(field);
    try {
        field->SetGap(-1);
        FAIL() << "a negative gap was taken";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "Displayment must be positive.");
    }
    EXPECT_EQ(field->Gap(), 10);
    EXPECT_EQ(LabelOf(field), before);
}

TEST_F(DirectoryEditLabelTest, LabelFollowsEveryChangeOfFieldCaptionAndFont) {
    auto* field = MakeField();
    const auto rightEdge = [&] { return field->EditLabel()->Left() + field->EditLabel()->Width(); };

    field->SetLeft(200);
    EXPECT_EQ(rightEdge(), 194) << "moved";
    field->SetHeight(41);
    EXPECT_EQ(field->EditLabel()->Top(), 93 + (41 - kLine) / 2) << "resized";

    field->EditLabel()->SetCaption("Folder"); // changed on the label itself
    EXPECT_EQ(field->EditLabel()->Width(), 6 * kChar);
    EXPECT_EQ(rightEdge(), 194);

    form->SetFont(TFont{"MS Sans Serif", 25}); // the parent's font
    EXPECT_EQ(field->EditLabel()->Height(), 27);
    EXPECT_EQ(field->EditLabel()->Top(), 93 + (41 - 27) / 2);
    EXPECT_EQ(rightEdge(), 194);
}

TEST_F(DirectoryEditLabelTest, ALabelDestroyedOnItsOwnIsForgotten) {
    auto* field = MakeField();
    field->EditLabel()->Free();
    EXPECT_EQ(field->EditLabel(), nullptr);
    EXPECT_EQ(field->LabelCaption(), "");
    field->SetLabelCaption("Image Folder");
    EXPECT_EQ(field->LabelCaption(), "");
    // Everything that would place the label now leaves it alone.
    field->SetGap(3);
    field->SetLabelAlignment(laTop);
    field->SetBounds(10, 10, 100, 30);
    form->SetFont(TFont{"MS Sans Serif", 20});
}

// Under the sanitizer: no order of freeing leaks or frees twice.
TEST_F(DirectoryEditLabelTest, FieldAndLabelAreFreedOnceInAnyOrder) {
    const std::pair<const char*, std::function<void()>> orders[] = {
        {"field, then label with the form",
         [&] {
             auto* field = MakeField();
             Ui::TchangeLabel* label = field->EditLabel();
             field->Free();
             EXPECT_EQ(label->Parent(), form) << "a parented label stays with its parent";
         }},
        {"label, then field", [&] { MakeField()->EditLabel()->Free(); }},
        {"a field without a parent frees its label",
         [&] {
             const std::size_t before = form->Components().size();
             auto* field = new TDirectoryEditLabel(form);
             field->Free(); // the label has no parent, so the field frees it
             EXPECT_EQ(form->Components().size(), before);
         }},
        {"no owner: the loose label is the field's",
         [&] {
             auto field = MakeUnowned<TDirectoryEditLabel>();
             EXPECT_EQ(field->EditLabel()->Owner(), nullptr);
         }},
        {"no owner: a parented label goes with its parent",
         [&] {
             auto other = MakeUnowned<TForm>();
             auto field = MakeUnowned<TDirectoryEditLabel>();
             field->SetParent(other.get());
             Ui::TchangeLabel* label = field->EditLabel();
             field.reset();
             EXPECT_EQ(label->Parent(), other.get());
         }},
        {"an owner that is no control frees label first, then field",
         [&] {
             auto owner = MakeUnowned<TComponent>();
             auto* field = new TDirectoryEditLabel(owner.get());
             (void)field;
         }},
    };
    for (const auto& [what, run] : orders) {
        SCOPED_TRACE(what);
        run();
    }
    // The rest goes with the application: the form with its fields and labels.
    MakeField();
    MakeField();
}

} // namespace
