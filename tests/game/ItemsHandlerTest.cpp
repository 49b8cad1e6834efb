// The inventory panel: one row per entry in inventory order, refreshed at once on opening and
// every second of real time while open (the game frozen or not), rows kept across openings, the
// save file read again on opening, and the cases where it shows nothing.
#include <gmock/gmock.h>

#include "ScriptingFixture.h"
#include "game/tutorial/ItemsHandler.h"
#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/session/GameManager.h"
#include "kit/session/SaveData.h"
#include "platform/core/TimeState.h"
#include "platform/ui/Text.h"

namespace kestra::test {
namespace {

// StartSession puts the given items into the inventory's template, brings the session up and loads
// a scene whose panel is inactive, so Open is the panel's first activation. The rows go under
// List, which is not a child of the panel, and can therefore still be read after Close.
class ItemsHandlerTest : public ScriptingFixture {
  protected:
    void SetUp() override {
        ScriptingFixture::SetUp();
        WriteTemplate("Runtime Prefabs/Kestra_ModeManager", R"({ "name": "Kestra_ModeManager",
          "components": [ { "type": "Kestra_ModeManager", "gameModes": [ { "modeType": "Default", "totalLevels": 2 } ] } ] })");
        WriteTemplate("UI/ItemRow", R"({ "name": "Row", "children": [
          { "name": "Name", "components": [ { "type": "Text" } ] },
          { "name": "Amount", "components": [ { "type": "Text" } ] } ] })");
        WriteScene("Pause", R"({ "objects": [
          { "id": "list", "name": "List" },
          { "name": "Inventory Panel", "active": false, "components": [
              { "type": "ItemsHandler", "itemTemplate": "UI/ItemRow", "content": { "ref": "list" } } ] } ] })");
    }
    void StartSession(const std::string& items) {
        // The template has to be written before the engine and the session start. The argument is
        // a raw JSON array, so "[]" gives an empty inventory.
        WriteTemplate("Runtime Prefabs/Kestra_InventoryManager", R"({ "name": "Kestra_InventoryManager",
          "components": [ { "type": "Kestra_InventoryManager", "items": )" +
                                                                     items + R"( } ] })");
        StartEngine();
        InitializeSession();
        Load("Pause");
    }
    void Open() { Find("Inventory Panel")->SetActive(true); }
    void Close() { Find("Inventory Panel")->SetActive(false); }
    // "Name Amount" of every row under the list, in order; hidden rows in brackets.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        // A hidden row comes out as "[Coins 120]" instead of being left out, so a leftover row
        // breaks the comparison.
        for (Transform* row : Find("List")->transform().children()) {
            auto text = [&](const char* child) {
                return row->Find(child)->gameObject()->GetComponent<Text>()->text;
            };
            std::string s = text("Name") + " " + text("Amount");
            out.push_back(row->gameObject()->activeSelf() ? s : "[" + s + "]");
        }
        return out;
    }
    static Kestra_InventoryManager& Inventory() { return *Kestra_InventoryManager::Instance(); }
    static constexpr const char* kThree =
        R"([ { "item": "Coins", "Amount": 120 }, { "item": "Gems", "Amount": 5 }, { "item": "Armor", "Amount": 2 } ])";
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(ItemsHandlerTest, ShowsOneRowPerEntryInInventoryOrder) {
    StartSession(kThree);
    Open();
    // No frame has run since Open, so the rows must have been filled by the activation itself.
    EXPECT_THAT(Rows(), ElementsAre("Coins 120", "Gems 5", "Armor 2"));
    EXPECT_EQ(Find("Inventory Panel")->GetComponent<ItemsHandler>()->generatedItems.size(), 3u);
}

TEST_F(ItemsHandlerTest, CoinsEarnedWhileOpenShowWithinASecondEvenWithTheGameFrozen) {
    StartSession(kThree);
    Open();
    Time::SetTimeScale(0);
    // The coins arrive after the rows were filled, so the old 120 stands until the next refresh.
    // The reads at 0.9 and 1.1 seconds lie on either side of it, and with the time scale at 0 only
    // real time can bring it about.
    Inventory().AddCoin(30);
    Seconds(0.9);
    EXPECT_THAT(Rows(), ElementsAre("Coins 120", "Gems 5", "Armor 2"));
    Seconds(0.2);
    EXPECT_THAT(Rows(), ElementsAre("Coins 150", "Gems 5", "Armor 2"));
}

TEST_F(ItemsHandlerTest, ReopeningKeepsTheRowsAndRefreshesThemAtOnce) {
    StartSession(kThree);
    Open();
    Close();
    Inventory().AddGems(7);
    // Three seconds would hold several refreshes if the timer kept running while the panel is
    // closed.
    Seconds(3);
    EXPECT_THAT(Rows(), ElementsAre("Coins 120", "Gems 5", "Armor 2")) << "no refresh while closed";
    Open();
    // There are still three rows: opening again updates the existing ones, where building new ones
    // would give six.
    EXPECT_THAT(Rows(), ElementsAre("Coins 120", "Gems 12", "Armor 2"));
    EXPECT_TRUE(Find("Inventory Panel")->GetComponent<ItemsHandler>()->showing);
}

TEST_F(ItemsHandlerTest, OpeningReadsTheSaveFileAgain) {
    StartSession(kThree);
    (*SaveData::Instance()->items)[0].Amount = 999;  // changed in memory only, never saved
    Open();
    // 120 is the amount the session was started with. Finding 999 here would mean that opening had
    // kept the record in memory.
    EXPECT_EQ((*SaveData::Instance()->items)[0].Amount, 120) << "the record holds what the file holds";
}

TEST_F(ItemsHandlerTest, AnEmptyInventoryBuildsNoRows) {
    StartSession("[]");
    Open();
    // The wait covers the periodic refresh as well as the one made on opening.
    Seconds(2);
    EXPECT_THAT(Rows(), IsEmpty());
}

TEST_F(ItemsHandlerTest, EntriesAddedLaterGetRowsAtTheNextRefresh) {
    StartSession(R"([ { "item": "Coins", "Amount": 1 } ])");
    Open();
    // The entry goes straight into the list, so nothing tells the panel about it and the next
    // refresh has to notice that there are more entries than rows.
    Inventory().items->push_back({Items::nitro, 3});
    Seconds(1.1);
    EXPECT_THAT(Rows(), ElementsAre("Coins 1", "nitro 3"));
}

TEST_F(ItemsHandlerTest, BeforeTheSessionIsUpThePanelDoesNothing) {
    StartSession(kThree);
    // The flag is cleared after the normal start, so it is the only thing missing. It must be
    // cleared before Open, because the panel does its first work on activation.
    GameManager::Instance().Initialized = false;
    Open();
    Seconds(2);
    EXPECT_THAT(Rows(), IsEmpty());
    EXPECT_FALSE(Find("Inventory Panel")->GetComponent<ItemsHandler>()->showing);
}

}  // namespace
}  // namespace kestra::test
