/*
 * Builds the day entries once at start and then keeps them in step with the rewards manager, which
 * owns all claim state. Data flows one way: the manager's two events switch the claim controls on
 * and off, and a once-a-second refresh redraws the highlight and the countdown from the manager's
 * fields. A click goes back to the manager, which pays and moves to the next row. The entries,
 * their saved colours and the table rows share one index, so they must be added together and in
 * table order.
 */
#include "game/dailyrewards/DailyRewardsInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/dailyrewards/DailyRewardsManager.h"
#include "game/dailyrewards/RewardsDatabase.h"
#include "platform/content/Objects.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"

namespace kestra {
namespace {

// Logs one error whether the child is missing or lacks the component, and returns null in both
// cases. Initialize tests each widget before use, so an incomplete entry still shows its other
// parts.
template <class T>
T* ChildComponent(GameObject* entry, const char* child, const char* typeName) {
    Transform* t = entry->transform().Find(child);
    T* c = t ? t->gameObject()->GetComponent<T>() : nullptr;
    if (!c)
        Log::Error("DailyRewardsInterface: the day entry '" + entry->name + "' has no child '" + child +
                   "' with a " + typeName);
    return c;
}

}  // namespace

void DailyRewardsInterface::Start() {
    // The events outlive the scene: the handlers hold a checked reference, so a panel gone
    // without its destruction step (a world torn down) is skipped, never called.
    Ref<DailyRewardsInterface> self(this);
    availableListener_ = DailyRewardsManager::rewardAvailableEvent().AddListener([self] {
        if (DailyRewardsInterface* p = self.Get()) p->RewardIsReady();
    });
    notAvailableListener_ = DailyRewardsManager::rewardNotAvailableEvent().AddListener([self] {
        if (DailyRewardsInterface* p = self.Get()) p->RewardNotReady();
    });
    // Has to come before the readiness test below: RewardIsReady picks its entry out of
    // rewardItems, which is filled here.
    Initialize();
    // A panel that starts after the manager announced the reward (one kept hidden until the
    // player opens it) would otherwise never hear of it: readiness is announced once.
    if (DailyRewardsManager* manager = DailyRewardsManager::Instance(); manager && manager->isRewardReady)
        RewardIsReady();
}

// Takes the handlers off by the ids AddListener returned. An id of 0 means that none was added, as
// when Start never ran.
void DailyRewardsInterface::OnDestroy() {
    if (availableListener_) DailyRewardsManager::rewardAvailableEvent().RemoveListener(availableListener_);
    if (notAvailableListener_)
        DailyRewardsManager::rewardNotAvailableEvent().RemoveListener(notAvailableListener_);
    availableListener_ = notAvailableListener_ = 0;
}

void DailyRewardsInterface::Initialize() {
    if (claimBtn) {
        // Clearing first keeps a repeated Initialize from leaving two handlers, which would make
        // one click claim twice.
        claimBtn->onClick.RemoveAllListeners();
        claimBtn->onClick.AddListener([this] { OnClaimButtonClick(); });
    }
    DailyRewardsManager* manager = DailyRewardsManager::Instance();
    RewardsDatabase* table = manager ? manager->rewardDatabse.Get() : nullptr;
    if (!table) {
        Log::Error("DailyRewardsInterface '" + gameObject()->name +
                   "': no rewards manager with a reward table in the scene");
        return;
    }
    if (!dailyRewardItem || !RewardItemsParent) {
        Log::Error("DailyRewardsInterface '" + gameObject()->name +
                   "': dailyRewardItem and RewardItemsParent must be set");
        return;
    }
    // n is the day number shown to the player, and the table row is n - 1: day 1 reads row 0.
    for (int n = 1; n <= table->rewardsCount(); ++n) {
        const Reward reward = table->GetReward(n - 1);
        GameObject* entry = Instantiate(dailyRewardItem, RewardItemsParent.Get());
        if (!entry) return;
        entry->name = "Day " + std::to_string(n);  // so that testers can name each day's entry
        Transform* claimBG = entry->transform().Find("Claim BG");
        if (!claimBG)
            Log::Error("DailyRewardsInterface: the day entry '" + entry->name + "' has no child 'Claim BG'");
        Button* button = entry->GetComponent<Button>();
        if (!button)
            Log::Error("DailyRewardsInterface: the day entry '" + entry->name +
                       "' has no Button on its root");
        DailyRewardItem& item = rewardItems.emplace_back(
            ChildComponent<Text>(entry, "Name", "Text"), ChildComponent<Text>(entry, "Amount", "Text"),
            ChildComponent<Text>(entry, "Day", "Text"), ChildComponent<Image>(entry, "Icon", "Image"),
            claimBG ? claimBG->gameObject() : nullptr, button);
        if (item.claimBtn) {
            item.claimBtn->onClick.RemoveAllListeners();
            // The handler is not told which day was clicked. The row comes from the manager, and
            // only that row's button is unlocked.
            item.claimBtn->onClick.AddListener([this] { OnClaimButtonClick(); });
            // Entries start locked and without highlight; RewardIsReady opens the one that can be
            // claimed.
            item.claimBtn->SetInteractable(false);
        }
        if (item.rewardType) item.rewardType->SetText(ToString(reward.item));
        if (item.amount) item.amount->SetText(std::to_string(reward.amount));
        if (item.day) item.day->SetText("Day " + std::to_string(n));
        if (item.icon) item.icon->sprite = reward.sprite;
        if (item.claimBG) item.claimBG->SetActive(false);
        Image* back = entry->GetComponent<Image>();
        // One colour is stored for each entry, white when it has no Image, so that index i means
        // the same entry in both lists. It is read before ShowStatus first paints the highlight
        // over it.
        entryColors_.push_back(back ? back->color : Color::White());
    }
    ShowStatus();
}

void DailyRewardsInterface::Update() {
    // The countdown moves once a second of real time.
    const double now = Time::unscaledTime();
    // The negative start value means that nothing was shown yet. Unscaled time keeps the countdown
    // moving while the game's time scale is 0.
    if (statusShownAt_ >= 0 && now - statusShownAt_ < 1) return;
    ShowStatus();
}

void DailyRewardsInterface::ShowStatus() {
    // Stamped before the early returns, so a scene without a manager or table is tried again once
    // a second and not every frame.
    statusShownAt_ = Time::unscaledTime();
    DailyRewardsManager* manager = DailyRewardsManager::Instance();
    RewardsDatabase* table = manager ? manager->rewardDatabse.Get() : nullptr;
    if (!manager || !table || table->rewardsCount() == 0) return;
    // Keeps a row number outside the table from reaching the lookup: with 7 rows, 7 becomes 6 and
    // -1 becomes 0.
    const int index = std::clamp(manager->nextRewardIndex, 0, table->rewardsCount() - 1);
    // Every entry is repainted, so after a claim the old day gets its own colour back without
    // being remembered. The Image is found through the claim button, so an entry without a Button
    // is not coloured.
    for (size_t i = 0; i < rewardItems.size(); ++i) {
        Button* root = rewardItems[i].claimBtn.Get();
        Image* back = root ? root->gameObject()->GetComponent<Image>() : nullptr;
        if (back && i < entryColors_.size())
            back->color = static_cast<int>(i) == index ? currentDayColor : entryColors_[i];
    }
    Text* status = statusText.Get();
    if (!status) return;
    const Reward reward = table->GetReward(index);
    const std::string day = "Day " + std::to_string(index + 1);
    const std::string pays = std::to_string(reward.amount) + " " + ToString(reward.item);
    if (manager->isRewardReady) {
        status->SetText(day + " is ready: claim " + pays);
        return;
    }
    // Both times are rounded to whole seconds before subtracting. With a delay of 20 hours and 2 s
    // gone, 72000 - 2 = 71998, shown as 19:59:58. The floor of 0 covers the seconds between the
    // reward falling due and the next check. A clock set back gives negative hours, so the wait
    // shown is longer than the delay.
    const long long left = std::max(0LL, std::llround(static_cast<double>(manager->nextRewardDelay) * 3600) -
                                             std::llround(manager->HoursSinceLastClaim() * 3600));
    char clock[32];
    // Hours are not wrapped into days, and two digits are only the least width: 100 hours prints
    // as 100:00:00.
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", left / 3600, left / 60 % 60, left % 60);
    status->SetText(day + " (" + pays + ") in " + clock);
}

// Called by the event and by Start. It only switches things on, so a repeated call changes
// nothing. Just the entry at nextRewardIndex is unlocked, along with the main claim button.
void DailyRewardsInterface::RewardIsReady() {
    if (notificationObject) notificationObject->SetActive(true);
    if (DailyRewardsManager* manager = DailyRewardsManager::Instance()) {
        const int index = manager->nextRewardIndex;
        if (index >= 0 && index < static_cast<int>(rewardItems.size())) {
            DailyRewardItem& item = rewardItems[static_cast<size_t>(index)];
            if (item.claimBtn) item.claimBtn->SetInteractable(true);
            if (item.claimBG) item.claimBG->SetActive(true);
        }
    }
    if (claimBtn) claimBtn->SetInteractable(true);
    ShowStatus();
}

// Runs after every check that finds the reward not due, so it must stay cheap and repeatable. Day
// entries are left alone: they are locked when made and again when clicked.
void DailyRewardsInterface::RewardNotReady() {
    if (notificationObject) notificationObject->SetActive(false);
    if (claimBtn) claimBtn->SetInteractable(false);
    ShowStatus();
}

void DailyRewardsInterface::OnClaimButtonClick() {
    DailyRewardsManager* manager = DailyRewardsManager::Instance();
    if (!manager) {
        Log::Error("DailyRewardsInterface: no rewards manager in the scene to claim from");
        return;
    }
    // Read before Claimed(), which moves nextRewardIndex on. After claiming row 1 it is 2, and the
    // message would name the wrong day's reward.
    const int index = manager->nextRewardIndex;
    if (index < 0 || index >= static_cast<int>(rewardItems.size())) {
        Log::Error("DailyRewardsInterface: no day entry for reward row " + std::to_string(index));
        return;
    }
    // Copied: the labels are read after the claim.
    DailyRewardItem item = rewardItems[static_cast<size_t>(index)];
    if (item.claimBG) item.claimBG->SetActive(false);
    if (item.claimBtn) item.claimBtn->SetInteractable(false);
    if (!manager->Claimed()) return;  // logged; nothing was paid
    const std::string amount = item.amount ? item.amount->text : std::string();
    const std::string name = item.rewardType ? item.rewardType->text : std::string();
    ShowMessage(amount + " " + name + " Claimed Successfully");
    // Claimed() raises no event, so the panel is switched over here at once and not at the
    // manager's next check.
    RewardNotReady();
}

// The label's parent is the popup, so activating it brings the message into view. Without a label
// the text still reaches the log.
void DailyRewardsInterface::ShowMessage(std::string value) {
    if (!message) {
        Log::Error("DailyRewardsInterface '" + gameObject()->name + "': no message label for: " + value);
        return;
    }
    message->SetText(value);
    if (Transform* parent = message->transform()->parent()) parent->gameObject()->SetActive(true);
}

}  // namespace kestra
