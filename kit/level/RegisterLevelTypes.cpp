/*
 * Tells the registry about the level controller and the four records it is configured with,
 * pairing a text name with a member pointer for each listed field and method. One call does all
 * the work: it adds the level content checks, then fetches the shared registry and chains the
 * entries onto it. The records come before the controller, which has fields for the dialogues, the
 * sounds and the level-complete panel. No state is kept here; the results live in the registry and
 * in the list of checks.
 */
#include "kit/RegisterKitTypes.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/level/LevelContentChecks.h"
#include "platform/core/Registry.h"
#include "platform/motion/PathFollower.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kestra {

// Adding a member to one of these types does not make it known to the registry; it needs its own
// entry here. The member pointers are checked at compile time, but the quoted names are plain
// text, so a misspelt one still compiles.
void RegisterLevelTypes() {
    AddLevelContentChecks();
    auto& reg = Registry::Get();
    // The quoted names match the member spelling exactly, including forms such as Timer_txt.
    // Renaming a member in code therefore leaves the registered name as it was until the string is
    // changed too.
    reg.Record<Game_Dialogues>("Game_Dialogues")
        .Field("LevelComplete", &Game_Dialogues::LevelComplete)
        .Field("NextButton", &Game_Dialogues::NextButton)
        .Field("FinalComplete", &Game_Dialogues::FinalComplete)
        .Field("LevelFailed", &Game_Dialogues::LevelFailed)
        .Field("ReasonObject", &Game_Dialogues::ReasonObject)
        .Field("GameOverLogo", &Game_Dialogues::GameOverLogo)
        .Field("GameOverText", &Game_Dialogues::GameOverText)
        .Field("GameExit", &Game_Dialogues::GameExit)
        .Field("PauseMenu", &Game_Dialogues::PauseMenu)
        .Field("HelpScreen", &Game_Dialogues::HelpScreen)
        .Field("LoadingScreen", &Game_Dialogues::LoadingScreen)
        .Field("FillBar", &Game_Dialogues::FillBar)
        .Field("ObjectivePanel", &Game_Dialogues::ObjectivePanel)
        .Field("Timer", &Game_Dialogues::Timer)
        .Field("Timer_txt", &Game_Dialogues::Timer_txt)
        .Field("InstructionText", &Game_Dialogues::InstructionText);
    reg.Record<SFX_Objects>("SFX_Objects")
        .Field("BGMusicLoops", &SFX_Objects::BGMusicLoops)
        .Field("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX)
        .Field("LevelFailedSFX", &SFX_Objects::LevelFailedSFX)
        .Field("CountDown", &SFX_Objects::CountDown);
    reg.Record<GameOver>("GameOver").Field("Icon", &GameOver::Icon).Field("Reason", &GameOver::Reason);
    reg.Record<LevelCompleteUI>("LevelCompleteUI")
        .Field("coinsEarned", &LevelCompleteUI::coinsEarned)
        .Field("gemsEarned", &LevelCompleteUI::gemsEarned)
        .Field("timeSpent", &LevelCompleteUI::timeSpent)
        .Field("adRewardType", &LevelCompleteUI::adRewardType)
        .Field("doubleRewardButton", &LevelCompleteUI::doubleRewardButton);

    using C = Kestra_GameController;
    // Fields are configured values and methods are actions that can be found by name. The names
    // keep the spelling of the class, for example TuturialLevel and GameLooseDelay, and _2XReward
    // keeps its leading underscore.
    reg.Component<C>("Kestra_GameController")
        .Field("TuturialLevel", &C::TuturialLevel)
        .Field("TuturialEnv", &C::TuturialEnv)
        .Field("TuturialUI", &C::TuturialUI)
        .Field("GunHolder", &C::GunHolder)
        .Field("Walker", &C::Walker)
        .Field("PreviousScene", &C::PreviousScene)
        .Field("NextScene", &C::NextScene)
        .Field("Game_Elements", &C::Game_Elements)
        .Field("SFX_Elements", &C::SFX_Elements)
        .Field("ShowLevelObjective", &C::ShowLevelObjective)
        .Field("gameModes", &C::gameModes)
        .Field("ReasonBased", &C::ReasonBased)
        .Field("States", &C::States)
        .Field("GameWinDelay", &C::GameWinDelay)
        .Field("GameLooseDelay", &C::GameLooseDelay)
        .Field("levelCompleteUI", &C::levelCompleteUI)
        .Field("PlayerMain", &C::PlayerMain)
        .Field("debugMode", &C::debugMode)
        .Method("OnLevelCheck", &C::OnLevelCheck)
        .Method("ShowAlertObject", &C::ShowAlertObject)
        .Method("TutorialCompleted", &C::TutorialCompleted)
        .Method("ShowInstruction", &C::ShowInstruction)
        .Method("GameTimer", &C::GameTimer)
        .Method("PauseGame", &C::PauseGame)
        .Method("ResumeGame", &C::ResumeGame)
        .Method("_2XReward", &C::_2XReward)
        .Method("UpdateLevelCompleteUI", &C::UpdateLevelCompleteUI)
        .Method("RetryLevel", &C::RetryLevel)
        .Method("NextLevel", &C::NextLevel)
        .Method("MainMenu", &C::MainMenu)
        .Method("ModeSelection", &C::ModeSelection)
        .Method("Revive", &C::Revive);
}

}  // namespace kestra
