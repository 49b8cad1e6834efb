// Entries handed out by the mode and inventory look-ups stay valid while the save file is read
// again, reset, or found modified: the managers keep their list objects and refill them in place.
#include "kit/session/Kestra_SaveLoad.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

class HeldLookups : public SessionFixture {};

TEST_F(HeldLookups, SurviveAReadAResetAndAModifiedFile) {
    StartSession();
    Modes_Data* mode = Modes().GetMode_Data("Default");
    InventoryItem* coins = Inventory().FindItem("Coins");
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(coins, nullptr);
    Modes().UpdateUnlockLevels("Default", 4);
    Inventory().UpdateItem("Coins", 25);

    Kestra_SaveLoad::LoadProgress();
    EXPECT_EQ(mode, Modes().GetMode_Data("Default"));
    EXPECT_EQ(mode->ModeName, "Default");
    EXPECT_EQ(mode->unlockedLevels, 4);
    EXPECT_EQ(coins->Amount, 525);

    Session().ResetProgress();
    EXPECT_EQ(mode, Modes().GetMode_Data("Default"));
    EXPECT_EQ(coins, Inventory().FindItem("Coins"));
    EXPECT_EQ(mode->unlockedLevels, 1) << "the held entry shows the fresh record";
    EXPECT_EQ(coins->Amount, 500);

    WriteSave("{ \"modesData\": [], \"hashOfSaveData\": \"0\" }");
    Kestra_SaveLoad::LoadProgress();
    EXPECT_EQ(mode->ModeName, "Default");
    EXPECT_EQ(coins->Amount, 500);
    Inventory().UpdateItem("Coins", 1);
    EXPECT_EQ(coins->Amount, 501) << "the held entry is the one the inventory changes";
}

}  // namespace
}  // namespace kestra::test
