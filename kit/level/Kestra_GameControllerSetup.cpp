// Level set-up: choosing the mode, showing its level, placing the player, spawning items,
// preparing objectives, the effects source and the timer.
#include <string>

#include "kit/economy/ItemEffects.h"
#include "kit/economy/Kestra_ModeManager.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/session/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Objects.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/TimeState.h"
#include "platform/core/World.h"
#include "platform/motion/PathFollower.h"
#include "platform/ui/Text.h"

namespace kestra {

// Prepares the chosen level and starts its ride. InitializeModesData picks the mode and takes over
// its levels and spawn points, which the later steps work from. InitializeLevel then clears the
// panels and finish points, spawns items and places the player, while ActivateLevel shows the
// level's objects and sets the objective count and LevelTime. LevelSpecificDecisions has to follow
// both, since it lights the first finish point and prints LevelTime. StartRide comes last and does
// nothing until levelReady_ is set.
bool Kestra_GameController::InitializeModesData() {
    // Every mode goes dark first, so that only the chosen one is lit below, whatever the scene was
    // saved with.
    for (GameModesData& mode : gameModes)
        if (GameObject* o = mode.modeObject.Get()) o->SetActive(false);

    Kestra_ModeManager* modes = Kestra_ModeManager::Instance();
    if (!modes || !modes->modesData || modes->modesData->empty()) {
        Log::Error("No Modes are Defined in save file");
        return false;
    }
    GameManager& session = GameManager::Instance();
    // The requested mode counts only when the scene has modes and this is not an editor session;
    // otherwise debugMode stands in.
    currentMode = (gameModes.empty() || session.EditorSession) ? ToString(debugMode) : request_.mode;

    GameModesData* mode = FindModeData(currentMode);
    if (!mode) {
        Log::Error("Current mode doesnt have any data in gameplay scene");
        LeaveForUnheldLevel("the scene holds no such mode");
        return false;
    }
    Levels = mode->levels;
    spawnPoints = mode->modeSpawnPoints;
    if (GameObject* o = mode->modeObject.Get()) o->SetActive(true);

    // Looked up afresh each time it is needed: the saved list may be re-read meanwhile.
    if (const Modes_Data* saved = modes->GetMode_Data(currentMode)) PlayableLevels = saved->TotalLevels;
    // Also true when the saved list has no entry for the mode; PlayableLevels then keeps the value
    // it had.
    return true;
}

// Gives a pointer into gameModes itself, or nullptr when nothing matches. If a mode is listed
// twice, the first entry wins.
GameModesData* Kestra_GameController::FindModeData(const std::string& modeType) {
    for (GameModesData& mode : gameModes)
        if (ToString(mode.modeType) == modeType) return &mode;
    return nullptr;
}

// Only logs and asks for the other scene. The caller must still give up its own set-up, as
// InitializeModesData does by returning false.
void Kestra_GameController::LeaveForUnheldLevel(const std::string& why) {
    Log::Error("Kestra_GameController: level " + std::to_string(currentLevel) + " of mode '" + currentMode +
               "' cannot be played here (" + why + "); back to level selection");
    // Falls back to the previous scene when the game has no level selection scene.
    const std::string back = Engine::Get().scenes().SceneExists(ToString(Scenes::LevelSelection))
                                 ? ToString(Scenes::LevelSelection)
                                 : ToString(PreviousScene);
    LoadThroughLoadingScreen(back);
}

void Kestra_GameController::InitializeLevel() {
    Time::SetTimeScale(1);
    Game_Dialogues& ui = Game_Elements;
    for (auto* panel : {ui.LevelComplete.Get(), ui.FinalComplete.Get(), ui.LevelFailed.Get(),
                        ui.GameExit.Get(), ui.LoadingScreen.Get(), ui.PauseMenu.Get(), ui.HelpScreen.Get()})
        if (panel) panel->SetActive(false);

    // Dereferenced without a check, so the mode and a level it holds must have been settled before
    // this method is called.
    Level_Data& level = *CurrentLevelData();
    if (ShowLevelObjective) {
        if (GameObject* panel = ui.ObjectivePanel.Get()) {
            panel->SetActive(true);
            // The instruction typewriter is a game component, reached by its registered name.
            Component* instruction = FindInChildren(panel, "LevelInstruction");
            // Waiting begins only if the component was found and took the call. Otherwise a
            // warning is logged and the level does not wait for the panel to be closed.
            if (!instruction || !CallMethod(instruction, "ShowObjective", Arg(level.levelObjective)))
                Log::Warning("The objective panel '" + panel->Path() + "' has no LevelInstruction");
            else
                waitingForObjective_ = true;  // until the player closes it (its OK)
        }
    }

    // All finish points start hidden; LevelSpecificDecisions lights the first one afterwards. A
    // missing instruction or an empty list is logged but does not stop the set-up.
    if (!level.Objectives.empty()) {
        for (size_t i = 0; i < level.Objectives.size(); ++i) {
            if (GameObject* finish = level.Objectives[i].FinishPoint.Get()) finish->SetActive(false);
            if (level.Objectives[i].Instruction.empty())
                Log::Warning("Please write insctruction for Level->" + std::to_string(currentLevel) +
                             " Objective->" + std::to_string(i + 1) + " in the inspector !");
        }
    } else {
        Log::Error("No Objectives have been defined in the inspector !");
    }

    for (const ItemSpawner& spawner : level.Items) SpawnItem(spawner.Item, spawner.SpawnPoint.Get());

    if (level.GiveReward && level.RewardLevels.empty())
        Log::Error("No Rewards have been defined in the inspector !");

    if (GameObject* player = PlayerMain.Get()) {
        Transform* points = spawnPoints.Get();
        // Levels count from 1 and children from 0, so level 3 starts at child 2. A currentLevel of
        // 0 wraps to a huge size_t, fails the bound below and is logged.
        const size_t index = static_cast<size_t>(currentLevel - 1);
        if (points && index < points->children().size()) {
            const Transform* start = points->children()[index];
            player->transform().SetPositionAndRotation(start->position(), start->rotation());
        } else {
            Log::Error("Mode '" + currentMode + "' has no spawn point for level " +
                       std::to_string(currentLevel));
        }
    }

    // Creates the object that the next line looks up by the same name, so the two must stay in
    // this order and agree on the name.
    InitializeAudio("FX_AudioSource");
    FX_AudioSource = FindObject("FX_AudioSource");
}

// Searches depth first, starting with the root itself, and returns the first match or nullptr. The
// root must not be null.
Component* Kestra_GameController::FindInChildren(GameObject* root, const char* typeName) {
    if (Component* c = root->GetComponent(typeName)) return c;
    for (Transform* child : root->transform().children())
        if (Component* c = FindInChildren(child->gameObject(), typeName)) return c;
    return nullptr;
}

// A spawner with no item or no spawn point is skipped without a message.
void Kestra_GameController::SpawnItem(const TemplateRef& Item, Transform* Position) {
    if (!Item || !Position) return;
    Instantiate(Item, Position->position(), Position->rotation(), Position);
}

void Kestra_GameController::InitializeAudio(const std::string& name) {
    GameObject* parent = FindObject("SFXController");
    AudioSource_Parent = parent;
    if (!parent) {
        Log::Error("The scene has no object named \"SFXController\" for the level's end sounds");
        return;
    }
    GameObject* fx = Engine::Get().world().CreateObject(name, &parent->transform());
    fx->transform().SetPositionAndRotation(parent->transform().position(), parent->transform().rotation());
    AudioSource* source = fx->AddComponent<AudioSource>();
    // The source exists for the one-shot end sounds of PlayOnEffects and must not sound by itself.
    source->playOnAwake = false;
    source->priority = 128;
}

// Lights the current level's Env and LevelObject and hides the LevelObject of the others; their
// Env is left as it is.
void Kestra_GameController::ActivateLevel() {
    for (size_t i = 0; i < Levels.size(); ++i) {
        if (static_cast<int>(i) == currentLevel - 1) {
            if (GameObject* env = Levels[i].Env.Get()) env->SetActive(true);
            if (GameObject* path = Levels[i].LevelObject.Get()) path->SetActive(true);
        } else if (GameObject* path = Levels[i].LevelObject.Get()) {
            path->SetActive(false);
        }
    }
    const Level_Data& level = *CurrentLevelData();
    // OnLevelCheck takes the level as won once this count falls below 1.
    GameManager::Instance().Objectives = static_cast<int>(level.Objectives.size());
    // The whole limit in seconds: 2 minutes 30 gives 150.
    LevelTime = static_cast<float>(level.Minutes * 60 + level.Seconds);
}

void Kestra_GameController::LevelSpecificDecisions() {
    const Level_Data& level = *CurrentLevelData();
    // Shows the first point and its instruction, which brings FinishCount from 0 to 1.
    if (!level.Objectives.empty()) ActivateFinishPoint();
    isTimerEnabled = level.isTimeBased;
    if (GameObject* timer = Game_Elements.Timer.Get()) timer->SetActive(isTimerEnabled);
    // The whole limit shows while the level waits for its start (StartRide runs the timer).
    ConvertTime();
    if (isTimerEnabled)
        if (Text* label = Game_Elements.Timer_txt.Get()) label->SetText(time);
}

// Takes effect once per ride: a repeated call returns early, so the timer is not started twice and
// no second nitro is used.
void Kestra_GameController::StartRide() {
    if (rideStarted_ || !levelReady_) return;
    rideStarted_ = true;
    // The first tick has no delay, so a limit of 60 drops to 59 right at the start.
    if (isTimerEnabled) InvokeRepeating("GameTimer", 0, 1);
    // Nitro is used up inside this block, so a scene without a walker spends none.
    if (PathFollower* walker = Walker.Get()) {
        Level_Data& level = *CurrentLevelData();
        walker->SetPath(level.LevelObject.Get());
        // Nitro, when the player holds any, is burnt for this level: the ride moves on sooner.
        SetNitroBurning(UseItem("nitro"));
        walker->SetSpeed(level.MoveSpeed);
        walker->StartMove();
    }
}

}  // namespace kestra
