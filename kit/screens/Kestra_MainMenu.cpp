#include "kit/screens/Kestra_MainMenu.h"

#include <memory>
#include <string>

#include "kit/ads/Kestra_AdsManager.h"
#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/screens/Kestra_PlayerSelection.h"
#include "kit/screens/LevelResults.h"
#include "kit/session/GameManager.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "kit/session/SaveData.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Objects.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"
#include "platform/input/Input.h"
#include "platform/io/PreferenceStore.h"
#include "platform/services/Application.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiQuery.h"

namespace kestra {

void Kestra_MainMenu::Start() {
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    InitializeUI();
    ShowAds();
    if (Toggle* toggle = MusicToggle.Get()) {
        const bool on = Prefs::GetInt(kSoundKey, 1) == 1;
        // A toggle already in that state runs no change action: apply the setting here then.
        if (toggle->isOn == on) SetVolume();
        toggle->SetIsOn(on);
    } else {
        SetVolume();
    }
    Kestra_AdsManager::ShowBanner(BannerPosition::Top);
}

void Kestra_MainMenu::Update() {
    RefreshTotalsOnChange();
    if (!Application::IsAndroid()) {
        // On the desktop Escape is pressed, not held: it closes the top panel, and with none
        // open asks whether to quit.
        if (Input::GetKeyDown(KeyCode::Escape) && !ui::CloseTopPanel())
            if (GameObject* dialogue = ExitDialogue.Get()) dialogue->SetActive(true);
        return;
    }
    if (!Input::GetKey(KeyCode::Escape)) return;
    if (GameObject* dialogue = ExitDialogue.Get()) dialogue->SetActive(true);
}

void Kestra_MainMenu::InitializeUI() {
    if (GameObject* help = HelpScreen.Get()) help->SetActive(false);
    if (GameObject* dialogue = ExitDialogue.Get()) dialogue->SetActive(false);
    LoadCurrencyUI();
    LoadGemsUI();
}

void Kestra_MainMenu::ShowAds() {
    Kestra_AdsManager::ShowBanner(BannerPosition::Top);
    Kestra_AdsManager::ShowInterstitial(Engine::Get().scenes().activeSceneName());
}

void Kestra_MainMenu::RefreshTotalsOnChange() {
    Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance();
    if (!inventory || inventory->changeCount() == shownChanges_) return;
    const bool first = shownChanges_ < 0;
    shownChanges_ = inventory->changeCount();
    if (first) return;  // Start has just written them
    LoadCurrencyUI();
    LoadGemsUI();
}

void Kestra_MainMenu::LoadCurrencyUI() {
    Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance();
    if (Text* coins = totalCoins.Get(); coins && inventory)
        coins->SetText(std::to_string(inventory->Coins()));
}

void Kestra_MainMenu::LoadGemsUI() {
    Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance();
    if (Text* gems = totalGems.Get(); gems && inventory) gems->SetText(std::to_string(inventory->Gems()));
}

void Kestra_MainMenu::PlayBtn() {
    Engine::Get().scenes().LoadScene(ToString(NextScene));
}

void Kestra_MainMenu::SetMusicVolume(bool val) {
    Prefs::SetInt(kSoundKey, val ? 1 : 0);
    SetVolume();
}

void Kestra_MainMenu::SetVolume() {
    const float volume = Prefs::GetInt(kSoundKey, 1) == 1 ? 1.0f : 0.0f;
    for (AudioSource* source : FindObjectsOfType<AudioSource>(true)) source->SetVolume(volume);
}

void Kestra_MainMenu::ShowRateUs() {
    Application::OpenURL(Engine::Get().content().Setting("rateUrlBase") + Application::identifier());
}

void Kestra_MainMenu::MoreFunBtn() {
    Application::OpenURL(Engine::Get().content().Setting("moreGamesUrl"));
}

void Kestra_MainMenu::PrivacyPolicy() {
    Application::OpenURL(Engine::Get().content().Setting("privacyPolicyUrl"));
}

void Kestra_MainMenu::Exit() {
    Application::Quit();
}

void Kestra_MainMenu::ResetSaveData() {
    // The record and the file are new, and the persistent managers go back to their configured
    // defaults too, so that the menu and the next save show a fresh game.
    GameManager::Instance().ResetProgress();
    // The chosen character is part of the progress: a reset game starts with the first one,
    // as a new game does, and with no level results on its level tiles.
    Prefs::SetInt(Kestra_PlayerSelection::kPlayerKey, 0);
    LevelResults::Clear();
    Log::Info("Progress reset");
}

}  // namespace kestra
