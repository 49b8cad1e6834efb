// The autoplay bot: a frame driver that plays the game the way a person with a steady hand
// would, through the same input queue as the mouse, and reading only what is on the screen.
//
// Each frame it first finishes the gesture it is making (a click: pointer and button down, then
// button up; an aimed shot: pointer onto free ground, button down, the cursor dragged by
// pointer motion onto the enemy's body, button up). Otherwise, once its reaction time has
// passed, it takes the first of:
//   1. an ad on the screen: it waits out a rewarded video's countdown, then closes the ad;
//   2. a panel's acknowledgement (OK, Continue, Close, Skip);
//   3. after a level's outcome: Next, or Retry while the level is to be played again, or a way
//      back to the selection screens;
//   4. the enemy the view is turned to, standing still, once the ride has come to it and stopped
//      (a view that never moves is a fixed stand, shot from after a second): an aimed shot;
//   5. the menus: Play; the first open mode entry (a button with a "lock status" child) that
//      still has levels to play; the first open level button ("1", "2", ...) not yet done,
//      else the watch-ad button of the first locked level, else Back.
// A level is done when won (or, in a balance run, played N times); a level lost three times in
// a row is given up, and so is one left without an outcome: one that went nowhere for a minute,
// timed or not (no enemy felled, no task done, the ride not moved on: the bot leaves it through
// its pause menu) or that the game itself ended. The whole run gives up after a bound of hours. In a level
// whose view has stood still for a while with no enemy in it, it presses the Up arrow, the desktop's key for
// moving the ride on. The run ends when no mode has a level left, or when nothing on the screen offers
// anything to do for a while.
#pragma once

#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/FrameDriver.h"
#include "app/bot/LevelTally.h"
#include "app/bot/ScreenView.h"
#include "platform/core/Object.h"

namespace kestra {

struct BotOptions {
    double aimError = 0;  // pixels: the radius of the disc the aim point is drawn from
    double reaction = 0;  // seconds before acting on what appears (drawn from 0.5x to 1.5x)
    unsigned long long seed = 0;
    int plays = 0;       // per level in a balance run; 0: play each level until it is won
    std::string item;    // "Armor", "nitro", "Rifle": the bot goes into every level holding one
                         // ("Bullet": ten)
    int character = -1;  // the character it plays every level with; -1: the one chosen
};

class AutoplayBot : public FrameDriver {
  public:
    explicit AutoplayBot(BotOptions options);
    ~AutoplayBot() override;
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    void BeforeFrame(Engine& engine) override;
    bool Finished() const override { return finished_; }
    // 0 when at least one level was played and every play was won (in a balance run: when
    // every level was played its N times), else 1.
    int ExitCode() const override;
    void OnStopped() override;

    const std::vector<PlayResult>& results() const { return results_; }

  private:
    enum class Gesture { None, ClickUp, KeyUp, AimHover, AimPress, AimSteer };

    void OnSceneLoaded(Engine& engine);
    void StartPlay(Engine& engine);
    void WatchPlay(Engine& engine);
    void EndPlay(Engine& engine);
    // The limit, the band reached, and what lost the level, from the level controller.
    void TakeOutcome(Engine& engine);
    bool Decide(Engine& engine, const std::vector<ButtonView>& buttons);
    bool HandleAd(Engine& engine, const std::vector<ButtonView>& buttons);
    bool HandleOutcome(Engine& engine, const std::vector<ButtonView>& buttons);
    bool HandleEnemies(Engine& engine);
    bool HandleMenus(Engine& engine, const std::vector<ButtonView>& buttons);
    // In a level where the view has stood still with no enemy to shoot: the ride's key.
    bool HandleStall(Engine& engine);
    // Leaves a level that has gone nowhere for a while (pause, then the menu); false when
    // nothing on the screen leads out.
    bool GiveUp(Engine& engine, const std::vector<ButtonView>& buttons);
    void StepGesture(Engine& engine);
    void StepAim(Engine& engine);
    // The button takes a press now and has not been pressed in vain too often in this scene.
    bool Usable(const ButtonView& b);
    void Click(Engine& engine, const ButtonView& button);
    void Finish(Engine& engine, const std::string& why);
    void Wait(Engine& engine, double seconds);
    double Reaction();
    bool LevelDone(const std::string& mode, int level) const;
    std::string ModeKey(Engine& engine) const;

    BotOptions options_;
    std::mt19937_64 random_;
    Engine* engine_ = nullptr;
    int loadedListener_ = 0;
    bool sceneChanged_ = true;
    bool finished_ = false;
    int exitCode_ = 0;

    // The gesture in progress.
    Gesture gesture_ = Gesture::None;
    Ref<GameObject> aimAt_;
    Vec2 aimOffset_{};
    Vec2 pressPoint_{};
    std::optional<Vec2> lastCursor_;
    Vec2 lastMotion_{};
    float gain_ = 0;  // cursor pixels per pixel of pointer motion, as observed
    int steerFrames_ = 0;
    double actAt_ = 0;  // unscaled time before which nothing new is started

    // What the bot keeps of the screen between frames.
    struct Seen {
        Vec2 screen{};
        float depth = 0;
        int stillFrames = 0;
        double readyAt = -1;  // when the bot has taken it in and may fire
        double lastShot = -1;
    };
    std::map<const GameObject*, Seen> seen_;
    std::vector<Ref<GameObject>> shotAt_;       // enemies shot at and not yet seen felled
    std::map<std::string, int> clicksInScene_;  // a button pressed again and again does nothing
    double idleSince_ = 0;
    Vec3 viewPosition_{};
    Vec3 viewForward_{};
    double viewStillSince_ = 0;

    // The play in progress.
    bool inLevel_ = false;
    PlayResult play_;
    bool hadObjectives_ = false;
    bool underway_ = false;  // the level has been seen in play (set up, not lost)
    double playStart_ = 0;
    bool amountsTaken_ = false;
    double levelStartReal_ = 0;
    double progressAt_ = 0;  // unscaled time of the last kill, finished task or ride movement
    int objectivesSeen_ = -1;
    bool leaving_ = false;  // giving up on the level through its menus
    double runStart_ = 0;
    Vec3 ridePosition_{};  // the main camera's place: the player's, carried by the ride
    bool rideMoved_ = false;
    bool rideMovedSinceShot_ = false;
    Ref<GameObject> lastTarget_;  // the enemy of the last shot
    int rideStillFrames_ = 0;
    int coinsAtStart_ = 0;
    int gemsAtStart_ = 0;
    std::vector<const GameObject*> enemiesAtStart_;
    std::vector<PlayResult> results_;
    std::map<std::pair<std::string, int>, int> plays_, wins_, lossesInRow_;
    std::set<std::string> modesDone_;
    std::set<std::pair<std::string, int>> givenUp_;
    std::string chosenMode_;
};

}  // namespace kestra
