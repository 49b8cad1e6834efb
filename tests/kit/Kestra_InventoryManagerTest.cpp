/*
 * Checks how the inventory keeps its live item list and the save file in step. A test starts the
 * manager, either through the session or from a list of its own, changes amounts by name or
 * through the coin and gem calls, then compares the list in memory with the one read back from
 * disk. The manager and the save record share one list object. Within a test the save outlives an
 * engine restart, which the adoption test relies on and the saturation test has to undo.
 */
#include "kit/economy/Kestra_InventoryManager.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

class InventoryManager : public SessionFixture {
  protected:
    Kestra_InventoryManager* Make(std::vector<InventoryItem> items, bool resetData = false) {
        return MakeConfigured<Kestra_InventoryManager>([&](Kestra_InventoryManager& m) {
            m.items = MakeSharedList(std::move(items));
            m.resetData = resetData;
        });
    }

    // Reads the file instead of the live list, so a change that was not written shows up as a
    // difference. Lookups are dereferenced unchecked: a save must exist first.
    std::vector<InventoryItem> SavedItems() const {
        std::vector<InventoryItem> out;
        auto saved = ParseJson(ReadSave());
        for (const Value& e : saved->Find("items")->AsArray())
            out.push_back(
                {static_cast<Items>(e.Find("item")->AsInt()), static_cast<int>(e.Find("Amount")->AsInt())});
        return out;
    }
};

// The order counts: the name test expects positions in this list, such as 4 for Armor and 5 for
// nitro.
const std::vector<InventoryItem> kDefaults = {{Items::Coins, 500}, {Items::Gems, 10}, {Items::Bullet, 0},
                                              {Items::Rifle, 0},   {Items::Armor, 0}, {Items::nitro, 0}};

TEST_F(InventoryManager, FirstStartSavesTheConfiguredDefaults) {
    StartSession();
    EXPECT_EQ(*Inventory().items, kDefaults);
    EXPECT_EQ(SavedItems(), kDefaults);
    // Compares the pointers, not the contents.
    EXPECT_EQ(Inventory().items, Record().items);
    EXPECT_EQ(Inventory().Coins(), 500);
    EXPECT_EQ(Inventory().Gems(), 10);
}

TEST_F(InventoryManager, SavedInventoryIsAdoptedOrReplacedByResetData) {
    StartSession();
    Inventory().AddGems(5);
    // A new engine reads the same save, so the 10 default gems plus 5 come back as 15.
    StartEngine();
    StartSession();
    EXPECT_EQ(Inventory().Gems(), 15);

    StartEngine();
    Make({{Items::Coins, 1}, {Items::Gems, 2}}, /*resetData=*/true);
    EXPECT_EQ(Inventory().Gems(), 2);
    EXPECT_EQ(SavedItems(), (std::vector<InventoryItem>{{Items::Coins, 1}, {Items::Gems, 2}}));
}

TEST_F(InventoryManager, NamesMatchExactly) {
    StartSession();
    const std::pair<const char*, int> cases[] = {{"Coins", 0},  {"Gems", 1},   {"nitro", 5}, {"Armor", 4},
                                                 {"coins", -1}, {"Nitro", -1}, {"", -1},     {"Coins ", -1}};
    for (auto [name, index] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Inventory().SearchItem(name), index);
        EXPECT_EQ(Inventory().FindItem(name) != nullptr, index >= 0);
    }
    // The lower-case name matches no entry, so the 100 is dropped.
    Inventory().UpdateItem("coins", 100);
    EXPECT_EQ(Inventory().Coins(), 500);
    EXPECT_EQ(SavedItems(), kDefaults);
}

TEST_F(InventoryManager, DuplicateEntriesAllChangeAndTheFirstAnswers) {
    Make({{Items::Coins, 10}, {Items::Gems, 1}, {Items::Coins, 5}});
    Inventory().AddCoin(3);
    EXPECT_EQ((*Inventory().items)[0].Amount, 13);
    EXPECT_EQ((*Inventory().items)[2].Amount, 8);
    EXPECT_EQ(Inventory().Coins(), 13);
    EXPECT_EQ(Inventory().SearchItem("Coins"), 0);
    EXPECT_EQ(SavedItems()[2].Amount, 8);
}

TEST_F(InventoryManager, AmountsSaturateAtTheLargestIntAndNeverGoBelowZero) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int start;
        int change;
        int expected;
    };
    const Case cases[] = {
        {30, -50, 0},  // an unchecked spend stops at 0
        {30, -30, 0},
        {kMax, 100, kMax},  // a daily reward on a full purse wrapped to a negative amount
        {kMax - 5, 5, kMax},
        {kMax - 5, 6, kMax},
        {kMax, kMax, kMax},
        {0, std::numeric_limits<int>::min(), 0},
        {kMax, std::numeric_limits<int>::min(), 0},
        {100, -1, 99},
    };
    for (const auto& c : cases) {
        // Equal starts let one expected value check both routes, the coin call and the update by
        // name.
        Make({{Items::Coins, c.start}, {Items::Gems, c.start}});
        Inventory().AddCoin(c.change);
        Inventory().UpdateItem("Gems", c.change);
        EXPECT_EQ(Inventory().Coins(), c.expected) << c.start << " + " << c.change;
        EXPECT_EQ(Inventory().Gems(), c.expected) << c.start << " + " << c.change;
        EXPECT_EQ(SavedItems()[0].Amount, c.expected) << c.start << " + " << c.change;
        // Without this the next Make, which does not reset data, would adopt the amounts saved by
        // this case.
        std::filesystem::remove(SavePath());
        StartEngine();
    }
    Make({{Items::Coins, 30}, {Items::Gems, 0}});
    // Having exactly the amount asked for is enough, even at zero.
    EXPECT_TRUE(Inventory().GemsCheck(0));
    EXPECT_FALSE(Inventory().GemsCheck(1));
}

TEST_F(InventoryManager, MissingCurrencyEntryAnswersZeroWithOneError) {
    Make({{Items::Bullet, 4}});
    LogCapture log;
    EXPECT_EQ(Inventory().Coins(), 0);
    // A check on a missing entry fails outright; comparing the reported 0 with 0 or -5 would have
    // passed.
    EXPECT_FALSE(Inventory().CoinsCheck(0));
    EXPECT_FALSE(Inventory().CoinsCheck(-5));
    EXPECT_EQ(Inventory().Coins(), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Coins"));
    EXPECT_EQ(Inventory().Gems(), 0);
    EXPECT_FALSE(Inventory().GemsCheck(0));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
    Inventory().AddCoin(10);  // nothing to add to; still saved
    EXPECT_EQ(SavedItems(), (std::vector<InventoryItem>{{Items::Bullet, 4}}));
}

}  // namespace
}  // namespace kestra::test
