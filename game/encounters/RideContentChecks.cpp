// The content checks of each level's ride, run by --validate and at load. Index: whether a shot
// can fell each enemy (CheckHittable); the calls that complete tasks and the special tasks they
// reach (Completions, ForeignSpecialTask, CountCalls); whether every objective can be completed
// (CheckObjectives); shown objects, colliders and the enemies events make fire; enemies that fire
// before the briefing is closed (CheckFireBeforeBriefing); one ride (CheckRide); every ride
// (CheckRides); registration (AddRideContentChecks).
#include "game/encounters/RideContentChecks.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/combat/EnemyFire.h"
#include "game/combat/LaunchProjectile.h"
#include "game/scripting/EventsTrigger.h"
#include "game/scripting/PlayerTrigger.h"
#include "game/scripting/SpecialTask.h"
#include "game/scripting/TaskManager.h"
#include "game/tutorial/GameTutorial.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/level/LevelContentChecks.h"
#include "platform/content/ContentChecks.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/motion/PathFollower.h"
#include "platform/physics/Collider.h"

namespace kestra {

namespace {

constexpr float kKillToResume = 1.5f;  // the least a kill holds the ride (the bullet resumes it)
constexpr const char* kEnemyTag = "Enemy";

// One decimal place is enough for the messages: 12.34 gives "12.3".
std::string Seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(s));
    return text;
}

// Whether a shot of the player's weapon can hit the enemy and the hit kills it: the bullet kills
// what it touches only when the touched collider's own object is tagged "Enemy".
void CheckHittable(ContentCheckScope& scope, GameObject* enemy, int ignoreMask, const std::string& label) {
    // Only the enemy's own object is asked, because a hit on a child's collider would be judged by
    // the child's tag. A missing, disabled or trigger collider ends the check, since size and
    // layer then say nothing more. Size and layer do not depend on each other, so both can be
    // reported.
    auto* collider = enemy->GetComponent<Collider>();
    if (!collider) {
        scope.Report(enemy, "this enemy of " + label +
                                " has no collider of its own: the player's shots cannot hit it");
        return;
    }
    const std::string type = collider->TypeName();
    const std::string what = "the collider of this enemy of " + label;
    if (!collider->enabled()) {
        scope.Report(enemy, type + ": " + what + " is disabled: the player's shots cannot hit it");
        return;
    }
    if (collider->isTrigger) {
        scope.Report(enemy, type + ".isTrigger: " + what + " is a trigger, which shots pass through");
        return;
    }
    // Measured with the object's world scale: a 1-unit box on an object scaled to 0.01 is a target
    // 0.01 units across.
    ColliderShape shape = collider->Shape(enemy->transform().lossyScale());
    float smallest = 0;
    std::string field = type + ".radius";
    switch (shape.kind) {
        case ShapeKind::Box:
            // The thinnest side decides, as a full width: half extents of 0.5, 1 and 0.1 give 0.2.
            smallest = 2 * std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
            field = type + ".size";
            break;
        case ShapeKind::Sphere:
        case ShapeKind::Capsule:
            // A capsule is never thinner than its diameter, so its height does not matter here.
            smallest = 2 * shape.radius;
            break;
    }
    // Written as a negated comparison so that a size that is not a number is reported too; a plain
    // "less than" would let it pass.
    if (!(smallest >= kMinTargetSize)) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(smallest));
        scope.Report(enemy, field + ": " + what + " is " + text +
                                " units across at its thinnest (with the object's scale): too small for the "
                                "player's shots to hit");
    }
    // The range is tested first because shifting by a negative number or by 32 and more is
    // undefined. For layer 8 the bit is 256, so a mask of 256 reports the enemy.
    if (enemy->layer < 0 || enemy->layer > 31 || (ignoreMask & (1 << enemy->layer)) != 0)
        scope.Report(enemy, "layer: this enemy of " + label + " is on layer " + std::to_string(enemy->layer) +
                                ", which the player's shots pass through (LaunchProjectile.IgnoreMe " +
                                std::to_string(ignoreMask) + ")");
}

// Adds the parent before its children, down the whole tree. A null root adds nothing, so a level
// without scenery needs no test at the call.
void Collect(GameObject* root, std::vector<GameObject*>& out) {
    if (!root) return;
    out.push_back(root);
    for (Transform* c : root->transform().children()) Collect(c->gameObject(), out);
}

// Calls of the level's configured events that complete a task, and the names they complete.
struct Completions {
    // Each unnamed call counts by itself, while a name counts once however many events report it.
    // Two unnamed calls and three reports of one name make 3.
    int unnamed = 0;
    std::set<std::string> names;
    int Count() const { return unnamed + static_cast<int>(names.size()); }
};

// A call without a target or a method is not counted. The method is matched by its registered
// name, so renaming TaskComplete there would make every objective look impossible.
bool CompletesTask(const PersistentCall& call) {
    return call.target.Get() && dynamic_cast<TaskManager*>(call.target.Get()) && call.method &&
           call.method->name == "TaskComplete";
}

// The special task that a named report on this level stops at: the first of that name, when it
// belongs to another level (the report then counts nothing); none otherwise.
const SpecialTask* ForeignSpecialTask(const TaskManager& tasks, const std::string& name, int levelNo) {
    // The first task with the name decides, even if a later one fits. With "Gate" given to level 2
    // and then to level 3, a report on level 3 returns the level 2 entry.
    for (const SpecialTask& t : tasks.specialTasks)
        if (t.taskName == name) return t.levelNo != levelNo ? &t : nullptr;
    return nullptr;
}

// Sorts the completing calls of one event into unnamed and named ones. Unnamed calls are added to
// ways here; names are added by CheckObjectives once all events are read, so that each is listed
// once.
void CountCalls(ContentCheckScope& scope, const GameObject* owner, const char* eventName,
                const EventBase& event, const CheckedLevel& l, Completions& out,
                std::vector<std::string>& ways) {
    for (const PersistentCall& call : event.persistentCalls()) {
        if (!CompletesTask(call)) continue;
        const auto* name = std::get_if<std::string>(&call.argument);
        if (!name) {
            ++out.unnamed;
            ways.push_back(std::string(eventName) + " of '" + owner->Path() + "'");
            continue;
        }
        const auto* tasks = static_cast<const TaskManager*>(call.target.Get());
        // l.index starts at 0 and levelNo at 1, so the first level is compared as 1.
        if (const SpecialTask* foreign = ForeignSpecialTask(*tasks, *name, l.index + 1)) {
            scope.Report(owner, std::string(eventName) + " reports task '" + *name + "', which " +
                                    tasks->gameObject()->name + "'s specialTasks give to level " +
                                    std::to_string(foreign->levelNo) + ": it never counts on " + l.label);
            continue;
        }
        out.names.insert(*name);
    }
}

// Looks only at the method called and not at the task name; a name that belongs to another level
// is reported by CountCalls.
bool AnyCompletes(const EventBase& event) {
    return std::any_of(event.persistentCalls().begin(), event.persistentCalls().end(), CompletesTask);
}

// A call counts as wired when it has a method and either a component or an object as its target.
bool AnyWired(const EventBase& event) {
    return std::any_of(
        event.persistentCalls().begin(), event.persistentCalls().end(),
        [](const PersistentCall& c) { return c.method && (c.target.Get() || c.targetObject.Get()); });
}

// Counts the ways in which the level can complete an objective and compares that with the number
// of objectives. The count is an upper limit: it does not ask whether the player can reach each
// trigger. Finish points are then looked at one by one, because a gate that is wired wrongly can
// be named exactly.
void CheckObjectives(ContentCheckScope& scope, const Kestra_GameController& controller, const CheckedLevel& l,
                     const std::vector<GameObject*>& objects) {
    const GameObject* self = controller.gameObject();
    const Level_Data& level = *l.level;
    Completions done;
    std::vector<std::string> ways;
    const PathFollower* walker = controller.Walker.Get();
    // A ride that runs once completes one objective when it ends; a looping ride has no end to
    // count. Without a Walker the ride is taken to run once.
    if (!walker || walker->loopType == PathLoopType::Once) {
        ++done.unnamed;
        ways.push_back("the ride's end");
    }
    // An object can be met twice, for instance as a finish point that also lies in the scenery.
    // Counting it again would hide a missing way to complete an objective.
    std::set<const GameObject*> seen;
    auto countIn = [&](GameObject* o) {
        if (!seen.insert(o).second) return;
        for (auto* t : o->GetComponents<PlayerTrigger>()) {
            CountCalls(scope, o, "PlayerTrigger.afterEvent", t->afterEvent, l, done, ways);
            CountCalls(scope, o, "PlayerTrigger.onTriggerExitEvent", t->onTriggerExitEvent, l, done, ways);
        }
        for (auto* t : o->GetComponents<EventsTrigger>()) {
            CountCalls(scope, o, "EventsTrigger.enableEvent", t->enableEvent, l, done, ways);
            CountCalls(scope, o, "EventsTrigger.disableEvent", t->disableEvent, l, done, ways);
        }
        // A message tutorial completes one objective after its last message.
        if (!o->GetComponents<GameTutorial>().empty()) {
            ++done.unnamed;
            ways.push_back("the tutorial '" + o->Path() + "'");
        }
    };
    for (GameObject* o : objects) countIn(o);
    // Finish points may lie outside both the ride and the scenery, so they are added separately.
    for (const auto& objective : level.Objectives)
        if (GameObject* f = objective.FinishPoint.Get()) countIn(f);
    for (const auto& name : done.names) ways.push_back("task '" + name + "'");

    for (size_t k = 0; k < level.Objectives.size(); ++k) {
        GameObject* gate = level.Objectives[k].FinishPoint.Get();
        if (!gate) continue;
        std::string at = l.field + ".Objectives[" + std::to_string(k) + "].FinishPoint";
        for (auto* trigger : gate->GetComponents<PlayerTrigger>()) {
            // One event that completes a task is enough, on entering or on leaving. The two
            // messages separate a trigger wired to nothing from one that is wired to other things
            // only.
            if (!AnyWired(trigger->afterEvent) && !AnyWired(trigger->onTriggerExitEvent)) {
                scope.Report(self, at + ": the PlayerTrigger of '" + gate->Path() +
                                       "' is wired to nothing: " + l.label + " can never be won");
            } else if (!AnyCompletes(trigger->afterEvent) && !AnyCompletes(trigger->onTriggerExitEvent)) {
                scope.Report(self, at + ": the PlayerTrigger of '" + gate->Path() +
                                       "' completes no task (no TaskManager.TaskComplete): " + l.label +
                                       " can never be won");
            }
            // Any one trigger collider on the gate will do; solid ones beside it do no harm.
            auto colliders = gate->GetComponents<Collider>();
            if (std::none_of(colliders.begin(), colliders.end(),
                             [](const Collider* c) { return c->isTrigger; }))
                scope.Report(self,
                             at + ": '" + gate->Path() +
                                 "' has a PlayerTrigger but no trigger collider: the ride never sets it off");
        }
    }
    int possible = done.Count();
    if (static_cast<int>(level.Objectives.size()) > possible) {
        std::string list;
        for (const auto& w : ways) list += (list.empty() ? "" : ", ") + w;
        // Which objectives go short cannot be told from a count, so the last ones are named. With
        // 5 objectives and 3 ways, indexes 3 and 4 are reported.
        for (size_t k = static_cast<size_t>(possible); k < level.Objectives.size(); ++k)
            scope.Report(self, l.field + ".Objectives[" + std::to_string(k) +
                                   "]: no level event can complete it: " + l.label + " has " +
                                   std::to_string(level.Objectives.size()) + " objectives and " +
                                   std::to_string(possible) + " way(s) to complete one (" +
                                   (list.empty() ? std::string("none") : list) + ")");
    }
}

// Whether the object is shown when its level is: it and its parents up to the level's own
// objects are active (the level's ride and scenery are switched on at set-up).
bool ShownWithLevel(const GameObject* o, const std::set<const GameObject*>& levelRoots) {
    // The walk starts at the object itself. A level root ends it before its own active flag is
    // read, because set-up switches that root on. An object under no root has to be active all the
    // way up.
    for (const Transform* t = &o->transform(); t; t = t->parent()) {
        if (levelRoots.count(t->gameObject())) return true;
        if (!t->gameObject()->activeSelf()) return false;
    }
    return true;
}

bool Contains(const Collider& collider, Vec3 point) {
    const Transform& t = collider.gameObject()->transform();
    Vec3 scale = t.lossyScale();
    Vec3 local = t.InverseTransformPoint(point) - collider.center;
    return collider.Shape(scale).Contains({local.x * scale.x, local.y * scale.y, local.z * scale.z});
}

// The enemies an event makes fire.
std::vector<const GameObject*> FiredBy(const EventBase& event) {
    // An enemy appears once for each call that makes it fire, so two such calls list it twice.
    std::vector<const GameObject*> out;
    for (const PersistentCall& call : event.persistentCalls())
        if (auto* fire = dynamic_cast<EnemyFire*>(call.target.Get());
            fire && call.method && call.method->name == "Fire")
            out.push_back(fire->gameObject());
    return out;
}

// Until the player has read the briefing and closed it, the ride and the timer wait; an enemy that
// fires on its own before then shoots at a player who cannot aim yet.
void CheckFireBeforeBriefing(ContentCheckScope& scope, const CheckedLevel& l,
                             const std::vector<GameObject*>& objects, const Transform* start) {
    // These objects are switched on at set-up, so their own inactive flag must not hide what is
    // under them. A level without scenery puts a null in the set, which no object on the walk
    // matches.
    std::set<const GameObject*> roots{l.ride, l.level->Env.Get()};
    // The first task's finish point is shown at set-up as well.
    if (!l.level->Objectives.empty())
        if (const GameObject* first = l.level->Objectives.front().FinishPoint.Get()) roots.insert(first);
    for (GameObject* o : objects) {
        if (!ShownWithLevel(o, roots)) continue;
        // An enable event needs no action by the player, so every enemy it makes fire is reported,
        // whatever the delay.
        for (auto* trigger : o->GetComponents<EventsTrigger>())
            for (const GameObject* enemy : FiredBy(trigger->enableEvent))
                scope.Report(o, "EventsTrigger.enableEvent makes '" + enemy->name + "' fire " +
                                    Seconds(trigger->enableDelay) + " s after " + l.label +
                                    " is shown, before the briefing can be dismissed");
        // Without a known starting place it cannot be told which triggers the player starts in, so
        // only the enable events are checked.
        if (!start) continue;
        for (auto* trigger : o->GetComponents<PlayerTrigger>()) {
            auto fired = FiredBy(trigger->afterEvent);
            if (fired.empty()) continue;
            for (const Collider* c : o->GetComponents<Collider>())
                if (c->isTrigger && Contains(*c, start->position())) {
                    scope.Report(o, "PlayerTrigger.afterEvent makes '" + fired.front()->name +
                                        "' fire as soon as " + l.label +
                                        " is shown (its trigger holds the ride's start), before the "
                                        "briefing can be dismissed");
                    // One report for each trigger is enough, even when several of its colliders
                    // hold the start; the message names the first enemy fired.
                    break;
                }
        }
    }
}

// Gathers the ride's and scenery's objects once and uses that list for the enemy, objective and
// briefing checks. The gunmen are counted on the waypoints before the time limit is looked at,
// because each of them adds to the shortest possible time.
void CheckRide(ContentCheckScope& scope, const Kestra_GameController& controller, const CheckedLevel& l,
               int ignoreMask, const Transform* start) {
    const GameObject* self = controller.gameObject();
    std::vector<GameObject*> objects;
    Collect(l.ride, objects);
    Collect(l.level->Env.Get(), objects);

    int gunmen = 0;
    int count = static_cast<int>(l.waypoints.size());
    for (int i = 0; i < count; ++i) {
        Transform* w = l.waypoints[i];
        if (w->childCount() == 0) continue;
        // The same rule as in CameraInputDemo::OnWaypointChange: only the first child counts, and
        // only with the enemy tag. The two must change together.
        GameObject* held = w->GetChild(0)->gameObject();
        if (!held->CompareTag(kEnemyTag)) continue;
        ++gunmen;
        if (i == 0)
            scope.Report(
                held,
                "gunman on the first waypoint of " + l.label +
                    ": he holds the ride before it starts and fires before the briefing can be dismissed");
        else if (i == count - 1)
            scope.Report(held, "gunman on the last waypoint of " + l.label +
                                   ": the ride ends there and never stops for him");
        // Tested apart from the position, so a gunman on the first or last waypoint can get a
        // second report.
        if (!held->GetComponent<EnemyFire>())
            scope.Report(held, "gunman of " + l.label + " has no EnemyFire: the ride does not stop for him");
    }
    if (count >= kMinWaypoints && gunmen == 0)
        scope.Report(l.ride, "the ride of " + l.label +
                                 " is empty: no waypoint holds a gunman (a first child tagged \"" +
                                 std::string(kEnemyTag) + "\")");
    // Covers every tagged enemy of the level, not just those that hold the ride.
    for (GameObject* o : objects)
        if (o->CompareTag(kEnemyTag)) CheckHittable(scope, o, ignoreMask, l.label);

    // The shortest the level can take: the ride at its speed, and each kill holding it.
    const Level_Data& level = *l.level;
    // Widened before multiplying so that a very large Minutes value cannot overflow: 1 minute and
    // 30 seconds give 90.
    long long limit = static_cast<long long>(level.Minutes) * 60 + level.Seconds;
    // The estimate is made only for a limit and a speed within their allowed ranges; outside them
    // the division would give a meaningless time.
    if (level.isTimeBased && limit >= kMinTimeLimit && limit <= kMaxTimeLimit &&
        std::isfinite(level.MoveSpeed) && level.MoveSpeed >= kMinMoveSpeed &&
        level.MoveSpeed <= kMaxMoveSpeed) {
        // A path of 120 units at speed 4 takes 30 s, and 6 gunmen add 9 s, so the least is 39 s. A
        // limit of exactly 39 is reported too, as it leaves no time to spare.
        float least = l.length / level.MoveSpeed + kKillToResume * static_cast<float>(gunmen);
        if (least >= static_cast<float>(limit))
            scope.Report(self, l.field + ".Minutes/Seconds: the time limit of " + std::to_string(limit) +
                                   " s is shorter than " + l.label + " takes at the least (" +
                                   Seconds(least) + " s: the ride at MoveSpeed and " +
                                   Seconds(kKillToResume) + " s after each of " + std::to_string(gunmen) +
                                   " gunmen)");
    }
    CheckObjectives(scope, controller, l, objects);
    CheckFireBeforeBriefing(scope, l, objects, start);
}

void CheckRides(ContentCheckScope& scope) {
    auto controllers = scope.world().FindObjectsOfType<Kestra_GameController>(true);
    if (controllers.empty()) return;
    // One weapon stands for the whole scene. Without one the mask is 0, so no layer from 0 to 31
    // is reported as passed through.
    const LaunchProjectile* weapon = scope.world().FindObjectOfType<LaunchProjectile>(true);
    int ignoreMask = weapon ? weapon->IgnoreMe : 0;
    for (auto* controller : controllers) {
        if (controller->gameModes.empty()) continue;
        std::vector<GameObject*> tutorial;
        // The tutorial ride gets only the hit test; objectives, time limit and briefing are
        // checked for the levels below.
        Collect(controller->TuturialLevel.Get(), tutorial);
        for (GameObject* o : tutorial)
            if (o->CompareTag(kEnemyTag)) CheckHittable(scope, o, ignoreMask, "the tutorial ride");
        for (const CheckedLevel& l : LevelsOf(*controller)) {
            // A ride that is missing, has too few waypoints or is shorter than 1 unit is passed
            // over, since the later checks need a real path.
            if (!l.ride || static_cast<int>(l.waypoints.size()) < kMinWaypoints || l.length < 1) continue;
            // The level's start is the spawn point with the same index. When there are fewer spawn
            // points than levels, start is null and the trigger part of the briefing check is left
            // out.
            const Transform* starts = l.mode->modeSpawnPoints.Get();
            const Transform* start =
                starts && l.index < starts->childCount() ? starts->GetChild(l.index) : nullptr;
            CheckRide(scope, *controller, l, ignoreMask, start);
        }
    }
}

}  // namespace

// Only adds CheckRides to the list of content checks under the name "rides";
// RegisterEncountersTypes calls it before it registers the ride's components.
void AddRideContentChecks() {
    AddContentCheck("rides", CheckRides);
}

}  // namespace kestra
