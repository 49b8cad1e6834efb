/*
 * Turns the mode manager's list into pressable entries and starts the level selection with the
 * mode that was pressed. Start takes the list and has the manager check its conditions; BuildUI
 * then makes or finds one entry per mode and wires its button, and RefreshLocks paints the locked
 * flags on the entries. modeItems_ and itemMode_ run in parallel and are filled together, so an
 * entry's position leads back to its mode. What a build creates or attaches is recorded in
 * created_ and handlers_, which the next build undoes first.
 */
#include "kit/screens/Kestra_ModeSelection.h"

#include "kit/economy/Kestra_ModeManager.h"
#include "kit/session/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Objects.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"
#include "platform/input/Input.h"
#include "platform/io/PreferenceStore.h"
#include "platform/services/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiQuery.h"

namespace kestra {

namespace {

// Looks at immediate children only, so a match deeper in the entry isn't found; the first of
// several equal names wins.
GameObject* DirectChild(GameObject* o, const std::string& name) {
    for (Transform* c : o->transform().children())
        if (c->gameObject()->name == name) return c->gameObject();
    return nullptr;
}

}  // namespace

std::string Kestra_ModeSelection::Describe() const {
    return "Kestra_ModeSelection on '" + gameObject()->name + "'";
}

void Kestra_ModeSelection::Start() {
    ResetForStart();
    Kestra_ModeManager* manager = Kestra_ModeManager::Instance();
    // Leaving here keeps modesData unset, which BuildUI and RefreshLocks both test, so a later
    // ReloadUI does nothing.
    if (!manager || !manager->modesData || manager->modesData->empty()) {
        Log::Error("Modes Data not defined");
        return;
    }
    modesData = manager->modesData;
    // Runs before RefreshLocks reads the locked flags.
    manager->CheckConditions();
    BuildUI();
    RefreshLocks();
}

void Kestra_ModeSelection::ClearPreviousBuild() {
    // Handlers come off before anything is destroyed. The children of SinglePanel outlive a
    // rebuild, and without this each rebuild would add another PlayMode call to the same button.
    for (const Handler& h : handlers_)
        if (Button* b = h.button.Get()) b->onClick.RemoveListener(h.id);
    handlers_.clear();
    for (const Ref<GameObject>& o : created_) DestroyImmediate(o.Get());
    created_.clear();
    modeItems_.clear();
    itemMode_.clear();
}

GameObject* Kestra_ModeSelection::EntryFor(size_t mode) {
    // Only this combination makes entries from the template; any other setup takes the SinglePanel
    // child at the mode's own index, so the children must stand in the order of the modes.
    if (selectedType == ShowType::list && dynamicList) {
        GameObject* list = ModesList.Get();
        if (!ModeItemTemplate || !list) {
            Log::Error(Describe() + ": no ModeItemTemplate or ModesList to make the entry of mode " +
                       (*modesData)[mode].ModeName);
            return nullptr;
        }
        GameObject* entry = Instantiate(ModeItemTemplate, &list->transform());
        if (entry) created_.emplace_back(entry);
        return entry;
    }
    GameObject* panel = SinglePanel.Get();
    // Both outcomes give a temporary vector, which the reference keeps alive to the end of the
    // function; a missing panel counts as having no children.
    const auto& children = panel ? panel->transform().children() : std::vector<Transform*>{};
    if (mode >= children.size()) {
        Log::Error(Describe() + ": SinglePanel '" + (panel ? panel->name : std::string("none")) + "' has " +
                   std::to_string(children.size()) + " entries, none for mode " +
                   (*modesData)[mode].ModeName);
        return nullptr;
    }
    return children[mode]->gameObject();
}

void Kestra_ModeSelection::BuildUI() {
    if (!modesData) return;
    const bool list = selectedType == ShowType::list;
    if (GameObject* p = ListPanel.Get()) p->SetActive(list);
    if (GameObject* p = SinglePanel.Get()) p->SetActive(!list);
    ClearPreviousBuild();
    for (size_t i = 0; i < modesData->size(); ++i) {
        GameObject* entry = EntryFor(i);
        // A mode without an entry is skipped, not fatal. With three modes and no entry for the
        // second, itemMode_ becomes {0, 2}, so modeItems_[1] belongs to mode 2.
        if (!entry) continue;
        Button* button = entry->GetComponent<Button>();
        GameObject* lock = DirectChild(entry, kLockStatus);
        if (!button) Log::Error(Describe() + ": entry '" + entry->Path() + "' has no button");
        if (!lock) Log::Error(Describe() + ": entry '" + entry->Path() + "' has no \"lock status\" child");
        ModeItem item(entry->GetComponentInChildren<Text>(true), button, lock);
        if (GameObject* watch = DirectChild(entry, kWatchAd)) item.watchAdBtn = watch;
        modeItems_.push_back(item);
        itemMode_.push_back(i);
        entry->SetActive(true);
    }
    // The handlers hold a reference they look up at each press, and the mode's name instead of its
    // index, so a press does nothing once the screen is gone.
    Ref<Kestra_ModeSelection> self(this);
    for (size_t k = 0; k < modeItems_.size(); ++k) {
        const std::string modeName = (*modesData)[itemMode_[k]].ModeName;
        Button* button = modeItems_[k].ModeButton.Get();
        if (button) {
            handlers_.push_back({button, button->onClick.AddListener([self, modeName] {
                                     if (Kestra_ModeSelection* me = self.Get()) me->PlayMode(modeName);
                                 })});
            handlers_.push_back({button, button->onClick.AddListener([self] {
                                     if (Kestra_ModeSelection* me = self.Get())
                                         if (AudioSource* click = me->ButtonClick.Get()) click->Play();
                                 })});
        }
        if (Text* label = modeItems_[k].modeNameText.Get()) {
            if (showName)
                label->SetText(modeName);
            else
                label->gameObject()->SetActive(false);
        }
        if (button) button->gameObject()->name = modeName;
    }
}

void Kestra_ModeSelection::RefreshLocks() {
    if (!modesData) return;
    for (size_t k = 0; k < modeItems_.size(); ++k) {
        // The list may have become shorter since the entries were built; an entry whose mode is no
        // longer there keeps its last look.
        if (itemMode_[k] >= modesData->size()) continue;
        const bool locked = (*modesData)[itemMode_[k]].locked;
        const ModeItem& item = modeItems_[k];
        if (Button* b = item.ModeButton.Get()) b->SetInteractable(!locked);
        if (GameObject* lock = item.lockStatus.Get()) lock->SetActive(locked);
        if (GameObject* watch = item.watchAdBtn.Get()) watch->SetActive(locked);
    }
}

// The request also carries the character index stored by the character panel, or 0 when none has
// been stored.
void Kestra_ModeSelection::PlayMode(const std::string& modeName) {
    // The mode travels to the level selection; the level stays as the session has it.
    LoadNextScene(LoadWait::GameTime, "mode " + modeName,
                  LevelRequest{modeName, GameManager::Instance().CurrentLevel, Prefs::GetInt("Player", 0)});
}

void Kestra_ModeSelection::ReloadUI() {
    // Must come before RefreshLocks, since BuildUI leaves the lock icons and the buttons'
    // pressable state unset.
    BuildUI();
    RefreshLocks();
}

void Kestra_ModeSelection::UnlockMode(const std::string& modeName) {
    if (Kestra_ModeManager* manager = Kestra_ModeManager::Instance()) manager->UnlockMode(modeName);
}

}  // namespace kestra
