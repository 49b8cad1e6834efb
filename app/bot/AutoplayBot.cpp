// The autoplay bot (see the header for what it does in which order). Index: reading buttons
// and the level (Answers, EnemyLeft, Controller, PlayedLevel, Amount); the run's result
// (ExitCode, OnStopped); the reaction time and waits; each frame (BeforeFrame, OnSceneLoaded); a
// play from start to outcome (StartPlay, WatchPlay, TakeOutcome, EndPlay, Finish); choosing what
// to do (Decide, HandleAd, HandleEnemies, HandleMenus, GiveUp, HandleStall); clicks and the aimed
// shot's gesture (Click, StepGesture, StepAim).
#include "app/bot/AutoplayBot.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/script/ScriptProbes.h"
#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/session/GameManager.h"
#include "kit/session/LevelRequest.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/services/AdvertisingOverlay.h"
#include "platform/ui/UiQuery.h"

namespace kestra {

namespace {

constexpr int kPrimaryButton = 0;
constexpr double kClickPause = 0.15;     // real seconds a person leaves between two clicks
constexpr double kShotPause = 0.1;       // after a shot, before the next action
constexpr double kRefireSeconds = 1.2;   // a shot that did not fell its enemy is tried again after
constexpr double kIdleLimit = 20;        // real seconds with nothing to do before the bot gives up
constexpr double kLevelIdleLimit = 60;   // the same within a level, where the ride takes its time
constexpr double kNoProgressLimit = 60;  // real seconds in a level without a kill, a finished task
                                         // or the ride moving on: the level goes nowhere
constexpr double kGameHoursBase = 2;     // the whole run's bound: this many hours, and as many
constexpr double kGameHoursPerPlay = 1;  // again for each play of a level a balance run asks
constexpr int kStillFrames = 3;          // an enemy this long in the same place: the ride has stopped
constexpr float kStillPixels = 0.5f;
constexpr float kStillDepth = 0.01f;
constexpr float kOnTarget = 0.5f;     // pixels between cursor and aim point to let go
constexpr float kMaxCursorStep = 90;  // cursor pixels per frame: a quick but human drag
constexpr float kProbeMotion = 8;     // pointer pixels of the first drag step, to feel the gain
constexpr int kMaxSteerFrames = 90;
constexpr int kCursorShowFrames = 10;  // frames after the press for the cursor to show
constexpr int kMaxLossesInRow = 3;
constexpr double kStallSeconds = 4;
constexpr double kFixedViewSeconds = 1;  // a view that has not moved this long is a fixed stand     // game
                                         // seconds of a still view before the ride is nudged
constexpr int kMaxSameClicks = 6;        // a button pressed this often in one scene is left alone
constexpr float kCursorMargin = 0.15f;   // of the screen height: where the aiming cursor cannot go

// What a person reads on the buttons, lower case: a button answers to its name or its caption.
const std::vector<std::string> kAcknowledge = {"ok", "continue", "close", "skip", "got it"};
const std::vector<std::string> kNext = {"next", "next level"};
const std::vector<std::string> kRetry = {"retry", "restart", "try again", "replay"};
const std::vector<std::string> kLeave = {"levels", "level selection", "modes", "mode selection",
                                         "menu",   "main menu",       "home",  "back"};
const std::vector<std::string> kBack = {"back"};
const std::vector<std::string> kPlay = {"play"};
const std::vector<std::string> kPause = {"pause"};

bool Answers(const ButtonView& b, const std::vector<std::string>& words) {
    std::string name = Folded(b.name), caption = Folded(b.caption);
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return name == w || caption == w; });
}

bool IsNumber(const std::string& s) {
    return !s.empty() && s.size() < 9 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool IsUnder(const GameObject* o, const GameObject* ancestor) {
    return o && ancestor && o != ancestor && o->transform().IsChildOf(&ancestor->transform());
}

GameObject* FindDescendant(GameObject* o, const std::string& name) {
    for (Transform* c : o->transform().children()) {
        if (c->gameObject()->name == name) return c->gameObject();
        if (GameObject* found = FindDescendant(c->gameObject(), name)) return found;
    }
    return nullptr;
}

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

bool EnemyLeft(Engine& engine) {
    for (GameObject* o : engine.world().FindGameObjectsWithTag("Enemy"))
        if (o->activeInHierarchy()) return true;
    return false;
}

Kestra_GameController* Controller(Engine& engine) {
    GameObject* o = engine.world().FindWithTag("GameController");
    return o ? o->GetComponent<Kestra_GameController>() : nullptr;
}

const Level_Data* PlayedLevel(const Kestra_GameController& c) {
    if (c.currentLevel < 1 || c.currentLevel > static_cast<int>(c.Levels.size())) return nullptr;
    return &c.Levels[static_cast<size_t>(c.currentLevel - 1)];
}

double LimitOf(const Level_Data& level) {
    return level.isTimeBased ? level.Minutes * 60 + level.Seconds : 0;
}

int Amount(Engine& engine, const char* item) {
    std::string why;
    return InventoryAmount(engine, item, why).value_or(0);
}

}  // namespace

AutoplayBot::AutoplayBot(BotOptions options) : options_(options), random_(options.seed) {}

AutoplayBot::~AutoplayBot() {
    if (engine_ && loadedListener_) engine_->scenes().RemoveLoadedListener(loadedListener_);
}

int AutoplayBot::ExitCode() const {
    if (results_.empty()) return 1;
    for (const auto& [key, n] : plays_)
        if (!wins_.count(key) || wins_.at(key) == 0) return 1;
    // The first-run tutorial (level 0) rides once; every level of a mode is played N times.
    if (options_.plays > 0)
        for (const auto& [key, n] : plays_)
            if (key.second > 0 && n < options_.plays) return 1;
    return exitCode_;
}

void AutoplayBot::OnStopped() {
    if (engine_ && !finished_) Finish(*engine_, "stopped by the frame or time limit");
}

double AutoplayBot::Reaction() {
    if (options_.reaction <= 0) return 0;
    return std::uniform_real_distribution<double>(0.5 * options_.reaction, 1.5 * options_.reaction)(random_);
}

void AutoplayBot::Wait(Engine& engine, double seconds) {
    actAt_ = engine.time().unscaledTime + seconds;
}

std::string AutoplayBot::ModeKey(Engine&) const {
    return GameManager::Instance().CurrentMode;
}

bool AutoplayBot::LevelDone(const std::string& mode, int level) const {
    auto key = std::make_pair(mode, level);
    auto count = [&](const std::map<std::pair<std::string, int>, int>& m) {
        auto it = m.find(key);
        return it == m.end() ? 0 : it->second;
    };
    if (options_.plays > 0) return count(plays_) >= options_.plays;
    return count(wins_) > 0 || count(lossesInRow_) >= kMaxLossesInRow || givenUp_.count(key);
}

void AutoplayBot::BeforeFrame(Engine& engine) {
    if (!engine_) {
        engine_ = &engine;
        loadedListener_ =
            engine.scenes().AddLoadedListener([this](const std::string&) { sceneChanged_ = true; });
        idleSince_ = engine.time().unscaledTime;
        runStart_ = idleSince_;
    }
    if (finished_) return;
    if (sceneChanged_) {
        sceneChanged_ = false;
        OnSceneLoaded(engine);
    }
    if (inLevel_) WatchPlay(engine);
    if (gesture_ != Gesture::None) {
        StepGesture(engine);
        return;
    }
    double now = engine.time().unscaledTime;
    if (now - runStart_ > (kGameHoursBase + kGameHoursPerPlay * options_.plays) * 3600) {
        exitCode_ = 1;
        Finish(engine,
               "gave up: the run went past its bound of " +
                   std::to_string(static_cast<int>(kGameHoursBase + kGameHoursPerPlay * options_.plays)) +
                   " hours");
        return;
    }
    if (now < actAt_) return;
    std::vector<ButtonView> buttons = VisibleButtons(engine);
    bool inPlay = inLevel_ && play_.outcome == PlayOutcome::Unfinished;
    if (inPlay && now - progressAt_ > kNoProgressLimit) {
        // Shots that fell nothing, a ride that stands: a player gives up on the level.
        if (!leaving_)
            Log::Info("autoplay: " + play_.mode + " level " + std::to_string(play_.level) +
                      " went nowhere for " + std::to_string(static_cast<int>(kNoProgressLimit)) +
                      " s; leaving it");
        leaving_ = true;
        if (GiveUp(engine, buttons)) return;
        if (now - progressAt_ > kNoProgressLimit + kIdleLimit) {
            exitCode_ = 1;
            Finish(engine, "nothing leads out of a level that goes nowhere");
            return;
        }
    }
    if (Decide(engine, buttons)) {
        idleSince_ = now;
        return;
    }
    bool playing = inLevel_ && play_.outcome == PlayOutcome::Unfinished;
    if (playing && gesture_ == Gesture::None && now - idleSince_ > kLevelIdleLimit) {
        // A level that goes nowhere: a player gives up on it through the pause menu.
        if (GiveUp(engine, buttons)) return;
    }
    if (now - idleSince_ > (playing ? kLevelIdleLimit + kIdleLimit : kIdleLimit))
        Finish(engine, "nothing to do on " + engine.scenes().activeSceneName());
}

void AutoplayBot::OnSceneLoaded(Engine& engine) {
    if (inLevel_) EndPlay(engine);
    if (gesture_ != Gesture::None) engine.Service<InputState>().QueueButton(kPrimaryButton, false);
    gesture_ = Gesture::None;
    seen_.clear();
    shotAt_.clear();
    clicksInScene_.clear();
    idleSince_ = engine.time().unscaledTime;
    if (engine.world().FindWithTag("GameController")) StartPlay(engine);
}

void AutoplayBot::StartPlay(Engine& engine) {
    GameManager& session = GameManager::Instance();
    play_ = {};
    // A level of a mode when one was chosen on the way here; otherwise a scene played by itself.
    if (!chosenMode_.empty() || engine.scenes().activeSceneName() == "GamePlay") {
        // The request this scene was loaded with, the one a level tile made (or the session's
        // choice, for a gameplay scene started by itself).
        const LevelRequest* request = ActiveLevelRequest();
        play_.mode = request ? request->mode : session.CurrentMode;
        play_.level = request ? request->level : session.CurrentLevel;
        // Until the first-run tutorial is done, the gameplay scene rides the tutorial instead.
        if (engine.prefs().GetInt("Tutorial", 0) == 0) {
            play_.mode = "Tutorial";
            play_.level = 0;
        }
    } else {
        play_.mode = engine.scenes().activeSceneName();
    }
    // A player who plays with one character (its gun) throughout.
    if (options_.character >= 0) engine.prefs().SetInt("Player", options_.character);
    // A player who buys one of the item before every level.
    if (!options_.item.empty())
        if (Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance()) {
            const int want = options_.item == "Bullet" ? 10 : 1;  // rounds go one a shot
            const InventoryItem* held = inventory->FindItem(options_.item);
            if (held && held->Amount < want) inventory->UpdateItem(options_.item, want - held->Amount);
        }
    inLevel_ = true;
    hadObjectives_ = false;
    underway_ = false;
    playStart_ = engine.time().time;
    levelStartReal_ = engine.time().unscaledTime;
    amountsTaken_ = false;
    rideMoved_ = false;
    rideMovedSinceShot_ = false;
    lastTarget_ = nullptr;
    rideStillFrames_ = 0;
    progressAt_ = levelStartReal_;
    objectivesSeen_ = -1;
    leaving_ = false;
    if (Camera* camera = Camera::main()) ridePosition_ = camera->transform()->position();
}

void AutoplayBot::WatchPlay(Engine& engine) {
    // What the player holds as the level starts: read once the session is up, which a level
    // started by itself brings up in its first frame.
    if (!amountsTaken_ && Kestra_InventoryManager::Instance()) {
        amountsTaken_ = true;
        coinsAtStart_ = Amount(engine, "Coins");
        gemsAtStart_ = Amount(engine, "Gems");
    }
    if (Camera* camera = Camera::main()) {
        Vec3 at = camera->transform()->position(), moved = at - ridePosition_;
        ridePosition_ = at;
        if (moved.SqrLength() > 1e-8f) {
            progressAt_ = engine.time().unscaledTime;
            rideMoved_ = true;
            rideMovedSinceShot_ = true;
            rideStillFrames_ = 0;
        } else {
            ++rideStillFrames_;
        }
    }
    for (auto it = shotAt_.begin(); it != shotAt_.end();) {
        GameObject* o = it->Get();
        if (!o || o->tag != "Enemy") {
            ++play_.kills;
            progressAt_ = engine.time().unscaledTime;
            it = shotAt_.erase(it);
        } else {
            ++it;
        }
    }
    if (play_.outcome != PlayOutcome::Unfinished) return;
    const GameManager& session = GameManager::Instance();
    // What the last level left in the session counts for nothing until this one is under way.
    if (session.GameStatus != GameManager::kLoose) underway_ = true;
    if (!underway_) return;
    if (session.Objectives > 0) hadObjectives_ = true;
    if (session.Objectives != objectivesSeen_) {
        objectivesSeen_ = session.Objectives;
        progressAt_ = engine.time().unscaledTime;
    }
    if (session.GameStatus == GameManager::kLoose) {
        play_.outcome = PlayOutcome::Lost;
    } else if (hadObjectives_ && session.Objectives == 0) {
        play_.outcome = PlayOutcome::Won;
    } else if (!hadObjectives_ && play_.kills > 0 && !EnemyLeft(engine)) {
        // A scene without objectives is won by felling every enemy in it without being hit.
        play_.outcome = PlayOutcome::Won;
    } else {
        return;
    }
    play_.gameTime = engine.time().time - playStart_;
    idleSince_ = engine.time().unscaledTime;  // the outcome's panel is worth waiting for
    TakeOutcome(engine);
}

void AutoplayBot::TakeOutcome(Engine& engine) {
    Kestra_GameController* controller = Controller(engine);
    const Level_Data* level = controller ? PlayedLevel(*controller) : nullptr;
    if (!level) return;
    play_.timeLimit = LimitOf(*level);
    if (play_.outcome == PlayOutcome::Lost) {
        play_.cause = play_.timeLimit > 0 && controller->LevelTime <= 0 ? LossCause::Time : LossCause::Shot;
        if (play_.cause == LossCause::Shot) {
            std::vector<EnemyView> enemies = EnemiesInView(engine);
            if (!enemies.empty())
                play_.lostTo = enemies.front().object->name;
            else if (GameObject* last = lastTarget_.Get())
                play_.lostTo = last->name;
        }
        return;
    }
    // The bands the time left falls in, by the controller's own measure (whole percent).
    const double left = play_.timeLimit > 0 ? controller->LevelTime / play_.timeLimit * 100 : 100;
    play_.timeLeft = left;
    const int p = static_cast<int>(left);
    for (const Reward_Data& tier : level->RewardLevels) {
        if (p < tier.MinTime || p > tier.MaxTime) continue;
        if (tier.RewardInfo.item == Items::Coins) play_.bandCoins += tier.RewardInfo.Amount;
        if (tier.RewardInfo.item == Items::Gems) play_.bandGems += tier.RewardInfo.Amount;
    }
}

void AutoplayBot::EndPlay(Engine& engine) {
    inLevel_ = false;
    if (play_.outcome == PlayOutcome::Unfinished) play_.gameTime = engine.time().time - playStart_;
    if (amountsTaken_) {
        play_.coins = Amount(engine, "Coins") - coinsAtStart_;
        play_.gems = Amount(engine, "Gems") - gemsAtStart_;
    }
    auto key = std::make_pair(play_.mode, play_.level);
    ++plays_[key];
    if (play_.outcome == PlayOutcome::Won) {
        ++wins_[key];
        lossesInRow_[key] = 0;
    } else if (play_.outcome == PlayOutcome::Lost) {
        ++lossesInRow_[key];
    } else if (options_.plays == 0) {
        // Left without an outcome (given up, or the game itself sent the player away): playing it
        // again would end the same way.
        givenUp_.insert(key);
    }
    results_.push_back(play_);
    Log::Info(ProgressLine(play_));
}

void AutoplayBot::Finish(Engine& engine, const std::string& why) {
    if (finished_) return;
    if (gesture_ != Gesture::None) engine.Service<InputState>().QueueButton(kPrimaryButton, false);
    gesture_ = Gesture::None;
    if (inLevel_) EndPlay(engine);
    finished_ = true;
    Log::Info("autoplay: " + why);
    Log::Info(SummaryLine(results_));
}

bool AutoplayBot::Decide(Engine& engine, const std::vector<ButtonView>& buttons) {
    auto first = [&](const std::vector<std::string>& words) -> const ButtonView* {
        for (const ButtonView& b : buttons)
            if (Usable(b) && Answers(b, words)) return &b;
        return nullptr;
    };
    if (HandleAd(engine, buttons)) return true;
    if (const ButtonView* b = first(kAcknowledge)) {
        Click(engine, *b);
        return true;
    }
    if (inLevel_ && play_.outcome != PlayOutcome::Unfinished) {
        auto key = std::make_pair(play_.mode, play_.level);
        int played = (plays_.count(key) ? plays_[key] : 0) + 1;
        int lossesInRow =
            play_.outcome == PlayOutcome::Lost ? (lossesInRow_.count(key) ? lossesInRow_[key] : 0) + 1 : 0;
        bool again =
            options_.plays > 0 ? played < options_.plays : lossesInRow > 0 && lossesInRow < kMaxLossesInRow;
        const ButtonView* b = nullptr;
        if (again) b = first(kRetry);
        if (!b && play_.outcome == PlayOutcome::Won) b = first(kNext);
        if (!b) b = first(kLeave);
        if (b) Click(engine, *b);
        // Until the outcome's panel shows there is nothing else to do here.
        return b != nullptr;
    }
    if (HandleEnemies(engine)) return true;
    if (HandleMenus(engine, buttons)) return true;
    return inLevel_ && HandleStall(engine);
}

bool AutoplayBot::HandleAd(Engine&, const std::vector<ButtonView>& buttons) {
    for (const ButtonView& b : buttons) {
        if (!b.interactable || Folded(b.name) != "close") continue;
        GameObject* ad = nullptr;
        for (Transform* t = &b.object->transform(); t && !ad; t = t->parent())
            if (t->gameObject()->name == AdvertisingOverlay::kAdName) ad = t->gameObject();
        if (!ad) continue;
        // A rewarded video is watched until its countdown has run out, as a player who wants the
        // reward does.
        if (GameObject* countdown = FindDescendant(ad, "Countdown");
            countdown && countdown->activeInHierarchy()) {
            std::string text = ui::TextOf(countdown).value_or("");
            bool counting = text.empty() || std::any_of(text.begin(), text.end(),
                                                        [](char c) { return c >= '1' && c <= '9'; });
            if (counting) return true;
        }
        Click(*engine_, b);
        return true;
    }
    return false;
}

bool AutoplayBot::HandleEnemies(Engine& engine) {
    double now = engine.time().unscaledTime;
    std::vector<EnemyView> enemies = EnemiesInView(engine);
    for (const EnemyView& e : enemies) {
        Seen& s = seen_[e.object];
        bool still = Length(e.screen - s.screen) < kStillPixels && std::fabs(e.depth - s.depth) < kStillDepth;
        s.stillFrames = still ? s.stillFrames + 1 : 0;
        if (!still) s.readyAt = -1;
        if (s.stillFrames == kStillFrames) s.readyAt = now + Reaction();
        s.screen = e.screen;
        s.depth = e.depth;
    }
    if (enemies.empty()) return false;
    // An enemy is shot where the ride has stopped at it: the one the view is turned to (the
    // first), once the ride has come to it. Not while the ride moves, not one further ahead while
    // the ride still stands where the last shot was fired (unless that shot missed), and not ahead
    // of a ride that has not set off, except on a fixed stand whose view never moves.
    const EnemyView& e = enemies.front();
    Seen& s = seen_[e.object];
    bool missed = lastTarget_.Get() == e.object;
    bool cameToIt = rideMovedSinceShot_ || missed ||
                    (!rideMoved_ && play_.shots == 0 && now - levelStartReal_ > kFixedViewSeconds);
    if (inLevel_ && (rideStillFrames_ < kStillFrames || !cameToIt)) return true;
    if (s.stillFrames < kStillFrames || now < s.readyAt) return true;
    if (s.lastShot >= 0 && now - s.lastShot < kRefireSeconds) return true;
    aimAt_ = e.object;
    double r = options_.aimError * std::sqrt(std::uniform_real_distribution<double>(0, 1)(random_));
    double a = std::uniform_real_distribution<double>(0, 6.283185307179586)(random_);
    aimOffset_ = {static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))};
    // The press goes where no button is, so that it only brings up the cursor.
    InputState& input = engine.Service<InputState>();
    float w = static_cast<float>(input.screenWidth()), h = static_cast<float>(input.screenHeight());
    const Vec2 candidates[] = {
        e.screen, {w * 0.5f, h * 0.5f}, {w * 0.5f, h * 0.35f}, {w * 0.3f, h * 0.5f}, {w * 0.7f, h * 0.5f}};
    pressPoint_ = candidates[0];
    for (Vec2 p : candidates)
        if (!ui::TargetAt(p)) {
            pressPoint_ = p;
            break;
        }
    pressPoint_ = {std::round(pressPoint_.x), std::round(pressPoint_.y)};  // a mouse is at a pixel
    gesture_ = Gesture::AimHover;
    s.lastShot = now;
    return true;
}

bool AutoplayBot::HandleMenus(Engine& engine, const std::vector<ButtonView>& buttons) {
    std::vector<const ButtonView*> levels, modes;
    for (const ButtonView& b : buttons) {
        if (IsNumber(b.name)) {
            levels.push_back(&b);
            continue;
        }
        for (Transform* c : b.object->transform().children())
            if (c->gameObject()->name == "lock status") modes.push_back(&b);
    }
    if (!levels.empty()) {
        std::string mode = ModeKey(engine);
        std::stable_sort(levels.begin(), levels.end(), [](const ButtonView* a, const ButtonView* b) {
            return std::stoi(a->name) < std::stoi(b->name);
        });
        bool waiting = false;  // an open level to play is covered for now (a loading screen)
        for (const ButtonView* b : levels) {
            if (!b->enabled || LevelDone(mode, std::stoi(b->name))) continue;
            if (!Usable(*b)) {
                waiting |= !b->interactable;
                continue;
            }
            chosenMode_ = mode;
            Click(engine, *b);
            return true;
        }
        if (waiting) return false;
        // The first locked level may open by a rewarded video: its watch-ad button sits on it.
        for (const ButtonView* level : levels) {
            if (level->enabled) continue;
            for (const ButtonView& b : buttons)
                if (Usable(b) && IsUnder(b.object, level->object)) {
                    Click(engine, b);
                    return true;
                }
        }
        modesDone_.insert(mode);
        for (const ButtonView& b : buttons)
            if (Usable(b) && Answers(b, kBack)) {
                Click(engine, b);
                return true;
            }
        return false;
    }
    if (!modes.empty()) {
        bool waiting = false;
        for (const ButtonView* b : modes) {
            if (!b->enabled || modesDone_.count(b->name)) continue;
            if (Usable(*b)) {
                Click(engine, *b);
                return true;
            }
            waiting |= !b->interactable;
        }
        if (waiting) return false;
        Finish(engine, "every open mode has been played");
        return true;
    }
    for (const ButtonView& b : buttons)
        if (Usable(b) && Answers(b, kPlay)) {
            Click(engine, b);
            return true;
        }
    return false;
}

bool AutoplayBot::GiveUp(Engine& engine, const std::vector<ButtonView>& buttons) {
    for (const auto* words : {&kLeave, &kPause})
        for (const ButtonView& b : buttons)
            if (Usable(b) && Answers(b, *words)) {
                givenUp_.insert({play_.mode, play_.level});
                Click(engine, b);
                return true;
            }
    return false;
}

bool AutoplayBot::HandleStall(Engine& engine) {
    Camera* camera = Camera::main();
    if (!camera) return false;
    double now = engine.time().time;
    Vec3 position = camera->transform()->position(), forward = camera->transform()->forward();
    Vec3 moved = position - viewPosition_, turned = forward - viewForward_;
    viewPosition_ = position;
    viewForward_ = forward;
    if (moved.Dot(moved) > 1e-8f || turned.Dot(turned) > 1e-8f) {
        viewStillSince_ = now;
        return false;
    }
    if (now - viewStillSince_ < kStallSeconds) return false;
    viewStillSince_ = now;
    InputState& input = engine.Service<InputState>();
    input.QueueKey(KeyCode::UpArrow, true);
    gesture_ = Gesture::KeyUp;
    return false;  // a nudge is no progress: a ride that never moves on still ends the run
}

bool AutoplayBot::Usable(const ButtonView& b) {
    return b.interactable && clicksInScene_[b.object->Path()] < kMaxSameClicks;
}

void AutoplayBot::Click(Engine& engine, const ButtonView& button) {
    InputState& input = engine.Service<InputState>();
    input.QueuePointerPosition(button.centre);
    input.QueueButton(kPrimaryButton, true);
    ++clicksInScene_[button.object->Path()];
    gesture_ = Gesture::ClickUp;
}

void AutoplayBot::StepGesture(Engine& engine) {
    InputState& input = engine.Service<InputState>();
    switch (gesture_) {
        case Gesture::ClickUp:
            input.QueueButton(kPrimaryButton, false);
            gesture_ = Gesture::None;
            Wait(engine, std::max(kClickPause, Reaction()));
            return;
        case Gesture::KeyUp:
            input.QueueKey(KeyCode::UpArrow, false);
            gesture_ = Gesture::None;
            Wait(engine, kClickPause);
            return;
        case Gesture::AimHover:
            // The pointer goes there first: a jump while the button is down would drag the cursor.
            input.QueuePointerPosition(pressPoint_);
            gesture_ = Gesture::AimPress;
            return;
        case Gesture::AimPress:
            input.QueueButton(kPrimaryButton, true);
            lastCursor_.reset();
            lastMotion_ = {};
            steerFrames_ = 0;
            gesture_ = Gesture::AimSteer;
            return;
        case Gesture::AimSteer:
            StepAim(engine);
            return;
        default:
            return;
    }
}

void AutoplayBot::StepAim(Engine& engine) {
    InputState& input = engine.Service<InputState>();
    auto release = [&] {
        input.QueueButton(kPrimaryButton, false);
        gesture_ = Gesture::None;
        if (inLevel_) ++play_.shots;
        if (aimAt_) shotAt_.push_back(aimAt_);
        lastTarget_ = aimAt_;
        rideMovedSinceShot_ = false;
        Wait(engine, kShotPause);
    };
    GameObject* target = aimAt_.Get();
    std::optional<Vec2> cursor = AimCursor(engine);
    if (!target || target->tag != "Enemy" || !target->activeInHierarchy()) {
        aimAt_ = nullptr;
        release();
        return;
    }
    if (!cursor) {
        if (++steerFrames_ > kCursorShowFrames) release();
        return;
    }
    std::optional<Vec2> onScreen;
    for (const EnemyView& e : EnemiesInView(engine))
        if (e.object == target) onScreen = e.screen;
    if (!onScreen) {
        release();
        return;
    }
    float w = static_cast<float>(input.screenWidth()), h = static_cast<float>(input.screenHeight());
    Vec2 goal = *onScreen + aimOffset_;
    goal = {std::clamp(goal.x, 0.0f, w), std::clamp(goal.y, kCursorMargin * h, h - kCursorMargin * h)};
    // How far the cursor followed the last drag step tells how the pointer moves it.
    if (lastCursor_ && Length(lastMotion_) > 0.5f) {
        float followed = Length(*cursor - *lastCursor_) / Length(lastMotion_);
        if (followed > 1e-3f) gain_ = followed;
    }
    Vec2 error = goal - *cursor;
    float distance = Length(error);
    if (distance < kOnTarget || steerFrames_ >= kMaxSteerFrames) {
        release();
        return;
    }
    Vec2 step = distance > kMaxCursorStep ? error * (kMaxCursorStep / distance) : error;
    Vec2 motion = gain_ > 0 ? step * (1.0f / gain_) : error * (kProbeMotion / distance);
    input.QueuePointerMotion(motion);
    lastMotion_ = motion;
    lastCursor_ = cursor;
    ++steerFrames_;
}

}  // namespace kestra
