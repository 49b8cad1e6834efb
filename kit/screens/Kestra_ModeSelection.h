// The mode selection screen: one entry per game mode, in the mode manager's saved order, each
// with its name, a lock icon and an optional watch-ad button shown while the mode is locked.
// An open mode's entry loads NextScene behind the loading screen, carrying the mode there in a
// level request. Entries are made from a template into ModesList, or are the children of SinglePanel.
//
// A rebuild (ReloadUI) first removes what the previous build made: the entries it created and
// the press handlers it added, so that one press always chooses a mode once.
#pragma once

#include <string>
#include <vector>

#include "kit/screens/ModeItem.h"
#include "kit/screens/SelectionScreen.h"
#include "kit/session/Kestra_Base.h"
#include "kit/session/Modes_Data.h"
#include "kit/session/SharedList.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace kestra {

class AudioSource;
class Image;

class Kestra_ModeSelection : public SelectionScreen {
  public:
    static constexpr const char* kLockStatus = "lock status";
    static constexpr const char* kWatchAd = "watch Ad";

    Ref<GameObject> ModesList;
    TemplateRef ModeItemTemplate;  // one list entry

    Kestra_ModeSelection() : SelectionScreen(Scenes::MainMenu, Scenes::LevelSelection) {}

    void Start() override;

    void PlayMode(const std::string& modeName);
    void ReloadUI();
    // Opens the mode through the mode manager; the screen shows it at the next refresh.
    void UnlockMode(const std::string& modeName);

    const std::vector<ModeItem>& modeItems() const { return modeItems_; }

  private:
    void BuildUI();
    void RefreshLocks();
    void ClearPreviousBuild();
    GameObject* EntryFor(size_t mode);
    std::string Describe() const;

    std::vector<ModeItem> modeItems_;
    std::vector<size_t> itemMode_;  // the mode of each entry (entries may be missing)
    SharedList<Modes_Data> modesData;
    std::vector<Ref<GameObject>> created_;
    struct Handler {
        Ref<Button> button;
        int id;
    };
    std::vector<Handler> handlers_;
};

}  // namespace kestra
