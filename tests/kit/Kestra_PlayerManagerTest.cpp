/*
 * Checks that the roster of unlocked players keeps unlock order, holds no duplicates and reaches
 * the save file. The roster is created at its first use and works on the very list held by the
 * session's record, so an unlock changes both at once. SavedPlayers reads the file itself, which
 * shows what was written and not just what is in memory.
 */
#include "kit/economy/Kestra_PlayerManager.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

class Roster : public SessionFixture {
  protected:
    std::vector<int> SavedPlayers() const {
        std::vector<int> out;
        auto saved = ParseJson(ReadSave());
        for (const Value& v : saved->Find("UnlockedPlayers")->AsArray())
            out.push_back(static_cast<int>(v.AsInt()));
        return out;
    }
};

TEST_F(Roster, FirstUseAfterTheStartUpHoldsAnEmptyRoster) {
    InitializeSession();
    Kestra_PlayerManager& roster = Kestra_PlayerManager::Instance();
    EXPECT_TRUE(Session().Initialized);
    EXPECT_NE(Kestra_InventoryManager::Instance(), nullptr);
    EXPECT_TRUE(roster.UnlockedPlayers->empty());
    EXPECT_EQ(roster.UnlockedPlayers, Record().UnlockedPlayers);
    EXPECT_EQ(&Kestra_PlayerManager::Instance(), &roster);
}

TEST_F(Roster, KeepsUnlockOrderWithoutDuplicates) {
    InitializeSession();
    auto& roster = Kestra_PlayerManager::Instance();
    for (int p : {3, 1, 3, 2, 1}) roster.UnlockPlayer(p);
    EXPECT_EQ(*roster.UnlockedPlayers, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(SavedPlayers(), (std::vector<int>{3, 1, 2}));

    StartEngine();
    InitializeSession();
    // After a restart the roster does not exist until Instance is called, which then takes up the
    // saved list.
    EXPECT_EQ(Kestra_PlayerManager::Existing(), nullptr);
    EXPECT_EQ(*Kestra_PlayerManager::Instance().UnlockedPlayers, (std::vector<int>{3, 1, 2}));
}

TEST_F(Roster, UnlockingAPresentIndexStillSaves) {
    auto& roster = Kestra_PlayerManager::Instance();
    roster.UnlockPlayer(2);
    // With the file gone, only a write by the second unlock can bring it back.
    std::filesystem::remove(SavePath());
    roster.UnlockPlayer(2);
    EXPECT_EQ(SavedPlayers(), std::vector<int>{2});
}

}  // namespace
}  // namespace kestra::test
