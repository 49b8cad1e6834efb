// The main menu: normal time and sound, the session up, the coin total, a top banner and an
// interstitial, the sound choice kept under the preference "Sound" (1 on, anything else off),
// and the menu's actions for its buttons and toggle. On Android the back key shows the exit
// dialogue.
#pragma once

#include "kit/session/Kestra_Base.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace kestra {

class Text;
class Toggle;

class Kestra_MainMenu : public Component {
  public:
    static constexpr const char* kSoundKey = "Sound";

    Scenes NextScene = Scenes::ModeSelection;
    Ref<GameObject> HelpScreen;
    Ref<GameObject> ExitDialogue;
    Ref<Toggle> MusicToggle;
    Ref<Text> totalCoins;
    Ref<Text> totalGems;

    void Start() override;
    void Update() override;

    void PlayBtn();
    void SetMusicVolume(bool val);
    void ShowRateUs();
    void MoreFunBtn();
    // The menu's privacy button: the same page the splash screen's consent panel opens.
    void PrivacyPolicy();
    void Exit();
    // Erases all progress: a new save file, the managers back to their defaults, the first
    // character chosen and the level results gone. The scene's reset button asks first; its
    // confirmation calls this and refreshes the labels.
    void ResetSaveData();
    void LoadCurrencyUI();
    // The gem total beside the coins (shown at the start and after a reset).
    void LoadGemsUI();

  private:
    void InitializeUI();
    // Shows the totals again after a payment or a spend made while the menu is up (a daily
    // reward claimed from the menu's panel).
    void RefreshTotalsOnChange();
    int shownChanges_ = -1;
    void ShowAds();
    void SetVolume();
};

}  // namespace kestra
