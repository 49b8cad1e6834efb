// What the session's relays (GameManager::TaskComplete, GameLoose, PauseTimer, ResumeTimer)
// reach in the gameplay scene: the level controller on the object tagged "GameController"
// implements it, so that the session needs no knowledge of the level's code.
#pragma once

namespace kestra {

class LevelCheckTarget {
  public:
    // True once the level's outcome (won or lost) has begun: nothing more is counted then.
    virtual bool OutcomeStarted() const = 0;
    // Advances to the next objective, wins the level with none left, or handles a loss.
    virtual void OnLevelCheck(int reasonIndex) = 0;
    // While paused, the level timer's ticks do nothing.
    virtual void SetTimerPaused(bool paused) = 0;

  protected:
    virtual ~LevelCheckTarget() = default;
};

}  // namespace kestra
