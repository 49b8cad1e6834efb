// The content checks of the level controller's levels, run by --validate and at load. Index:
// helpers (ancestry, numbers, the level's ride); the waypoints of each level's ride
// (CheckWaypoints); the controller's own settings (CheckController); every level of every
// controller (CheckLevels, LevelsOf); registration (AddLevelContentChecks).
#include "kit/level/LevelContentChecks.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "kit/economy/Kestra_ModeManager.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/session/Kestra_Base.h"
#include "platform/content/ContentChecks.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace kestra {

namespace {

// Looks for faults in authored levels and modes and reports each through the scope, changing
// nothing. CheckLevels is the entry: for each controller that has modes it runs CheckController,
// which goes through the list built by LevelsOf and checks rides, fields and waypoints. In the
// gameplay scene the controller's modes are also compared with the mode manager's template, where
// ReachableModes works out which modes a new game can open. A template checked outside a scene
// goes straight to CheckModeManager, without scene level counts.
bool IsAncestorOrSelf(const GameObject* a, const GameObject* of) {
    for (const Transform* t = &of->transform(); t; t = t->parent())
        if (t->gameObject() == a) return true;
    return false;
}

// Short text for messages: 10 prints as "10" and 0.5 as "0.5". Infinities and NaN are spelled by
// hand because the C library's spelling of them varies by platform.
std::string Number(float v) {
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Why LevelObject names no ride of the level; empty when it does.
std::string RideFault(const Kestra_GameController& controller, const GameModesData& mode,
                      const GameObject* ride) {
    // Has to come first, as the tests below dereference the ride.
    if (!ride) return "refers to nothing";
    // True for the root and for anything above it. ActivateLevel switches off the LevelObject of
    // every level but the current one, so such a ride would take the whole mode down with it.
    if (const GameObject* root = mode.modeObject.Get(); root && IsAncestorOrSelf(ride, root))
        return "'" + ride->Path() + "' is the mode's root";
    // The same danger for the controller: hiding an object that holds it, or one above it, would
    // switch the controller off as well.
    if (ride->GetComponent<Kestra_GameController>() || IsAncestorOrSelf(ride, controller.gameObject()))
        return "'" + ride->Path() + "' is the level controller";
    return {};
}

void CheckRideObject(ContentCheckScope& scope, const Kestra_GameController& controller,
                     const CheckedLevel& l) {
    // An empty string means no fault. LevelsOf uses the same test to decide whether to fill in the
    // ride, so a ride reported here has no waypoints to check.
    std::string fault = RideFault(controller, *l.mode, l.level->LevelObject.Get());
    if (!fault.empty())
        scope.Report(controller.gameObject(),
                     l.field + ".LevelObject: " + fault + ", not a ride of " + l.label);
}

// Needs l.ride to be set, which CheckController makes sure of. The first two faults end the check,
// since the pairwise test would only repeat them.
void CheckWaypoints(ContentCheckScope& scope, const CheckedLevel& l) {
    int count = static_cast<int>(l.waypoints.size());
    if (count < kMinWaypoints) {
        scope.Report(l.ride, "the ride of " + l.label + " has " + std::to_string(count) +
                                 " waypoint(s); it needs at least " + std::to_string(kMinWaypoints) +
                                 " (a start, a stop and an end)");
        return;
    }
    // The length is the sum of the gaps between neighbours, so three points 0.4 apart give 0.8 and
    // are reported as well, not just points that coincide exactly.
    if (l.length < 1) {
        scope.Report(l.ride, "the waypoints of " + l.label + " are all at one point: the ride is " +
                                 Number(l.length) + " units long");
        return;
    }
    // Compares each waypoint with the one before it only; a ride may come back to an earlier
    // point. Waypoints are numbered from 0 in the message, while levels in the label count from 1.
    for (int i = 0; i + 1 < count; ++i)
        if (Distance(l.waypoints[i]->position(), l.waypoints[i + 1]->position()) < 0.01f)
            scope.Report(l.waypoints[i + 1]->gameObject(), "waypoint " + std::to_string(i + 1) + " of " +
                                                               l.label + " is at the point of waypoint " +
                                                               std::to_string(i));
}

// Checks one level's speed, time limit, objectives and reward bands. Each fault gets its own
// report, so one bad field does not hide another.
void CheckLevelFields(ContentCheckScope& scope, const Kestra_GameController& controller,
                      const CheckedLevel& l) {
    const GameObject* self = controller.gameObject();
    const Level_Data& level = *l.level;
    // The finite test is needed for NaN: both comparisons are false for it, and it would pass as a
    // valid speed.
    if (!std::isfinite(level.MoveSpeed) || level.MoveSpeed < kMinMoveSpeed || level.MoveSpeed > kMaxMoveSpeed)
        scope.Report(self, l.field + ".MoveSpeed: " + Number(level.MoveSpeed) + " is not a ride speed of " +
                               Number(kMinMoveSpeed) + " to " + Number(kMaxMoveSpeed) + " (" + l.label + ")");
    // Minutes and Seconds are judged only when the level is time based.
    if (level.isTimeBased) {
        // Widened before multiplying, so that a huge Minutes value cannot overflow an int and wrap
        // into the allowed range.
        long long total = static_cast<long long>(level.Minutes) * 60 + level.Seconds;
        // Each part is tested for its sign as well as the total: 2 minutes and -30 seconds add up
        // to a plausible 90, but are still reported.
        if (level.Minutes < 0 || level.Seconds < 0 || total < kMinTimeLimit || total > kMaxTimeLimit)
            scope.Report(self, l.field + ".Minutes/Seconds: a time limit of " +
                                   std::to_string(level.Minutes) + " min " + std::to_string(level.Seconds) +
                                   " s is not one of " + std::to_string(kMinTimeLimit) + " to " +
                                   std::to_string(kMaxTimeLimit) + " seconds (" + l.label + ")");
    }
    // OnLevelCheck would find no open objective in such a level and treat its first report as a
    // win.
    if (level.Objectives.empty())
        scope.Report(
            self, l.field + ".Objectives: " + l.label + " has no objectives (the ride's end completes one)");
    // Bands are judged one by one, and overlaps are not reported: GiveRewards tries every band, so
    // a share of time left that lies in two of them pays both.
    for (size_t k = 0; k < level.RewardLevels.size(); ++k) {
        const Reward_Data& band = level.RewardLevels[k];
        std::string at = l.field + ".RewardLevels[" + std::to_string(k) + "]";
        if (band.RewardInfo.Amount < 0 || band.RewardInfo.Amount > kMaxRewardAmount)
            scope.Report(self, at + ".RewardInfo.Amount: " + std::to_string(band.RewardInfo.Amount) +
                                   " is not a reward of 0 to " + std::to_string(kMaxRewardAmount) + " (" +
                                   l.label + ")");
        // The order of the two bounds is looked at only when both are in range.
        // CalculateRewardAmount includes both ends, so 100 to 100 is a valid band, while 60 to 40
        // can hold no value.
        if (band.MinTime < 0 || band.MinTime > 100 || band.MaxTime < 0 || band.MaxTime > 100)
            scope.Report(self, at + ": MinTime " + std::to_string(band.MinTime) + " and MaxTime " +
                                   std::to_string(band.MaxTime) + " must be percentages from 0 to 100 (" +
                                   l.label + ")");
        else if (band.MinTime > band.MaxTime)
            scope.Report(self, at + ": MinTime " + std::to_string(band.MinTime) + " is above MaxTime " +
                                   std::to_string(band.MaxTime) + ": the band never pays (" + l.label + ")");
    }
}

// InitializeLevel puts the player at the child with the level's index, so a mode needs at least as
// many children as levels. Spare ones do no harm.
void CheckStartPoints(ContentCheckScope& scope, const Kestra_GameController& controller,
                      const GameModesData& mode, size_t m) {
    std::string field = "Kestra_GameController.gameModes[" + std::to_string(m) + "].modeSpawnPoints";
    const Transform* starts = mode.modeSpawnPoints.Get();
    // A missing spawn parent counts as none, which is a fault only if the mode has levels.
    size_t held = starts ? static_cast<size_t>(starts->childCount()) : 0;
    if (held < mode.levels.size())
        scope.Report(controller.gameObject(), field + ": " + std::to_string(held) + " start point(s) for " +
                                                  std::to_string(mode.levels.size()) + " levels of mode '" +
                                                  ToString(mode.modeType) + "'");
}

// The modes a new game can ever open by winning levels, given each mode's playable level count.
std::set<std::string> ReachableModes(const std::vector<GameModeHandler>& handlers,
                                     const std::map<std::string, int>& playable) {
    std::set<std::string> open;
    // Repeats until a pass opens nothing new, so the order of the list does not matter. With C
    // waiting for B, B for A, and A for nothing, listed in that order, the passes open A, then B,
    // then C, and a fourth ends the loop. Modes that wait for each other never get in.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& h : handlers) {
            std::string name = ToString(h.modeType);
            if (open.count(name)) continue;
            // All conditions must hold; a mode with none opens in the first pass.
            bool met = true;
            for (const auto& c : h.unlockConditions) {
                std::string need = ToString(c.modeType);
                // The needed mode must itself be open, even for a condition of 0 levels.
                auto levels = playable.find(need);
                // Winning a mode's last level opens nothing more: at most count - 1 levels beyond the first.
                if (!open.count(need) || levels == playable.end() || c.levels > levels->second - 1)
                    met = false;
            }
            if (met) {
                open.insert(name);
                grew = true;
            }
        }
    }
    return open;
}

// Checks the manager's modes against themselves and, when sceneLevels is given, against the level
// counts of the scene. A null sceneLevels means that the template is checked alone. Reports go to
// file, the manager's own, while scope.file() names the scene in the messages.
void CheckModeManager(ContentCheckScope& scope, const Kestra_ModeManager& manager, const std::string& file,
                      const std::map<std::string, int>* sceneLevels) {
    const GameObject* self = manager.gameObject();
    const auto& handlers = manager.gameModes;
    if (handlers.empty()) {
        scope.Report(file, self, "Kestra_ModeManager.gameModes: no modes: nothing can be played");
        return;
    }
    // The number of levels of each mode that can really be played; the unlock check below works
    // from this and not from totalLevels.
    std::map<std::string, int> playable;
    for (size_t i = 0; i < handlers.size(); ++i) {
        const GameModeHandler& h = handlers[i];
        std::string at = "Kestra_ModeManager.gameModes[" + std::to_string(i) + "]";
        std::string name = ToString(h.modeType);
        // The first entry keeps its count; the rest of a repeated entry is not checked.
        if (playable.count(name)) {
            scope.Report(file, self, at + ".modeType: mode '" + name + "' is listed twice");
            continue;
        }
        int count = h.totalLevels;
        if (h.totalLevels < 1) {
            scope.Report(file, self,
                         at + ".totalLevels: " + std::to_string(h.totalLevels) + ": mode '" + name +
                             "' needs at least one level");
            // With 0 levels the most a condition can ask for is -1, so a mode waiting for this one
            // cannot open, even if it asks for 0 levels.
            count = 0;
        }
        if (sceneLevels) {
            auto held = sceneLevels->find(name);
            // A mode the scene lacks counts as holding no levels.
            int inScene = held == sceneLevels->end() ? 0 : held->second;
            // A total below 1 has been reported above and would only be reported twice here.
            if (h.totalLevels >= 1 && h.totalLevels != inScene) {
                // With 12 configured and 10 in the scene, levels 11 to 12 cannot be played; with 8
                // configured, levels 9 to 10 are never offered.
                std::string what = h.totalLevels > inScene
                                       ? "levels " + std::to_string(inScene + 1) + " to " +
                                             std::to_string(h.totalLevels) + " cannot be played"
                                       : "levels " + std::to_string(h.totalLevels + 1) + " to " +
                                             std::to_string(inScene) + " are never offered";
                scope.Report(file, self,
                             at + ".totalLevels: " + std::to_string(h.totalLevels) + ", but " + scope.file() +
                                 " holds " + std::to_string(inScene) + " level(s) of mode '" + name +
                                 "': " + what);
            }
            // A level must be both configured and present in the scene to count towards an unlock.
            count = std::min(count, inScene);
        }
        playable[name] = count;
        for (size_t k = 0; k < h.unlockConditions.size(); ++k) {
            const ModeUnlockConditions& c = h.unlockConditions[k];
            if (c.levels < 0)
                scope.Report(file, self,
                             at + ".unlockConditions[" + std::to_string(k) +
                                 "].levels: " + std::to_string(c.levels) + " is negative");
        }
    }
    std::set<std::string> open = ReachableModes(handlers, playable);
    // One report covers the case where nothing opens; the loop below would otherwise repeat it for
    // every mode.
    if (open.empty()) {
        scope.Report(file, self,
                     "Kestra_ModeManager.gameModes: every mode waits for another to open (an unlock cycle): "
                     "nothing can be played in a new game");
        return;
    }
    for (size_t i = 0; i < handlers.size(); ++i) {
        const GameModeHandler& h = handlers[i];
        std::string name = ToString(h.modeType);
        if (open.count(name)) continue;
        // Explains the first condition that fails. The tests mirror those of ReachableModes, so a
        // mode left out of open always gets a reason; a change to one place must be made in the
        // other too.
        std::string why;
        for (const auto& c : h.unlockConditions) {
            std::string need = ToString(c.modeType);
            auto levels = playable.find(need);
            // Must be asked first, because the next test reads the level count through this
            // iterator.
            if (levels == playable.end())
                why = "it waits for mode '" + need + "', which is not configured";
            else if (c.levels > levels->second - 1)
                why = "it waits for " + std::to_string(c.levels) + " won levels of '" + need +
                      "', which has " + std::to_string(levels->second) + " (at most " +
                      std::to_string(std::max(0, levels->second - 1)) + " open beyond its first)";
            else if (!open.count(need))
                why = "it waits for mode '" + need + "', which never opens";
            if (!why.empty()) break;
        }
        scope.Report(file, self,
                     "Kestra_ModeManager.gameModes[" + std::to_string(i) + "].unlockConditions: mode '" +
                         name + "' can never be opened from a new game: " + why);
    }
}

void CheckController(ContentCheckScope& scope, const Kestra_GameController& controller) {
    const GameObject* self = controller.gameObject();
    // Levels per mode in this scene. A mode listed twice keeps its first count, in line with
    // FindModeData, which also returns the first entry.
    std::map<std::string, int> sceneLevels;
    for (size_t m = 0; m < controller.gameModes.size(); ++m) {
        const GameModesData& mode = controller.gameModes[m];
        std::string name = ToString(mode.modeType);
        if (sceneLevels.count(name))
            scope.Report(self, "Kestra_GameController.gameModes[" + std::to_string(m) + "].modeType: mode '" +
                                   name + "' is listed twice");
        else
            sceneLevels[name] = static_cast<int>(mode.levels.size());
        CheckStartPoints(scope, controller, mode, m);
    }
    for (const CheckedLevel& l : LevelsOf(controller)) {
        CheckRideObject(scope, controller, l);
        CheckLevelFields(scope, controller, l);
        // Without a ride there is nothing to walk, and CheckRideObject has already said why.
        if (l.ride) CheckWaypoints(scope, l);
    }

    // The scene the game plays its levels in is checked against the mode manager.
    if (scope.sceneName() != ToString(Scenes::GamePlay)) return;
    std::string file;
    GameObject* root = scope.BuildTemplate(Kestra_ModeManager::kTemplatePath, &file);
    const Kestra_ModeManager* manager = root ? root->GetComponent<Kestra_ModeManager>() : nullptr;
    // With no manager to compare against, the checks of the scene alone have to do.
    if (!manager) return;
    CheckModeManager(scope, *manager, file, &sceneLevels);
    // The two lists are compared in both directions: first for scene modes the manager lacks, then
    // for manager modes the scene lacks or holds at another position.
    std::set<std::string> managed;
    for (const auto& h : manager->gameModes) managed.insert(ToString(h.modeType));
    for (size_t m = 0; m < controller.gameModes.size(); ++m)
        if (std::string name = ToString(controller.gameModes[m].modeType); !managed.count(name))
            scope.Report(self, "Kestra_GameController.gameModes[" + std::to_string(m) + "].modeType: mode '" +
                                   name + "' is not one of " + file + ": its levels are never offered");
    // Position matters as well as presence: if the manager lists A, B and the scene B, A, both
    // entries are reported. A missing mode gets only the first message.
    for (size_t i = 0; i < manager->gameModes.size(); ++i) {
        std::string name = ToString(manager->gameModes[i].modeType);
        if (!sceneLevels.count(name))
            scope.Report(self, "Kestra_GameController.gameModes: mode '" + name + "' of " + file +
                                   " is missing: its levels cannot be played");
        else if (i >= controller.gameModes.size() || ToString(controller.gameModes[i].modeType) != name)
            scope.Report(self, "Kestra_GameController.gameModes[" + std::to_string(i) + "]: mode '" + name +
                                   "' of " + file + " must be entry " + std::to_string(i) +
                                   " here too (the same order)");
    }
}

// Controllers without modes are passed over. When there is no scene name, each root object that
// carries a mode manager is checked by its own level counts.
void CheckLevels(ContentCheckScope& scope) {
    for (auto* controller : scope.world().FindObjectsOfType<Kestra_GameController>(true))
        if (!controller->gameModes.empty()) CheckController(scope, *controller);
    // The mode manager's template alone: its modes and unlock conditions by its own level counts.
    if (scope.sceneName().empty())
        for (GameObject* root : scope.roots())
            if (auto* manager = root->GetComponent<Kestra_ModeManager>())
                CheckModeManager(scope, *manager, scope.file(), nullptr);
}

}  // namespace

// Lists every level of every mode, including those whose ride is faulty; these keep an unset ride
// and no waypoints. The mode and level pointers lead into the controller, so the result must not
// outlive it or a change to its lists.
std::vector<CheckedLevel> LevelsOf(const Kestra_GameController& controller) {
    std::vector<CheckedLevel> out;
    for (size_t m = 0; m < controller.gameModes.size(); ++m) {
        const GameModesData& mode = controller.gameModes[m];
        for (size_t i = 0; i < mode.levels.size(); ++i) {
            CheckedLevel l;
            l.mode = &mode;
            l.level = &mode.levels[i];
            l.index = static_cast<int>(i);
            l.field = "Kestra_GameController.gameModes[" + std::to_string(m) + "].levels[" +
                      std::to_string(i) + "]";
            // Numbered from 1 as the player counts, while the field path above keeps the index
            // from 0.
            l.label = ToString(mode.modeType) + " level " + std::to_string(i + 1);
            GameObject* ride = l.level->LevelObject.Get();
            if (RideFault(controller, mode, ride).empty()) {
                l.ride = ride;
                // Every direct child of the ride counts as a waypoint, in child order; deeper
                // objects do not.
                for (Transform* w : ride->transform().children()) l.waypoints.push_back(w);
                // Written as k + 1 < size because size() - 1 would wrap around on a ride with no
                // children. Waypoints at 0, 3 and 7 along a line give a length of 7.
                for (size_t k = 0; k + 1 < l.waypoints.size(); ++k)
                    l.length += Distance(l.waypoints[k]->position(), l.waypoints[k + 1]->position());
            }
            out.push_back(std::move(l));
        }
    }
    return out;
}

// Hands CheckLevels to the content checks under the name "levels"; until this is called, they do
// not know of it.
void AddLevelContentChecks() {
    AddContentCheck("levels", CheckLevels);
}

}  // namespace kestra
