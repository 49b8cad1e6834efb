/*
 * Drives a store component, mainly through button presses, and checks the inventory amounts, the
 * message shown and the save file afterwards. A shared fixture starts a session, builds the panel
 * from a list of entries and runs one frame, so that a press goes through the listeners the store
 * wired itself. Balances start from the configured inventory, 500 coins and 10 gems, unless a test
 * sets them. One test builds its store by hand because it needs incomplete buttons.
 */
#include <limits>
#include <string>
#include <vector>

#include "kit/ads/Kestra_StoreManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimeState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

// A store panel with a message box and one button per entry; each button holds the "Name",
// "Price" and "Icon" children the store fills in.
class StoreManager : public SessionFixture {
  protected:
    // Keeps the panel inactive until its entries are in place, because the store's Start reads
    // them in the first frame after activation. Buttons are appended in entry order, so buttons[i]
    // belongs to VirtualItems[i] as long as the list was empty before the call.
    void Build(std::vector<VirtualItem> entries) {
        StartSession();
        World& world = engine_->world();
        panel = world.CreateObject("Store");
        panel->SetActive(false);
        box = world.CreateObject("MessageBox", &panel->transform());
        label = world.CreateObject("Text", &box->transform())->AddComponent<Text>();
        box->SetActive(false);
        store = panel->AddComponent<Kestra_StoreManager>();
        store->message = label;
        for (size_t i = 0; i < entries.size(); ++i) {
            GameObject* b = world.CreateObject("Item" + std::to_string(i), &panel->transform());
            for (const char* child : {"Name", "Price"})
                world.CreateObject(child, &b->transform())->AddComponent<Text>();
            world.CreateObject("Icon", &b->transform())->AddComponent<Image>();
            entries[i].ItemButton = b->AddComponent<Button>();
            buttons.push_back(b);
        }
        // Moved only after the loop, which still writes each ItemButton into `entries`.
        store->VirtualItems = std::move(entries);
        panel->SetActive(true);
        Steps(1);  // Start fills in and wires the buttons
    }

    static VirtualItem Entry(Items item, currecytype currency, int price, int give) {
        VirtualItem e;
        e.itemName = item;
        e.CurrencyType = currency;
        e.CurrencyAmount = price;
        e.AmountToGive = give;
        return e;
    }

    void Tap(size_t entry) { buttons[entry]->GetComponent<Button>()->Press(); }
    static std::string Label(GameObject* button, const char* child) {
        return button->transform().Find(child)->gameObject()->GetComponent<Text>()->text;
    }
    static int Amount(const char* name) { return Inventory().FindItem(name)->Amount; }
    // The saved amount of the first entry of that kind; -1 when the save holds none.
    int SavedAmount(Items kind) const {
        auto saved = ParseJson(ReadSave());
        for (const Value& e : saved->Find("items")->AsArray())
            if (e.Find("item")->AsInt() == static_cast<int>(kind))
                return static_cast<int>(e.Find("Amount")->AsInt());
        return -1;
    }
    // UpdateItem adds to the amount rather than setting it, so the difference is passed: going
    // from 500 coins to 49 sends -451.
    void SetCurrency(const char* name, int amount) { Inventory().UpdateItem(name, amount - Amount(name)); }

    GameObject* panel = nullptr;
    GameObject* box = nullptr;
    Text* label = nullptr;
    Kestra_StoreManager* store = nullptr;
    std::vector<GameObject*> buttons;
};

TEST_F(StoreManager, FillsInEachButtonAndWiresItToItsOwnEntry) {
    VirtualItem bullets = Entry(Items::Bullet, currecytype::coins, 50, 10);
    bullets.Icon = Sprite::Load("coin");
    Build({bullets, Entry(Items::nitro, currecytype::gems, 3, 1)});
    EXPECT_EQ(Label(buttons[0], "Name"), "Bullet");
    EXPECT_EQ(Label(buttons[0], "Price"), "50");
    EXPECT_EQ(Label(buttons[1], "Name"), "nitro");
    EXPECT_EQ(Label(buttons[1], "Price"), "3");
    EXPECT_EQ(buttons[0]->transform().Find("Icon")->gameObject()->GetComponent<Image>()->sprite,
              bullets.Icon);

    Tap(1);
    EXPECT_EQ(Amount("nitro"), 1);
    EXPECT_EQ(Amount("Bullet"), 0);

    // Showing the store again does not wire the buttons a second time.
    panel->SetActive(false);
    panel->SetActive(true);
    Steps(1);
    // With one listener this brings nitro to 2 and gems to 10 - 3 - 3 = 4; a second listener would
    // sell twice here, giving 3 and 1.
    Tap(1);
    EXPECT_EQ(Amount("nitro"), 2);
    EXPECT_EQ(Amount("Gems"), 10 - 6);
}

// `coins` and `gems` are the balances before the tap; the last three numbers are expected after
// it, in memory and in the save.
struct PurchaseCase {
    const char* name;
    VirtualItem entry;
    int coins, gems;
    const char* message;
    int bullets, coinsLeft, gemsLeft;
};

// Each currency is tried at the exact price and one below it: 50 coins pay a price of 50 and leave
// 0, while 49 buy nothing. Plenty of coins does not help with a price in gems, and a price of 0
// sells with both balances empty.
TEST_F(StoreManager, PurchaseChecksThePriceAndSavesBothChanges) {
    const PurchaseCase cases[] = {
        {"coins: exactly the price", Entry(Items::Bullet, currecytype::coins, 50, 10), 50, 5,
         "Bullet Added Successfully", 10, 0, 5},
        {"coins: one short", Entry(Items::Bullet, currecytype::coins, 50, 10), 49, 5,
         "Not Enough Coins to buy Bullet", 0, 49, 5},
        {"gems: exactly the price", Entry(Items::Bullet, currecytype::gems, 5, 2), 0, 5,
         "Bullet Added Successfully", 2, 0, 0},
        {"gems: one short, coins plenty", Entry(Items::Bullet, currecytype::gems, 5, 2), 900, 4,
         "Not Enough Gems to buy Bullet", 0, 900, 4},
        {"free", Entry(Items::Bullet, currecytype::coins, 0, 1), 0, 0, "Bullet Added Successfully", 1, 0, 0},
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SavePath());  // each case starts from the configured inventory
        StartEngine();
        // Build appends, so without this Tap(0) would press a button of the previous case's
        // engine.
        buttons.clear();
        Build({c.entry});
        SetCurrency("Coins", c.coins);
        SetCurrency("Gems", c.gems);
        Tap(0);
        EXPECT_EQ(label->text, c.message);
        EXPECT_TRUE(box->activeSelf());
        EXPECT_EQ(Amount("Bullet"), c.bullets);
        EXPECT_EQ(Amount("Coins"), c.coinsLeft);
        EXPECT_EQ(Amount("Gems"), c.gemsLeft);
        // Read from the file, so a purchase that saved the item without its payment would fail
        // here.
        EXPECT_EQ(SavedAmount(Items::Bullet), c.bullets);
        EXPECT_EQ(SavedAmount(Items::Coins), c.coinsLeft);
        EXPECT_EQ(SavedAmount(Items::Gems), c.gemsLeft);
    }
}

// Adding 5 to a stack 2 short of the int maximum would overflow; the amount stops at the maximum
// instead. The full price is still taken, 500 - 10 = 490, although only 2 of the 5 bullets fit.
TEST_F(StoreManager, AFullStackOfAnItemStaysAtTheLargestAmount) {
    Build({Entry(Items::Bullet, currecytype::coins, 10, 5)});
    Inventory().UpdateItem("Bullet", std::numeric_limits<int>::max() - 2);
    Tap(0);
    EXPECT_EQ(Amount("Bullet"), std::numeric_limits<int>::max());
    EXPECT_EQ(SavedAmount(Items::Bullet), std::numeric_limits<int>::max());
    EXPECT_EQ(Amount("Coins"), 490);
}

// The price of 10 is well within the 500 coins, so the absent item alone stops the sale, and the
// unchanged balance shows that nothing is charged for it.
TEST_F(StoreManager, AnItemMissingFromTheInventoryIsNotSoldEvenWhenAffordable) {
    Build({Entry(Items::nitro, currecytype::coins, 10, 1)});
    Inventory().items->pop_back();  // the configured inventory ends with nitro
    ASSERT_EQ(Inventory().SearchItem("nitro"), -1);
    Tap(0);
    EXPECT_EQ(label->text, "Inventory Item nitro not found");
    EXPECT_EQ(Amount("Coins"), 500);
}

// From 500 coins two taps at 200 leave 100 and the third is refused, so the price is checked
// against the current balance at each tap.
TEST_F(StoreManager, TwoTapsBuyTwiceWhileThePlayerCanPay) {
    Build({Entry(Items::Armor, currecytype::coins, 200, 1)});
    for (int i = 0; i < 3; ++i) Tap(0);
    EXPECT_EQ(Amount("Armor"), 2);
    EXPECT_EQ(Amount("Coins"), 100);
    EXPECT_EQ(label->text, "Not Enough Coins to buy Armor");
}

// Index 3 lies past the single entry and -1 before it; neither may sell anything. A currency of 7
// is neither coins nor gems, and tapping such an entry does not even show the message box.
TEST_F(StoreManager, UnknownEntryOrCurrencyChangesNothing) {
    Build({Entry(Items::Armor, static_cast<currecytype>(7), 1, 1)});
    LogCapture log;
    store->PurchaseVirtualItem(3);
    store->PurchaseVirtualItem(-1);
    EXPECT_TRUE(log.Contains("no entry 3"));
    Tap(0);
    EXPECT_EQ(Amount("Armor"), 0);
    EXPECT_EQ(Amount("Coins"), 500);
    EXPECT_FALSE(box->activeSelf());
}

// A negative price or quantity set past the content's checks is never negated into a gift.
TEST_F(StoreManager, ANegativePriceOrQuantityIsNotSold) {
    // Subtracting a price of -5 gems would add 5, and the lowest int has no positive counterpart,
    // so negating it overflows. The third entry has a valid price, so its refusal rests on the
    // quantity alone.
    Build({Entry(Items::Armor, currecytype::coins, std::numeric_limits<int>::min(), 1),
           Entry(Items::Armor, currecytype::gems, -5, 1), Entry(Items::Armor, currecytype::coins, 1, -3)});
    const int gems = Amount("Gems");
    LogCapture log;
    for (size_t i = 0; i < 3; ++i) Tap(i);
    EXPECT_EQ(log.Count("a negative CurrencyAmount; not sold"), 2);
    EXPECT_EQ(log.Count("VirtualItems[2] (Armor) has a negative AmountToGive; not sold"), 1);
    EXPECT_EQ(Amount("Armor"), 0);
    EXPECT_EQ(Amount("Coins"), 500);
    EXPECT_EQ(Amount("Gems"), gems);
    EXPECT_EQ(SavedAmount(Items::Coins), 500);
}

// Time is frozen and audio paused after Build, so the checks pass only if CloseStore itself
// restores both.
TEST_F(StoreManager, CloseStoreUnfreezesTheGameAndHidesTheStore) {
    Build({});
    Time::SetTimeScale(0);
    AudioListener::SetPause(true);
    store->CloseStore();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FALSE(panel->activeSelf());
}

// Entry 0 has no button at all and entry 1 has one without child labels. Neither may stop the
// set-up: the second entry is still reported and its button still sells.
TEST_F(StoreManager, EntryWithoutItsButtonPartsIsReported) {
    StartSession();
    GameObject* o = engine_->world().CreateObject("Store");
    o->SetActive(false);
    auto* s = o->AddComponent<Kestra_StoreManager>();
    s->VirtualItems.push_back(Entry(Items::Bullet, currecytype::coins, 1, 1));
    s->VirtualItems.push_back(Entry(Items::Bullet, currecytype::coins, 1, 1));
    s->VirtualItems[1].ItemButton = engine_->world().CreateObject("Bare")->AddComponent<Button>();
    LogCapture log;
    o->SetActive(true);
    Steps(1);
    EXPECT_TRUE(log.Contains("Kestra_StoreManager on 'Store': entry 0 has no ItemButton"));
    EXPECT_TRUE(log.Contains("entry 1 button 'Bare' has no \"Price\" text"));
    s->VirtualItems[1].ItemButton->Press();  // still wired
    EXPECT_EQ(Amount("Bullet"), 1);
}

}  // namespace
}  // namespace kestra::test
