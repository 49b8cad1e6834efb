// Objectives, the level timer, the level check and the outcome sequence.
//
// Once the win or loss sequence has begun, further reports change nothing (no second payout,
// outcome or time subtraction, and the session's reporters leave the open objective count and
// the status alone) until Revive puts a lost level back in play.
#include <cstdio>
#include <string>

#include "kit/ads/Kestra_AdsManager.h"
#include "kit/economy/Kestra_ModeManager.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/session/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kestra {

namespace {
// Carries a level from one objective to the next and then through its win or loss. OnLevelCheck
// reads the session's open objective count and status, and either lights the next finish point or
// starts the ending, which OnLevelStatus plays out over several delays. GameTimer counts LevelTime
// down once a second and tells the session of a loss at zero. LevelTime means time left until the
// win branch of OnLevelStatus turns it into time spent, so whatever needs the time left must run
// before that.
constexpr const char* kNoObjectives = "No Objectives have been defined in the inspector !";
}

void Kestra_GameController::OnLevelCheck(int reasonIndex) {
    if (!levelReady_) return;  // the tutorial run, or a level that could not be set up
    if (outcomeStarted_) return;
    GameManager& session = GameManager::Instance();
    Level_Data& level = *CurrentLevelData();
    const bool defined = !level.Objectives.empty();

    // Objectives still open and no loss: the level goes on, and only the finish point and its
    // instruction move forward.
    if (session.Objectives >= 1 && session.GameStatus != GameManager::kLoose) {
        if (defined)
            ActivateFinishPoint();
        else
            Log::Warning(kNoObjectives);
        return;
    }
    // Set before any payout or sound, so that a second report arriving during the sequence stops
    // at the check above.
    outcomeStarted_ = true;
    if (session.Objectives >= 1) {
        DisableAudio();
        if (ReasonBased) SetGameOverReason(reasonIndex);
        PlayOnEffects(SFX_Elements.LevelFailedSFX);
    } else {
        // All objectives are done, so this call only hides the last finish point. With 3
        // objectives FinishCount is 3 by now: point 2 goes dark and no further one is lit.
        if (defined)
            ActivateFinishPoint();
        else
            Log::Warning(kNoObjectives);
        // Must come before OnLevelStatus is started: the bands are measured against LevelTime as
        // time left, which the coroutine later overwrites.
        if (level.GiveReward) GiveRewards();
        DisableAudio();
        PlayOnEffects(SFX_Elements.LevelCompleteSFX);
    }
    outcomeRoutine_ = StartCoroutine(OnLevelStatus());
}

void Kestra_GameController::PlayOnEffects(const AudioClip& clip) {
    GameObject* fx = FX_AudioSource.Get();
    AudioSource* source = fx ? fx->GetComponent<AudioSource>() : nullptr;
    if (source && clip) source->PlayOneShot(clip);
}

// Moves the marker on by one. FinishCount is the number of points shown so far, so the current
// point sits at FinishCount - 1 and the next at FinishCount. With 3 objectives the calls light 0,
// then hide 0 and light 1, then hide 1 and light 2; a fourth only hides 2.
void Kestra_GameController::ActivateFinishPoint() {
    Level_Data* level = CurrentLevelData();
    if (!level || level->Objectives.empty()) return;
    const int n = static_cast<int>(level->Objectives.size());
    if (FinishCount > 0) {
        if (GameObject* done = level->Objectives[static_cast<size_t>(FinishCount - 1)].FinishPoint.Get())
            done->SetActive(false);
        if (FinishCount >= n) return;
    }
    if (GameObject* next = level->Objectives[static_cast<size_t>(FinishCount)].FinishPoint.Get())
        next->SetActive(true);
    ShowInstruction();
}

// Also advances FinishCount, even when there is no label to write to. ActivateFinishPoint relies
// on that step, so an extra call here would skip an objective.
void Kestra_GameController::ShowInstruction() {
    Level_Data* level = CurrentLevelData();
    if (!level || FinishCount < 0 || FinishCount >= static_cast<int>(level->Objectives.size())) return;
    if (Text* label = Game_Elements.InstructionText.Get())
        label->SetText(level->Objectives[static_cast<size_t>(FinishCount)].Instruction);
    ++FinishCount;
}

void Kestra_GameController::GameTimer() {
    if (TimerPaused) return;
    GameManager& session = GameManager::Instance();
    // Taken before the subtraction and used again for the time-up test, so a level already won or
    // lost neither loses a second nor reports a loss.
    const bool running = session.GameStatus != GameManager::kLoose && session.Objectives >= 1;
    if (LevelTime >= 0 && running) LevelTime -= 1;
    ConvertTime();
    if (Text* label = Game_Elements.Timer_txt.Get()) label->SetText(time);
    GameObject* countdown = SFX_Elements.CountDown.Get();
    if (LevelTime > 0 && LevelTime <= 15) {
        if (Text* label = Game_Elements.Timer_txt.Get()) label->color = Color(1, 0, 0, 1);
        if (countdown) countdown->SetActive(true);
        if (session.Objectives <= 0 && countdown) countdown->SetActive(false);
    } else if (LevelTime == 0 && running) {
        if (countdown) countdown->SetActive(false);
        session.GameLoose(kTimeUpReason);
    }
}

// Drops fractions of a second and serves both time left and time spent: 75 gives minutes 1,
// seconds 15 and "01:15".
void Kestra_GameController::ConvertTime() {
    const int s = static_cast<int>(LevelTime);
    minutes = s / 60;
    seconds = s - 60 * minutes;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, seconds);
    time = buffer;
}

// An index outside States only logs an error and leaves the reason area as it was.
void Kestra_GameController::SetGameOverReason(int reasonIndex) {
    if (!States.empty() && reasonIndex >= 0 && reasonIndex < static_cast<int>(States.size())) {
        const GameOver& state = States[static_cast<size_t>(reasonIndex)];
        if (GameObject* area = Game_Elements.ReasonObject.Get()) area->SetActive(true);
        if (Image* logo = Game_Elements.GameOverLogo.Get()) logo->sprite = state.Icon;
        if (Text* text = Game_Elements.GameOverText.Get()) text->SetText(state.Reason);
        return;
    }
    Log::Error("Game over reason for index " + std::to_string(reasonIndex) + " does not exist !");
}

void Kestra_GameController::DisableAudio() {
    for (const Ref<GameObject>& loop : SFX_Elements.BGMusicLoops)
        if (GameObject* o = loop.Get()) o->SetActive(false);
}

Routine Kestra_GameController::OnLevelStatus() {
    // Ends the repeating GameTimer call, so LevelTime stands still through the delays below.
    CancelInvoke();
    GameManager::Instance().PauseTimer();
    TimerPaused = true;  // also when the scene's relay finds another controller first
    if (GameObject* countdown = SFX_Elements.CountDown.Get()) countdown->SetActive(false);

    if (GameManager::Instance().GameStatus == GameManager::kLoose) {
        co_await Seconds(GameLooseDelay);
        if (GameObject* failed = Game_Elements.LevelFailed.Get()) failed->SetActive(true);
        lossFrozen_ = true;  // until a revive
        ApplyHold();
        co_await Seconds(2);
        co_return;
    }

    // The next level is unlocked before the win delay, so leaving during the delay does not lose
    // it.
    UpdateLevel();
    Kestra_AdsManager::LevelWon();
    co_await Seconds(GameWinDelay);
    const Level_Data& level = *CurrentLevelData();
    // From time left to time spent: a limit of 120 with 45 left becomes 75. ConvertTime,
    // RecordLevelResult and UpdateLevelCompleteUI below all count on the new meaning.
    LevelTime = static_cast<float>(
        static_cast<int>(static_cast<float>(level.Minutes * 60 + level.Seconds) - LevelTime));
    ConvertTime();
    RecordLevelResult();
    if (Kestra_ModeManager* modes = Kestra_ModeManager::Instance()) modes->CheckConditions();
    if (GameObject* complete = Game_Elements.LevelComplete.Get()) complete->SetActive(true);
    // The mode's last level has no next one to go to.
    if (currentLevel == PlayableLevels)
        if (GameObject* next = Game_Elements.NextButton.Get()) next->SetActive(false);
    UpdateLevelCompleteUI();
    // Doubling nothing is no offer.
    if (adReward <= 0)
        if (GameObject* offer = levelCompleteUI.doubleRewardButton.Get()) offer->SetActive(false);
    // No interstitial covers the completion panel: it may follow when the player leaves it.
}

void Kestra_GameController::ShowAd() {
    Kestra_AdsManager::ShowInterstitial("Game Play - Level : " + std::to_string(currentLevel));
}

// The index is a position in gameModes; one outside the list does nothing.
void Kestra_GameController::ShowAlertObject(int index) {
    if (index < 0 || index >= static_cast<int>(gameModes.size())) return;
    if (GameObject* alert = gameModes[static_cast<size_t>(index)].alertObject.Get()) alert->SetActive(true);
}

}  // namespace kestra
