// A gameplay scene built in code around one level controller: one mode ("Default") whose levels
// the test describes, the interface panels and labels the controller fills, the "SFXController"
// object and the countdown object. The session is up and "Tutorial" is set, so the controller's
// first frame runs the level run with the session's CurrentLevel.
#pragma once

#include <string>
#include <vector>

#include "kit/level/Kestra_GameController.h"
#include "platform/core/Transform.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/SessionFixture.h"

namespace kestra::test {

struct LevelShape {
    int objectives = 1;
    bool timed = false;
    int minutes = 0;
    int seconds = 30;
    bool giveReward = false;
    std::vector<Reward_Data> tiers;
};

inline Reward_Data Tier(int min, int max, Items item, int amount) {
    Reward_Data r;
    r.MinTime = min;
    r.MaxTime = max;
    r.RewardInfo.item = item;
    r.RewardInfo.Amount = amount;
    return r;
}

class LevelFixture : public SessionFixture {
  protected:
    void SetUp() override {
        SessionFixture::SetUp();
        StartSession();
        Prefs::SetInt(Kestra_GameController::kTutorialKey, 1);
    }

    World& world() { return engine_->world(); }

    GameObject* Panel(const std::string& name) {
        GameObject* o = world().CreateObject(name);
        return o;
    }
    Text* Label(const std::string& name) { return world().CreateObject(name)->AddComponent<Text>(); }

    // Builds the scene with these levels of "Default" (the saved mode reports `playable` levels)
    // and runs the controller's first frame.
    Kestra_GameController* Build(const std::vector<LevelShape>& specs, int playable = 0) {
        if (playable > 0) (*Modes().modesData)[0].TotalLevels = playable;
        GameObject* sfx = world().CreateObject("SFXController");
        (void)sfx;
        GameObject* host = world().CreateObject("Level Controller");
        host->tag = "GameController";
        host->SetActive(false);
        c = host->AddComponent<Kestra_GameController>();

        GameModesData mode;
        mode.modeType = ModeTypes::Default;
        mode.modeObject = world().CreateObject("Default Mode");
        GameObject* spawns = world().CreateObject("Spawn Points");
        mode.modeSpawnPoints = &spawns->transform();
        for (size_t i = 0; i < specs.size(); ++i) {
            const LevelShape& s = specs[i];
            world().CreateObject("Start " + std::to_string(i + 1), &spawns->transform());
            Level_Data level;
            level.LevelObject = world().CreateObject("Level " + std::to_string(i + 1));
            for (int k = 0; k < s.objectives; ++k) {
                Objectives_Info o;
                GameObject* finish =
                    world().CreateObject("Finish " + std::to_string(i + 1) + "." + std::to_string(k));
                finishPoints.push_back(finish);
                o.FinishPoint = finish;
                o.Instruction = "Task " + std::to_string(k + 1);
                level.Objectives.push_back(o);
            }
            level.isTimeBased = s.timed;
            level.Minutes = s.minutes;
            level.Seconds = s.seconds;
            level.GiveReward = s.giveReward;
            level.RewardLevels = s.tiers;
            mode.levels.push_back(level);
        }
        c->gameModes.push_back(mode);

        Game_Dialogues& ui = c->Game_Elements;
        ui.LevelComplete = Panel("Level Complete");
        ui.NextButton = Panel("Next");
        ui.LevelFailed = Panel("Level Failed");
        ui.ReasonObject = Panel("Reason");
        ui.LoadingScreen = Panel("Loading Screen");
        ui.PauseMenu = Panel("Pause Menu");
        ui.Timer = Panel("Timer");
        timerText = Label("Timer Text");
        ui.Timer_txt = timerText;
        instruction = Label("Instruction");
        ui.InstructionText = instruction;
        reasonText = Label("Reason Text");
        ui.GameOverText = reasonText;
        fillBar = world().CreateObject("Fill")->AddComponent<Image>();
        ui.FillBar = fillBar;
        countdown = Panel("Countdown");
        countdown->SetActive(false);
        c->SFX_Elements.CountDown = countdown;
        coins = Label("Coins");
        gems = Label("Gems");
        spent = Label("Time");
        c->levelCompleteUI.coinsEarned = coins;
        c->levelCompleteUI.gemsEarned = gems;
        c->levelCompleteUI.timeSpent = spent;
        c->ShowLevelObjective = false;
        host->SetActive(true);
        Steps(1);  // the controller's first frame: set-up
        return c;
    }

    // Completes one task through the session's relay, as level objects do.
    void Task() { Session().TaskComplete(); }
    void Lose(int reason = 0) { Session().GameLoose(reason); }

    // Steps whole seconds of game time (60 frames each).
    void Seconds(int n) { Steps(60 * n); }

    Kestra_GameController* c = nullptr;
    std::vector<GameObject*> finishPoints;
    Text* timerText = nullptr;
    Text* instruction = nullptr;
    Text* reasonText = nullptr;
    Text* coins = nullptr;
    Text* gems = nullptr;
    Text* spent = nullptr;
    Image* fillBar = nullptr;
    GameObject* countdown = nullptr;
};

}  // namespace kestra::test
