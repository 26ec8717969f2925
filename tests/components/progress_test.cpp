// What a long task shows: a control hidden and shown in place, the progress bar's range and
// position, and the form's taskbar progress.
#include "components/bit_btn.h"
#include "components/progress_bar.h"
#include "headless_fixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Components;

using ProgressTest = HeadlessTest;

TEST_F(ProgressTest, AHiddenControlKeepsItsPlaceAndAFormIsHiddenUntilShown) {
    auto* button = new TBitBtn(form);
    button->SetParent(form);
    button->SetBounds(282, 149, 75, 25);
    EXPECT_TRUE(button->Visible());
    button->SetVisible(false);
    EXPECT_FALSE(button->Visible());
    EXPECT_EQ(button->BoundsRect(), (TRect{282, 149, 75, 25}));
    button->SetVisible(true);
    EXPECT_TRUE(button->Visible());

    EXPECT_FALSE(form->Visible());
    form->SetVisible(true);
    EXPECT_TRUE(form->Visible());
    form->Hide();
    EXPECT_FALSE(form->Visible());
}

TEST_F(ProgressTest, PositionStaysWithinTheRangeWhateverIsSetFirst) {
    struct Step {
        const char* what;
        void (*apply)(TProgressBar&);
        int min, max, position;
    };
    const std::vector<Step> steps{
        {"defaults", [](TProgressBar&) {}, 0, 100, 0},
        {"max for a run of 12", [](TProgressBar& b) { b.SetMax(12); }, 0, 12, 0},
        {"third file", [](TProgressBar& b) { b.SetPosition(3); }, 0, 12, 3},
        {"past the end", [](TProgressBar& b) { b.SetPosition(40); }, 0, 12, 12},
        {"before the start", [](TProgressBar& b) { b.SetPosition(-1); }, 0, 12, 0},
        {"a shorter range takes the position along",
         [](TProgressBar& b) {
             b.SetPosition(12);
             b.SetMax(5);
         },
         0, 5, 5},
        {"min above max moves max", [](TProgressBar& b) { b.SetMin(8); }, 8, 8, 8},
        {"max below min moves min", [](TProgressBar& b) { b.SetMax(2); }, 2, 2, 2},
        {"an empty run",
         [](TProgressBar& b) {
             b.SetMin(0);
             b.SetMax(0);
         },
         0, 0, 0},
    };
    auto* bar = new TProgressBar(form);
    bar->SetParent(form);
    for (const Step& step : steps) {
        step.apply(*bar);
        EXPECT_EQ(bar->Min(), step.min) << step.what;
        EXPECT_EQ(bar->Max(), step.max) << step.what;
        EXPECT_EQ(bar->Position(), step.position) << step.what;
    }
}

TEST_F(ProgressTest, TaskbarProgressIsKeptWithinItsTotalAndClearedWithoutOne) {
    struct Case {
        int done, total;
        std::optional<TTaskbarProgress> shown;
    };
    for (const Case& c :
         {Case{3, 12, TTaskbarProgress{3, 12}}, Case{0, 1, TTaskbarProgress{0, 1}},
          Case{13, 12, TTaskbarProgress{12, 12}}, Case{-2, 12, TTaskbarProgress{0, 12}},
          Case{0, 0, std::nullopt}, Case{1, -5, std::nullopt}}) {
        backend.TaskbarProgress = TTaskbarProgress{-1, -1};
        form->SetTaskbarProgress(c.done, c.total);
        EXPECT_EQ(backend.TaskbarProgress, c.shown) << c.done << " of " << c.total;
    }
    form->SetTaskbarProgress(5, 10);
    form->ClearTaskbarProgress();
    EXPECT_EQ(backend.TaskbarProgress, std::nullopt);
}

} // namespace
