// The character selection panel: the characters stand as models in the scene, each with a camera
// viewpoint, and are browsed one at a time while the camera glides to the one shown. A character
// is free, bought with coins or gems, or earned by open levels of a mode; the buy button obtains
// it once its conditions are met. Confirming stores the character's index under the preference
// "Player"; confirming a locked one says what it takes instead. Unlocked characters are kept in
// the player roster. While the panel is open, each model is centred on its turntable and its
// viewpoint is placed to frame it whole in the window's shape, clear of the arrows, the title
// and the buttons; the panel opens on the shown character at once.
#pragma once

#include <string>
#include <vector>

#include "kit/screens/PlayerAttributes.h"
#include "kit/session/SharedList.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/time/Routine.h"

namespace kestra {

class Kestra_PlayerSelection : public Component {
  public:
    static constexpr const char* kPlayerKey = "Player";
    static constexpr float kArriveDistance = 0.06f;
    static constexpr float kGlideRate = 0.9f;

    Ref<GameObject> BuyPanel;  // the whole selection panel
    Ref<GameObject> Camera;
    std::vector<Ref<Transform>> GunsPositions;
    Ref<Transform> DefaultPositions;
    Selection_Elements Selection_UI;
    bool ShowUnlockConditions = true;
    std::vector<PlayerAttributes> Players;
    int current = 0;      // kept while the component lives: the panel reopens on the last one seen
    Event<> PanelClosed;  // run when the panel closes (a choice made or the panel left)

    // Of the view's width and height, the share the framed model may take.
    static constexpr float kFrameWidth = 0.5f;
    static constexpr float kFrameHeight = 0.34f;

    void PlayerSelection();
    void Update() override;
    void Previous();
    void Next();
    void Buy();
    void PlayLevel();
    // Leaves the panel without changing the choice: hides it and glides the camera back.
    void ClosePanel();

    void SetPlayers();
    void GetPlayerInfo();
    void PurchaseItem(int CurrencyAmount, RequiredType type);

    // Centres each model on its turntable (once) and places its viewpoint to frame it.
    void FrameModels();

  private:
    bool InRoster(int player) const;
    std::string LockedReason(const PlayerAttributes& p) const;
    bool LevelConditionMet(const PlayerAttributes& p, const Unlock_Conditions& c) const;
    bool ModeLocked(const PlayerAttributes& p) const;
    // The camera glides to the shown character's viewpoint, or back to its resting one.
    Routine LerpCamera();
    Routine LerpCameraDefault();
    Routine Glide(Ref<Transform> target);
    std::string Describe() const;

    SharedList<int> unlockedPlayers;
    std::vector<bool> centred_;  // per character: its model was moved onto its turntable
    bool frameViewpoints_ = false;
};

}  // namespace kestra
