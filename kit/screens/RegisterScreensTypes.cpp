/*
 * Tells the registry which screen components and records exist and which of their members can be
 * reached by name. Each chain starts with the type's entry, and the Field, Amount and Method calls
 * after it pair a string with a member pointer of that type. String and pointer are independent:
 * renaming a C++ member does not rename its string, so anything that refers to the member by name
 * relies on the string staying as it is. A record is entered ahead of the types that hold it.
 */
#include "kit/RegisterKitTypes.h"
#include "kit/screens/Kestra_LevelSelection.h"
#include "kit/screens/Kestra_MainMenu.h"
#include "kit/screens/Kestra_ModeSelection.h"
#include "kit/screens/Kestra_PlayerSelection.h"
#include "kit/screens/Kestra_SplashScreen.h"
#include "kit/screens/TextBacking.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

namespace kestra {

void RegisterScreensTypes() {
    // Bound by reference, so that the entries land in the shared registry and not in a copy of it.
    auto& reg = Registry::Get();
    // Only the label needs an entry. The Image is not configured here, because Update looks it up
    // on the component's own object every time.
    reg.Component<TextBacking>("TextBacking").Field("label", &TextBacking::label);
    // The two routines, StartGame and WaitForPrivacy, have no entry; the named ways in are the
    // calls for the consent panel, PrivacyPolicy and LoadLevel. A field that nothing sets keeps
    // its initialiser from the class, for example 3 for WaitTime and MainMenu for NextScene.
    reg.Component<Kestra_SplashScreen>("Kestra_SplashScreen")
        .Field("NextScene", &Kestra_SplashScreen::NextScene)
        .Field("WaitTime", &Kestra_SplashScreen::WaitTime)
        .Field("privacyPanel", &Kestra_SplashScreen::privacyPanel)
        .Method("PrivacyPolicy", &Kestra_SplashScreen::PrivacyPolicy)
        .Method("LoadLevel", &Kestra_SplashScreen::LoadLevel);

    // A new button handler or widget reference of the main menu needs its own line in this chain
    // before it can be reached by name; declaring it in the class is not enough.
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

    // The scenes, the loading screen and its bar, the layout choice with its two panels, showName,
    // dynamicList, ButtonClick and BackBtn are what SelectionScreen declares for both selection
    // screens. They are listed again under each concrete screen, so a field added to the shared
    // base has to be entered in both chains.
    reg.Component<Kestra_ModeSelection>("Kestra_ModeSelection")
        .Field("PreviousScene", &Kestra_ModeSelection::PreviousScene)
        .Field("NextScene", &Kestra_ModeSelection::NextScene)
        .Field("LoadingScreen", &Kestra_ModeSelection::LoadingScreen)
        .Field("FillBar", &Kestra_ModeSelection::FillBar)
        .Field("selectedType", &Kestra_ModeSelection::selectedType)
        .Field("SinglePanel", &Kestra_ModeSelection::SinglePanel)
        .Field("ListPanel", &Kestra_ModeSelection::ListPanel)
        .Field("showName", &Kestra_ModeSelection::showName)
        .Field("ModesList", &Kestra_ModeSelection::ModesList)
        .Field("ModeItemTemplate", &Kestra_ModeSelection::ModeItemTemplate)
        .Field("dynamicList", &Kestra_ModeSelection::dynamicList)
        .Field("ButtonClick", &Kestra_ModeSelection::ButtonClick)
        .Method("PlayMode", &Kestra_ModeSelection::PlayMode)
        .Method("BackBtn", &Kestra_ModeSelection::BackBtn)
        .Method("ReloadUI", &Kestra_ModeSelection::ReloadUI)
        .Method("UnlockMode", &Kestra_ModeSelection::UnlockMode);

    // A plain record and not a component: it has no object of its own and exists as a value inside
    // the level selection screen. Its pivot and anchor are presets, the kind that SetPivot and
    // SetAnchor translate into numbers.
    reg.Record<WatchAdSettings>("WatchAdSettings")
        .Field("watchAdButton", &WatchAdSettings::watchAdButton)
        .Field("showWatchAd", &WatchAdSettings::showWatchAd)
        .Field("watchAdPivot", &WatchAdSettings::watchAdPivot)
        .Field("watchAdAnchor", &WatchAdSettings::watchAdAnchor);
    // Repeats the shared SelectionScreen members and adds what belongs to levels. The
    // watchAdSettings field holds the record entered just above, so the whole offer is configured
    // as one nested value.
    reg.Component<Kestra_LevelSelection>("Kestra_LevelSelection")
        .Field("PreviousScene", &Kestra_LevelSelection::PreviousScene)
        .Field("NextScene", &Kestra_LevelSelection::NextScene)
        .Field("LoadingScreen", &Kestra_LevelSelection::LoadingScreen)
        .Field("FillBar", &Kestra_LevelSelection::FillBar)
        .Field("message", &Kestra_LevelSelection::message)
        .Field("selectedType", &Kestra_LevelSelection::selectedType)
        .Field("SinglePanel", &Kestra_LevelSelection::SinglePanel)
        .Field("ListPanel", &Kestra_LevelSelection::ListPanel)
        .Field("showName", &Kestra_LevelSelection::showName)
        .Field("watchAdSettings", &Kestra_LevelSelection::watchAdSettings)
        .Field("LevelsPanel", &Kestra_LevelSelection::LevelsPanel)
        .Field("levelName", &Kestra_LevelSelection::levelName)
        .Field("lockStatus", &Kestra_LevelSelection::lockStatus)
        .Field("LevelsList", &Kestra_LevelSelection::LevelsList)
        .Field("LevelItem", &Kestra_LevelSelection::LevelItem)
        .Field("dynamicList", &Kestra_LevelSelection::dynamicList)
        .Field("ButtonClick", &Kestra_LevelSelection::ButtonClick)
        .Method("PlayLevel", &Kestra_LevelSelection::PlayLevel)
        .Method("Next", &Kestra_LevelSelection::Next)
        .Method("Previous", &Kestra_LevelSelection::Previous)
        .Method("BackBtn", &Kestra_LevelSelection::BackBtn)
        .Method("ShowRewardedVideo", &Kestra_LevelSelection::ShowRewardedVideo);

    // The info member is left out on purpose, as it is display text worked out when the panel
    // opens. What amount means depends on requiredType: with Level, an amount of 3 asks for more
    // than 3 open levels, so the fourth open level meets it.
    reg.Record<Unlock_Conditions>("Unlock_Conditions")
        .Field("requiredType", &Unlock_Conditions::requiredType)
        .Amount("amount", &Unlock_Conditions::amount);
    // Covers every member of the struct. The conditions field is a list of the record above, and
    // an empty list makes the character free, so leaving it unset is itself a meaningful choice.
    // The modeType matters only to conditions of type Level.
    reg.Record<PlayerAttributes>("PlayerAttributes")
        .Field("Name", &PlayerAttributes::Name)
        .Field("description", &PlayerAttributes::description)
        .Field("PlayerObject", &PlayerAttributes::PlayerObject)
        .Field("Locked", &PlayerAttributes::Locked)
        .Field("modeType", &PlayerAttributes::modeType)
        .Field("conditions", &PlayerAttributes::conditions);
    // These are references to widgets in the scene and hold no state of the selection. BuyPanel is
    // also the name of a field of Kestra_PlayerSelection; the two do not clash, because each
    // string belongs to the type at the head of its chain.
    reg.Record<Selection_Elements>("Selection_Elements")
        .Field("NameText", &Selection_Elements::NameText)
        .Field("DescriptionText", &Selection_Elements::DescriptionText)
        .Field("InfoText", &Selection_Elements::InfoText)
        .Field("BuyPanel", &Selection_Elements::BuyPanel)
        .Field("BuyMessage", &Selection_Elements::BuyMessage)
        .Field("BuyButton", &Selection_Elements::BuyButton)
        .Field("NextBtn", &Selection_Elements::NextBtn)
        .Field("PrevBtn", &Selection_Elements::PrevBtn);
    // current is state (the last character seen), not configuration.
    reg.Component<Kestra_PlayerSelection>("Kestra_PlayerSelection")
        .Field("BuyPanel", &Kestra_PlayerSelection::BuyPanel)
        .Field("Camera", &Kestra_PlayerSelection::Camera)
        .Field("GunsPositions", &Kestra_PlayerSelection::GunsPositions)
        .Field("DefaultPositions", &Kestra_PlayerSelection::DefaultPositions)
        .Field("PanelClosed", &Kestra_PlayerSelection::PanelClosed)
        .Field("Selection_UI", &Kestra_PlayerSelection::Selection_UI)
        .Field("ShowUnlockConditions", &Kestra_PlayerSelection::ShowUnlockConditions)
        .Field("Players", &Kestra_PlayerSelection::Players)
        .Method("PlayerSelection", &Kestra_PlayerSelection::PlayerSelection)
        .Method("Previous", &Kestra_PlayerSelection::Previous)
        .Method("Next", &Kestra_PlayerSelection::Next)
        .Method("Buy", &Kestra_PlayerSelection::Buy)
        .Method("PlayLevel", &Kestra_PlayerSelection::PlayLevel)
        .Method("ClosePanel", &Kestra_PlayerSelection::ClosePanel);
}

}  // namespace kestra
