#include "helpers/unique_handle.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using ZezirUra::UniqueAny;

// Handles are addresses of these slots; closing one records which.
int gSlots[3];
std::vector<int*> gClosed;
void CloseSlot(int* slot) {
    gClosed.push_back(slot);
}
using UniqueSlot = UniqueAny<int*, CloseSlot>;
// A handle type whose failure value is -1, as a find handle's is.
using UniqueSearch = UniqueAny<int*, CloseSlot, -1>;

class UniqueAnyTest : public ::testing::Test {
  protected:
    void SetUp() override { gClosed.clear(); }
};

TEST_F(UniqueAnyTest, ClosesItsHandleOnceWhoeverEndsUpHoldingIt) {
    {
        UniqueSlot first(&gSlots[0]);
        UniqueSlot second(std::move(first));
        EXPECT_FALSE(first);
        UniqueSlot third(&gSlots[1]);
        third = std::move(second); // slot 1 goes now, slot 0 moves on
        EXPECT_EQ(gClosed, std::vector<int*>{&gSlots[1]});
        third.Reset(&gSlots[2]);
        EXPECT_EQ(gClosed, (std::vector<int*>{&gSlots[1], &gSlots[0]}));
    }
    EXPECT_EQ(gClosed, (std::vector<int*>{&gSlots[1], &gSlots[0], &gSlots[2]}));
}

TEST_F(UniqueAnyTest, ReleaseForgetsWithoutClosing) {
    UniqueSlot held(&gSlots[0]);
    EXPECT_EQ(held.Release(), &gSlots[0]);
    EXPECT_FALSE(held);
    held.Reset();
    EXPECT_TRUE(gClosed.empty());
}

TEST_F(UniqueAnyTest, NeitherTheFailureValueNorNullIsEverClosed) {
    {
        const UniqueSearch failed(UniqueSearch::None());
        const UniqueSearch null(nullptr);
        EXPECT_FALSE(failed);
        EXPECT_FALSE(null);
        const UniqueSearch found(&gSlots[0]);
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(gClosed, std::vector<int*>{&gSlots[0]});
}

} // namespace
