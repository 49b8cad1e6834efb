// The panels and labels of the gameplay interface, as the level controller uses them.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace kestra {

class Image;
class Text;

struct Game_Dialogues {
    Ref<GameObject> LevelComplete;
    Ref<GameObject> NextButton;  // hidden after the mode's last level
    Ref<GameObject> FinalComplete;
    Ref<GameObject> LevelFailed;
    Ref<GameObject> ReasonObject;  // the failure panel's reason area
    Ref<Image> GameOverLogo;
    Ref<Text> GameOverText;
    Ref<GameObject> GameExit;
    Ref<GameObject> PauseMenu;
    Ref<GameObject> HelpScreen;
    Ref<GameObject> LoadingScreen;
    Ref<Image> FillBar;  // fill amount 0..1
    Ref<GameObject> ObjectivePanel;
    Ref<GameObject> Timer;
    Ref<Text> Timer_txt;
    Ref<Text> InstructionText;
};

}  // namespace kestra
