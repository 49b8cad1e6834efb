/*
 * Checks a rewarded-items panel from the button press, or the request by name, to what the player
 * gets: items, saved amount, actions run and message shown. Build makes the panel and hooks
 * recorders onto its rewards, then WaitForAds and Watch move the engine forward so that a
 * simulated video can load, play and close. The tests then compare the `order` list, the label,
 * the pending reward and the inventory. The later ones replace the ad service, destroy the panel
 * during a video, or leave out a button.
 */
#include <string>
#include <vector>

#include "kit/ads/Kestra_RewardedItems.h"
#include "platform/core/GameObject.h"
#include "platform/services/AdvertisingService.h"
#include "platform/services/AdvertisingSimulated.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

// A rewarded-items panel: a message box with its label, and one button per reward. `order`
// records the rewards' AfterReward actions and what the message said when each ran.
class RewardedItems : public SessionFixture {
  protected:
    // An empty `ads` keeps the engine and the service already set up.
    void Build(bool testMode, const std::string& ads = "none") {
        // Starting an engine here would discard a service the test has installed, so a test with
        // its own service calls StartEngine and SetService first and passes "".
        if (!ads.empty()) StartEngine(ads);
        StartSession();
        World& world = engine_->world();
        GameObject* root = world.CreateObject("Rewards");
        // The root stays inactive until the rewards, the message label and TestMode are set, so
        // the panel does not start half filled.
        root->SetActive(false);
        box = world.CreateObject("MessageBox", &root->transform());
        label = world.CreateObject("Text", &box->transform())->AddComponent<Text>();
        // Hidden at first, so that a later activeSelf() of true shows that the panel itself opened
        // the box.
        box->SetActive(false);
        rewards = root->AddComponent<Kestra_RewardedItems>();
        rewards->TestMode = testMode;
        rewards->message = label;

        InventoryRewards armor;
        armor.item = Items::Armor;
        armor.amount = 1;
        armor.message = "1 Armor added";
        armor.rewardButton = MakeButton(root, "ArmorButton");
        rewards->inventoryRewards.push_back(armor);
        // Two rewards share one name and have no button. They differ in their message, which lets
        // the tests by name tell which match was paid and in what order.
        for (const char* tag : {"first", "second"}) {
            OtherRewards other;
            other.name = "Revive";
            other.message = std::string("revived ") + tag;
            rewards->otherRewards.push_back(other);
        }
        OtherRewards withButton;
        withButton.name = "Double";
        withButton.message = "doubled";
        withButton.rewardButton = MakeButton(root, "DoubleButton");
        rewards->otherRewards.push_back(withButton);

        // The label is read when the action runs, not when it is registered. An entry ending in
        // "(message: '')" therefore proves that the action came before the reward's own message
        // was shown.
        auto record = [this](const std::string& what) {
            return [this, what] { order.push_back(what + " (message: '" + label->text + "')"); };
        };
        // The listeners go onto the elements stored in the panel, after the last push_back,
        // because the locals above were copied into the lists.
        rewards->inventoryRewards[0].AfterReward.AddListener(record("armor"));
        rewards->otherRewards[0].AfterReward.AddListener(record("revive 1"));
        rewards->otherRewards[1].AfterReward.AddListener(record("revive 2"));
        rewards->otherRewards[2].AfterReward.AddListener(record("double"));
        root->SetActive(true);
        Steps(1);  // Start wires the buttons
    }

    // Buttons are found by the order of creation: in a test that calls Build once, 0 is the armor
    // button and 1 the "Double" button. Build does not clear the list, so a second call appends to
    // it.
    Button* MakeButton(GameObject* root, const char* name) {
        Button* b = engine_->world().CreateObject(name, &root->transform())->AddComponent<Button>();
        buttons.push_back(b);
        return b;
    }

    // Counts 60 steps to the second, with two more to cover the fraction cut off by the cast and
    // the frame in which the load ends.
    void WaitForAds() { Steps(static_cast<int>(AdvertisingSimulated::Settings{}.loadSeconds * 60) + 2); }
    // Closes the ad after the given time, so the argument decides the outcome: Watch(1) closes
    // after 60 steps, before the simulated video is through, while the full length plus 0.1 s adds
    // about 6 steps and counts as watched.
    void Watch(double seconds) {
        Steps(static_cast<int>(seconds * 60));
        Engine::Get().Service<AdvertisingService>().CloseAd();
        Steps(2);  // the completion arrives one frame after the close
    }
    // The result of FindItem is used unchecked, so the session's inventory must have an "Armor"
    // entry, even at amount 0.
    int Armor() { return Inventory().FindItem("Armor")->Amount; }
    // The saved amount of the first entry of that kind; -1 when the save holds none.
    int SavedAmount(Items kind) const {
        // Reads the file rather than the record in memory, so it shows whether the reward was
        // really saved. A readable save must exist by then.
        auto saved = ParseJson(ReadSave());
        for (const Value& e : saved->Find("items")->AsArray())
            if (e.Find("item")->AsInt() == static_cast<int>(kind))
                return static_cast<int>(e.Find("Amount")->AsInt());
        return -1;
    }

    GameObject* box = nullptr;
    Text* label = nullptr;
    Kestra_RewardedItems* rewards = nullptr;
    std::vector<Button*> buttons;
    std::vector<std::string> order;
};

TEST_F(RewardedItems, TestModeGivesAtOnceWithoutAskingTheService) {
    Build(true, "simulated");
    // A video is made ready on purpose: with one on offer, showing() still being None after the
    // press proves that test mode passed the service by.
    WaitForAds();
    ASSERT_TRUE(Engine::Get().Service<AdvertisingService>().IsRewardedVideoAvailable());
    LogCapture log;
    buttons[0]->Press();
    EXPECT_EQ(Engine::Get().Service<AdvertisingService>().showing(), AdKind::None);
    EXPECT_EQ(Armor(), 1);
    EXPECT_EQ(SavedAmount(Items::Armor), 1);
    EXPECT_EQ(order, std::vector<std::string>{"armor (message: '')"});
    EXPECT_EQ(label->text, "1 Armor added");
    EXPECT_TRUE(box->activeSelf());
    EXPECT_TRUE(log.Contains("Rewarded Video Completed !"));
    // Nothing may stay pending after a reward is paid, or a later completion could pay it again.
    EXPECT_EQ(rewards->currentReward, nullptr);

    buttons[1]->Press();  // an other reward's optional button is wired too
    EXPECT_EQ(label->text, "doubled");
}

TEST_F(RewardedItems, StartInitialisesTheService) {
    Build(false);
    EXPECT_TRUE(Engine::Get().Service<AdvertisingService>().IsInitialized());
    // Exactly 1, so a second initialisation during Build would fail here too.
    EXPECT_EQ(Engine::Get().Service<AdvertisingService>().initializeCount(), 1);
}

TEST_F(RewardedItems, NoVideoReadyTellsThePlayerAndGivesNothing) {
    Build(false);
    // The engine was started with "none", so the service is initialised but has no video to offer.
    buttons[0]->Press();
    EXPECT_EQ(label->text, "Ad Not Available !");
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(Armor(), 0);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(rewards->currentReward, nullptr);
}

TEST_F(RewardedItems, WatchedVideoGivesTheItemsThenRunsTheActionsThenShowsTheMessage) {
    Build(false, "simulated");
    WaitForAds();
    buttons[0]->Press();
    EXPECT_EQ(Engine::Get().Service<AdvertisingService>().showing(), AdKind::RewardedVideo);
    // The panel keeps a pointer to the element in its own list, not a copy, so the list must not
    // grow or shrink while a reward is pending.
    EXPECT_EQ(rewards->currentReward, &rewards->inventoryRewards[0]);
    // Starting the video pays nothing; payment waits for the completion.
    EXPECT_EQ(Armor(), 0);
    LogCapture log;
    Watch(AdvertisingSimulated::Settings{}.rewardedSeconds + 0.1);
    EXPECT_TRUE(log.Contains("Closed rewarded from: Simulated -> Completed True"));
    EXPECT_TRUE(log.Contains("Rewarded Video Completed !"));
    EXPECT_EQ(Armor(), 1);
    EXPECT_EQ(SavedAmount(Items::Armor), 1);
    // The empty message here and the filled label on the next check together fix the order:
    // actions first, then the message.
    EXPECT_EQ(order, std::vector<std::string>{"armor (message: '')"});
    EXPECT_EQ(label->text, "1 Armor added");
    EXPECT_EQ(rewards->currentReward, nullptr);
}

TEST_F(RewardedItems, VideoClosedEarlyGivesNothingAndTheNextRequestReplacesIt) {
    Build(false, "simulated");
    WaitForAds();
    buttons[0]->Press();
    LogCapture log;
    // One second is shorter than the simulated video, so the service reports it as not completed.
    Watch(1);
    EXPECT_TRUE(log.Contains("Closed rewarded from: Simulated -> Completed False"));
    EXPECT_FALSE(log.Contains("Rewarded Video Completed !"));
    EXPECT_EQ(Armor(), 0);
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(rewards->currentReward, &rewards->inventoryRewards[0]);  // still pending

    // Gives the service its load time again, so that the second press finds a video.
    WaitForAds();
    buttons[1]->Press();
    EXPECT_EQ(rewards->currentReward, &rewards->otherRewards[2]);
    Watch(AdvertisingSimulated::Settings{}.rewardedSeconds + 0.1);
    // The abandoned armor reward stays unpaid although a full video was watched after it; the
    // pending reward was replaced, not queued.
    EXPECT_EQ(Armor(), 0);
    EXPECT_EQ(order, std::vector<std::string>{"double (message: '')"});
}

// A network whose video can close without ever reporting back (a failed or interrupted video).
class DroppingAds : public AdvertisingService {
  public:
    bool IsInterstitialAvailable() const override { return false; }
    void ShowInterstitial(ClosedAction) override {}
    // Ready as soon as the service is initialised, since there is nothing to load, and again once
    // the playing video is closed.
    bool IsRewardedVideoAvailable() const override { return IsInitialized() && !playing; }
    // Keeps the completion for the test to call by hand. A second video overwrites it, so a test
    // that needs the first one must move it out before.
    void ShowRewardedVideo(RewardedAction completed) override {
        playing = true;
        action = std::move(completed);
    }
    AdKind showing() const override { return playing ? AdKind::RewardedVideo : AdKind::None; }
    void CloseAd() override { playing = false; }  // the completion is dropped
    void ShowBanner(BannerPosition, BannerKind) override {}
    void HideBanner() override {}
    bool playing = false;
    RewardedAction action;

  protected:
    void StartLoading() override {}
};

TEST_F(RewardedItems, AVideoThatClosesWithoutReportingBackDoesNotBlockLaterOffers) {
    StartEngine();
    auto owned = std::make_unique<DroppingAds>();
    // The engine owns the service after SetService; this plain pointer is for steering it and
    // lasts as long as the engine keeps it.
    DroppingAds* ads = owned.get();
    engine_->SetService<AdvertisingService>(std::move(owned));
    Build(false, "");
    buttons[0]->Press();
    ASSERT_TRUE(ads->playing);
    ads->CloseAd();
    // Saved before the second press, which stores a new completion in the same member.
    AdvertisingService::RewardedAction stale = std::move(ads->action);
    Steps(2);

    // Blocked for good before: the panel waited for a report that never came.
    buttons[1]->Press();
    ASSERT_TRUE(ads->playing);
    EXPECT_EQ(rewards->currentReward, &rewards->otherRewards[2]);
    // A late report of the first video pays nothing; the second video's report pays.
    stale(true, "Late");
    EXPECT_TRUE(order.empty());
    // Ends the video as a network that does report: the flag is cleared by hand and the completion
    // called directly.
    ads->playing = false;
    ads->action(true, "Network");
    EXPECT_EQ(order, std::vector<std::string>{"double (message: '')"});
    EXPECT_EQ(Armor(), 0);
}

TEST_F(RewardedItems, RequestsByName) {
    struct Case {
        const char* name;
        std::vector<std::string> given;
    };
    // In test mode each match is paid at once, one after the other. "Revive" has two matches, so
    // the second action already sees the message left by the first, 'revived first'.
    const Case cases[] = {
        {"Revive", {"revive 1 (message: '')", "revive 2 (message: 'revived first')"}},
        {"revive", {}},  // case counts
        {"Armor", {}},   // inventory rewards cannot be asked for by name
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Build makes a new panel for each case but leaves `order` alone, so the entries of the
        // previous case must go first.
        order.clear();
        Build(true);
        rewards->ShowRewardedVideo(std::string(c.name));
        EXPECT_EQ(order, c.given);
        EXPECT_EQ(Armor(), 0);
    }
}

TEST_F(RewardedItems, ByNameWithoutTestModeLeavesTheLastMatchPending) {
    Build(false, "simulated");
    WaitForAds();
    rewards->ShowRewardedVideo(std::string("Revive"));
    // The first match starts the video; the second replaces it as the pending reward.
    EXPECT_EQ(rewards->currentReward, &rewards->otherRewards[1]);
    // One video pays one reward: "revive 1" never runs, which is also why the message is still
    // empty when "revive 2" does.
    Watch(AdvertisingSimulated::Settings{}.rewardedSeconds + 0.1);
    EXPECT_EQ(order, std::vector<std::string>{"revive 2 (message: '')"});
    EXPECT_EQ(label->text, "revived second");
}

TEST_F(RewardedItems, CompletionAfterThePanelIsGoneIsOnlyLogged) {
    Build(false, "simulated");
    WaitForAds();
    buttons[0]->Press();
    // The service still holds the completion of the running video, so that completion must cope
    // with a panel that no longer exists. From here on the test reads just the log and the
    // inventory, not the panel or its label.
    engine_->world().Destroy(rewards->gameObject());
    LogCapture log;
    Watch(AdvertisingSimulated::Settings{}.rewardedSeconds + 0.1);
    EXPECT_TRUE(log.Contains("Closed rewarded from: Simulated -> Completed True"));
    EXPECT_EQ(Armor(), 0);
}

TEST_F(RewardedItems, InventoryRewardWithoutItsButtonIsReported) {
    // Build is not used, since it gives the inventory reward a button.
    StartSession();
    GameObject* o = engine_->world().CreateObject("Rewards");
    auto* r = o->AddComponent<Kestra_RewardedItems>();
    r->inventoryRewards.push_back({});
    r->otherRewards.push_back({});  // the button is optional here
    // Must exist before the step below, in which the panel starts and reports the missing button.
    LogCapture log;
    Steps(1);
    EXPECT_TRUE(log.Contains("Kestra_RewardedItems on 'Rewards': inventory reward 0 has no rewardButton"));
    EXPECT_FALSE(log.Contains("other reward"));
}

}  // namespace
}  // namespace kestra::test
