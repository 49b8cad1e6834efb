// The level selection screen. Index: tile names and lookups; start-up and the sound setting
// (Start, Update, ApplySound); the tiles, their locks, results and watch-ad buttons (BuildButtons,
// LockPass, ShowResult, AddWatchAd); the current level's marker and the pages (ShowCurrentLevel,
// Next, Previous); playing a level and going back (PlayLevel, BackBtn); the rewarded video that
// opens a level (ShowRewardedVideo, RewardedVideoClosed); messages.
#include "kit/screens/Kestra_LevelSelection.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "kit/ads/MessageBox.h"
#include "kit/economy/Kestra_ModeManager.h"
#include "kit/screens/LayoutPresets.h"
#include "kit/screens/LevelResults.h"
#include "kit/session/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Objects.h"
#include "platform/core/Log.h"
#include "platform/io/PreferenceStore.h"
#include "platform/services/AdvertisingService.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiQuery.h"

namespace kestra {

namespace {

// Reads a whole object name as a decimal number. The end pointer must reach the end of the name,
// so "12" gives 12 while "12a", "Level 3", an empty name and a number too large for int give no
// value.
std::optional<int> LevelNumber(const std::string& name) {
    int value = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, value);
    if (name.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Looks at immediate children only and returns the first match, so an object of the same name
// deeper in the tile is not picked up. Returns null when there is none.
GameObject* DirectChild(GameObject* o, const std::string& name) {
    for (Transform* c : o->transform().children())
        if (c->gameObject()->name == name) return c->gameObject();
    return nullptr;
}

}  // namespace

std::string Kestra_LevelSelection::Describe() const {
    return "Kestra_LevelSelection on '" + gameObject()->name + "'";
}

// The order matters: the sound setting is applied even if the mode is not found, PlayableLevels
// must be set before BuildButtons makes and counts tiles, and LockPass works on the button list
// that BuildButtons fills.
void Kestra_LevelSelection::Start() {
    ResetForStart();
    ApplySound();
    GameManager& session = GameManager::Instance();
    Kestra_ModeManager* manager = Kestra_ModeManager::Instance();
    const Modes_Data* mode = manager ? manager->GetMode_Data(session.CurrentMode) : nullptr;
    if (!mode) {
        Log::Error(Describe() + ": no saved mode named '" + session.CurrentMode + "'");
        return;
    }
    PlayableLevels = mode->TotalLevels;
    BuildButtons();
    LockPass();
}

// With nothing stored the setting counts as 1, which is full volume; any other stored value mutes
// the sources.
void Kestra_LevelSelection::ApplySound() {
    const float volume = Prefs::GetInt(kSoundKey, 1) == 1 ? 1.0f : 0.0f;
    for (AudioSource* source : FindObjectsOfType<AudioSource>(false)) source->SetVolume(volume);
}

// Fills LevelButtons_ in level order and attaches the press handlers. It runs at start and again
// after a level is opened by video, so it first undoes what the previous run left. Locks are not
// touched here; LockPass must follow.
void Kestra_LevelSelection::BuildButtons() {
    // Each handler is removed by the id it was added with. A button destroyed since then resolves
    // to null and is skipped.
    for (const Handler& h : handlers_)
        if (Button* b = h.button.Get()) b->onClick.RemoveListener(h.id);
    handlers_.clear();
    LevelButtons_.clear();

    GameObject* container = nullptr;
    if (selectedType == ShowType::single) {
        if (GameObject* p = ListPanel.Get()) p->SetActive(false);
        if (GameObject* p = SinglePanel.Get()) p->SetActive(true);
        container = LevelsPanel.Get();
        // LockPass hides the tiles of the single panel, and the button search below leaves out
        // inactive objects, so the tiles are switched on again before a rebuild looks for them.
        if (container)
            for (Transform* c : container->transform().children()) c->gameObject()->SetActive(true);
    } else {
        if (GameObject* p = ListPanel.Get()) p->SetActive(true);
        if (GameObject* p = SinglePanel.Get()) p->SetActive(false);
        container = LevelsList.Get();
        if (dynamicList && container) {
            // The child list is copied first because destroying a child changes the list being
            // walked. The removal is immediate so that the search below cannot find old tiles
            // beside the new ones.
            const std::vector<Transform*> old = container->transform().children();
            for (Transform* c : old) DestroyImmediate(c->gameObject());
            if (!LevelItem) Log::Error(Describe() + ": no LevelItem to make the level buttons from");
            // Tiles are named "1" to the level count, which is the form LevelNumber reads back
            // below.
            for (int i = 1; LevelItem && i <= PlayableLevels; ++i)
                if (GameObject* item = Instantiate(LevelItem, &container->transform()))
                    item->name = std::to_string(i);
        }
    }
    // Returning here leaves LevelButtons_ empty, so the LockPass that follows has no tiles to go
    // through.
    if (!container) {
        Log::Error(Describe() + ": no " + (selectedType == ShowType::single ? "LevelsPanel" : "LevelsList") +
                   " holds the level buttons");
        return;
    }

    std::vector<std::pair<int, Button*>> numbered;
    for (Button* b : container->GetComponentsInChildren<Button>(false)) {
        if (auto n = LevelNumber(b->gameObject()->name))
            numbered.emplace_back(*n, b);
        else
            Log::Error(Describe() + ": level button '" + b->gameObject()->Path() +
                       "' is not named by a level number; it is left out");
    }
    // Sorting by value puts 10 after 9, which sorting the names as text would not. Buttons with
    // the same number keep the order in which they were found.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [n, b] : numbered) LevelButtons_.emplace_back(b);
    if (static_cast<int>(LevelButtons_.size()) < PlayableLevels)
        Log::Error(Describe() + ": '" + container->Path() + "' holds " +
                   std::to_string(LevelButtons_.size()) + " level buttons for the " +
                   std::to_string(PlayableLevels) + " levels of the mode");

    // The handlers hold a reference that is resolved at the moment of the press, so a press after
    // the screen is gone does nothing.
    Ref<Kestra_LevelSelection> self(this);
    for (size_t i = 0; i < LevelButtons_.size(); ++i) {
        Button* b = LevelButtons_[i].Get();
        // The level comes from the place in the sorted list, not from the name: with tiles named
        // 1, 2 and 4, the third one plays level 3.
        const int level = static_cast<int>(i) + 1;
        handlers_.push_back({b, b->onClick.AddListener([self, level] {
                                 if (Kestra_LevelSelection* me = self.Get()) me->PlayLevel(level);
                             })});
        handlers_.push_back({b, b->onClick.AddListener([self] {
                                 if (Kestra_LevelSelection* me = self.Get())
                                     if (AudioSource* click = me->ButtonClick.Get()) click->Play();
                             })});
    }
}

// Sets every tile from the mode's saved open count. With 3 open levels out of 10, positions 0 to 2
// can be pressed, position 3 gets the watch-ad button and the rest stay locked. The count is read
// afresh on each call, so a level just opened shows up after a rebuild.
void Kestra_LevelSelection::LockPass() {
    Kestra_ModeManager* manager = Kestra_ModeManager::Instance();
    const Modes_Data* mode = manager ? manager->GetMode_Data(GameManager::Instance().CurrentMode) : nullptr;
    unlockedLevels = mode ? mode->unlockedLevels : 0;
    for (size_t p = 0; p < LevelButtons_.size(); ++p) {
        Button* button = LevelButtons_[p].Get();
        if (!button) continue;
        GameObject* object = button->gameObject();
        const int i = static_cast<int>(p);
        if (selectedType == ShowType::single) {
            // In the single panel all tiles are hidden here, and ShowCurrentLevel after the loop
            // brings back the one at currentIndex_.
            object->SetActive(false);
            button->SetInteractable(false);
            if (i < unlockedLevels)
                button->SetInteractable(true);
            else if (i == unlockedLevels && i < PlayableLevels)
                AddWatchAd(object, i);
            continue;
        }
        // The search includes inactive objects, so a label that is already hidden is found as
        // well.
        if (Text* label = object->GetComponentInChildren<Text>(true)) {
            if (showName)
                label->SetText(std::to_string(i + 1));
            else
                label->gameObject()->SetActive(false);
        }
        GameObject* lock = DirectChild(object, kLockStatus);
        if (!lock)
            Log::Error(Describe() + ": level button '" + object->Path() + "' has no \"lock status\" child");
        // Each tile starts out locked and is opened below if its position allows it. A tile
        // without a lock icon is still locked, because the button itself refuses the press.
        button->SetInteractable(false);
        if (lock) lock->SetActive(true);
        ShowResult(object, i + 1);
        if (i < unlockedLevels && i < PlayableLevels) {
            button->SetInteractable(true);
            if (lock) lock->SetActive(false);
        } else if (i == unlockedLevels && i < PlayableLevels) {
            AddWatchAd(object, i);
        }
    }
    if (selectedType == ShowType::single) ShowCurrentLevel();
}

void Kestra_LevelSelection::ShowResult(GameObject* tile, int level) {
    GameObject* row = DirectChild(tile, kResult);
    Text* label = row ? row->GetComponent<Text>() : nullptr;
    if (!label) return;  // a tile without a result row shows none
    const auto result = LevelResults::Get(GameManager::Instance().CurrentMode, level);
    // A level without a stored result gets an empty text, which clears whatever the label held
    // before.
    label->SetText(result ? LevelResults::Describe(*result) : std::string());
}

// Puts the offer on the first locked tile and remembers which level it opens. LockPass calls this
// for at most one position per pass, so a single instance and a single level number are enough.
void Kestra_LevelSelection::AddWatchAd(GameObject* parent, int position) {
    if (!watchAdSettings.showWatchAd) return;
    GameObject* offer = Instantiate(watchAdSettings.watchAdButton, &parent->transform());
    if (!offer) {
        Log::Error(Describe() + ": watchAdSettings has no watch-ad button template");
        return;
    }
    watchAdInstance_ = offer;
    RectTransform* layout = offer->GetComponent<RectTransform>();
    SetPivot(layout, watchAdSettings.watchAdPivot);
    SetAnchor(layout, watchAdSettings.watchAdAnchor, 0, 0);
    if (Button* b = offer->GetComponent<Button>()) {
        Ref<Kestra_LevelSelection> self(this);
        b->onClick.AddListener([self] {
            if (Kestra_LevelSelection* me = self.Get()) me->ShowRewardedVideo();
        });
    } else {
        Log::Error(Describe() + ": the watch-ad button template '" + watchAdSettings.watchAdButton.path() +
                   "' has no button");
    }
    // Positions count from 0 and levels from 1: the offer on position 3 opens level 4.
    levelToUnlock_ = position + 1;
}

// Shows the tile at currentIndex_, with the lock icon following whether its button can be pressed.
// The tile must therefore have been through LockPass first. With no tile at that index the lock is
// shown.
void Kestra_LevelSelection::ShowCurrentLevel() {
    const bool has = currentIndex_ >= 0 && currentIndex_ < static_cast<int>(LevelButtons_.size());
    Button* button = has ? LevelButtons_[currentIndex_].Get() : nullptr;
    if (button) button->gameObject()->SetActive(true);
    if (GameObject* lock = lockStatus.Get()) lock->SetActive(!button || !button->interactable);
    // A level without a button of its own (a panel shorter than the mode) shows its number.
    const std::string shown = button ? button->gameObject()->name : std::to_string(currentIndex_ + 1);
    if (Text* caption = levelName.Get()) caption->SetText("LEVEL " + shown);
}

void Kestra_LevelSelection::HideCurrentLevel() {
    if (currentIndex_ >= 0 && currentIndex_ < static_cast<int>(LevelButtons_.size()))
        if (Button* b = LevelButtons_[currentIndex_].Get()) b->gameObject()->SetActive(false);
}

// Hiding has to come before the index changes, since HideCurrentLevel works on the current index.
// After the last level it wraps: with 5 levels, index 4 goes to 0.
void Kestra_LevelSelection::Next() {
    HideCurrentLevel();
    currentIndex_ = currentIndex_ < PlayableLevels - 1 ? currentIndex_ + 1 : 0;
    ShowCurrentLevel();
}

void Kestra_LevelSelection::Previous() {
    HideCurrentLevel();
    // From the first level it wraps to the last, so 0 becomes 4 with 5 levels. With no levels the
    // lower bound keeps the index at 0 instead of -1.
    currentIndex_ = currentIndex_ > 0 ? currentIndex_ - 1 : std::max(PlayableLevels - 1, 0);
    ShowCurrentLevel();
}

// Takes a level number that counts from 1. The character is the stored choice, or 0 when none has
// been stored.
void Kestra_LevelSelection::PlayLevel(int level) {
    // The tile's choice travels with the load to the level controller, which sets it up.
    const std::string& mode = GameManager::Instance().CurrentMode;
    LoadNextScene(LoadWait::RealTime, "mode " + mode + ", level " + std::to_string(level),
                  LevelRequest{mode, level, Prefs::GetInt(kPlayerKey, 0)});
}

void Kestra_LevelSelection::ShowRewardedVideo() {
    AdvertisingService& ads = Engine::Get().Service<AdvertisingService>();
    if (!ads.IsRewardedVideoAvailable()) {
        ShowMessage(kAdNotAvailable);
        return;
    }
    Ref<Kestra_LevelSelection> self(this);
    // Copied by value because the callback may run after the screen is gone, when the member can
    // no longer be read.
    const int level = levelToUnlock_;
    ads.ShowRewardedVideo([self, level](bool completed, const std::string&) {
        if (Kestra_LevelSelection* me = self.Get())
            me->RewardedVideoClosed(completed);
        else
            Log::Info("Level Selection Call Back Give Rewards  " + std::to_string(level));
    });
}

// A video that was not watched to the end changes nothing, so the offer stays and can be pressed
// again.
void Kestra_LevelSelection::RewardedVideoClosed(bool completed) {
    Log::Info("Level Selection Call Back Give Rewards  " + std::to_string(levelToUnlock_));
    if (!completed) return;
    // The open count is raised before the rebuild because LockPass reads it to decide which tiles
    // to unlock and where the next offer goes.
    if (Kestra_ModeManager* manager = Kestra_ModeManager::Instance())
        manager->UpdateUnlockLevels(GameManager::Instance().CurrentMode, levelToUnlock_);
    // The old offer sits inside a tile and has a button of its own. It must be gone before
    // BuildButtons searches the tiles, or it would be picked up there as a button without a level
    // number.
    DestroyImmediate(watchAdInstance_.Get());
    BuildButtons();
    LockPass();
}

void Kestra_LevelSelection::ShowMessage(const std::string& text) {
    ShowInMessageBox(message.Get(), Describe(), text);
}

}  // namespace kestra
