#include "kit/RegisterKitTypes.h"
#include "kit/screens/Kestra_MainMenu.h"
#include "kit/screens/Kestra_SplashScreen.h"
#include "platform/core/Registry.h"

namespace kestra {

void RegisterScreensTypes() {
    auto& reg = Registry::Get();
    reg.Component<Kestra_SplashScreen>("Kestra_SplashScreen")
        .Field("NextScene", &Kestra_SplashScreen::NextScene)
        .Field("WaitTime", &Kestra_SplashScreen::WaitTime)
        .Field("privacyPanel", &Kestra_SplashScreen::privacyPanel)
        .Method("PrivacyPolicy", &Kestra_SplashScreen::PrivacyPolicy)
        .Method("LoadLevel", &Kestra_SplashScreen::LoadLevel);

    reg.Component<Kestra_MainMenu>("Kestra_MainMenu")
        .Field("NextScene", &Kestra_MainMenu::NextScene)
        .Field("HelpScreen", &Kestra_MainMenu::HelpScreen)
        .Field("ExitDialogue", &Kestra_MainMenu::ExitDialogue)
        .Field("MusicToggle", &Kestra_MainMenu::MusicToggle)
        .Field("totalCoins", &Kestra_MainMenu::totalCoins)
        .Field("totalGems", &Kestra_MainMenu::totalGems)
        .Method("PlayBtn", &Kestra_MainMenu::PlayBtn)
        .Method("SetMusicVolume", &Kestra_MainMenu::SetMusicVolume)
        .Method("ShowRateUs", &Kestra_MainMenu::ShowRateUs)
        .Method("MoreFunBtn", &Kestra_MainMenu::MoreFunBtn)
        .Method("PrivacyPolicy", &Kestra_MainMenu::PrivacyPolicy)
        .Method("Exit", &Kestra_MainMenu::Exit)
        .Method("ResetSaveData", &Kestra_MainMenu::ResetSaveData)
        .Method("LoadCurrencyUI", &Kestra_MainMenu::LoadCurrencyUI)
        .Method("LoadGemsUI", &Kestra_MainMenu::LoadGemsUI);
}

}  // namespace kestra
