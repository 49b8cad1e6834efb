// `kestra --validate` on the real content with one fault laid in: each row takes a fresh copy of
// the shipped content, changes one file the way a level designer could, and expects the
// validator's message naming the file, the object and the field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/RegisterGameTypes.h"
#include "kit/RegisterKitTypes.h"
#include "platform/RegisterPlatformTypes.h"
#include "platform/content/Validator.h"
#include "platform/core/Value.h"
#include "platform/io/Files.h"

namespace kestra::test {
namespace {

namespace fs = std::filesystem;

// Damages copies of the shipped content one fault at a time and checks that ValidateContent names
// the fault. Rows() builds the table; each Row pairs a file with a Mutation that edits its parsed
// JSON in place, mostly through the small lookup helpers. For each row the fixture copies the
// content to a folder of its own, then the test parses the file, applies the change, writes it
// back, validates the folder and looks for one matching problem line. The types must be registered
// before validating. A separate test expects no problems in the unchanged content, which is the
// baseline the rows start from.
constexpr const char* kGamePlay = "scenes/GamePlay.json";
constexpr const char* kModes = "templates/Runtime Prefabs/Kestra_ModeManager.json";
constexpr const char* kGunman = "templates/Levels/Gunman.json";
constexpr const char* kLevel4 = "templates/Levels/Default/Level 4.json";
constexpr const char* kSettings = "settings.json";

using Mutation = std::function<void(Value& file)>;

// Every part in `expected` has to occur in the same problem line, in any order, so a row can leave
// out the text between them. `name` also becomes the test's name once other characters are turned
// into underscores, so names must still differ after that.
struct Row {
    const char* name;
    const char* file;  // under the content folder
    Mutation change;
    std::vector<std::string> expected;  // parts of one problem line
    const char* reportedIn = nullptr;   // the file the line names, when not `file`
};

// The object of a scene or template tree with this id (or, with byName, this name).
Value* FindObject(Value& node, const std::string& key, bool byName = false) {
    // Searches depth first and tests the node before its descendants, so the first match in file
    // order wins. The result points into the tree, which lets callers edit in place; it stays
    // usable only until an array holding it is resized or replaced.
    if (node.IsObject()) {
        const Value* v = node.Find(byName ? "name" : "id");
        if (v && v->IsString() && v->AsString() == key) return &node;
        // A scene keeps its roots under "objects" and an object keeps its own under "children";
        // trying both lets one search serve scenes, templates and subtrees.
        for (const char* list : {"objects", "children"})
            if (Value* children = node.Find(list); children && children->IsArray())
                for (Value& c : children->AsArray())
                    if (Value* found = FindObject(c, key, byName)) return found;
    }
    return nullptr;
}

// Returns the first component of the type. The object must have a "components" array; if the type
// is not in it, the throw fails the row instead of letting it change nothing.
Value& Component(Value& object, const std::string& type) {
    for (Value& c : object.Find("components")->AsArray())
        if (c.Find("type")->AsString() == type) return c;
    throw std::runtime_error("no component " + type);
}

// Most callers dereference FindObject's result directly, so the ids used here and in the rows must
// exist in the shipped content.
Value& Controller(Value& scene) {
    return Component(*FindObject(scene, "controller"), "Kestra_GameController");
}
Value& Mode(Value& scene, int m) {
    return Controller(scene).Find("gameModes")->AsArray()[m];
}
// Indexes count from 0 while the validator's level numbers count from 1: Level(scene, 0, 0) is
// reported as "Default level 1" and also as gameModes[0].levels[0].
Value& Level(Value& scene, int m, int l) {
    return Mode(scene, m).Find("levels")->AsArray()[l];
}
// Reads the mode manager's own "gameModes" list, not the scene's list of the same key. The
// template's root object carries the component, so no search by id is needed.
Value& Handler(Value& modes, int m) {
    return Component(modes, "Kestra_ModeManager").Find("gameModes")->AsArray()[m];
}
// A plain array of three numbers, which also serves for collider sizes in the rows.
Value Position(double x, double y, double z) {
    Value p = Value::MakeArray();
    p.Push(x);
    p.Push(y);
    p.Push(z);
    return p;
}
// Builds the { "ref": id } form in which a field points at another object of the scene.
Value Ref(const std::string& id) {
    Value r = Value::MakeObject();
    r.Set("ref", id);
    return r;
}
// Default level 1's ride keeps only its first `keep` waypoints.
Mutation KeepWaypoints(size_t keep) {
    // The edit is returned as a function because the table is built before any file is read.
    // resize drops waypoints from the end; a `keep` above the present count would add empty values
    // instead.
    return [keep](Value& scene) { FindObject(scene, "d1")->Find("children")->AsArray().resize(keep); };
}
Mutation Speed(double speed) {
    return [speed](Value& scene) { Level(scene, 0, 0).Set("MoveSpeed", speed); };
}
// Both fields are set so that the shipped value of the other cannot add to the limit: TimeLimit(0,
// 10) means ten seconds in all.
Mutation TimeLimit(int64_t minutes, int64_t seconds) {
    return [=](Value& scene) {
        Level(scene, 0, 0).Set("Minutes", minutes);
        Level(scene, 0, 0).Set("Seconds", seconds);
    };
}
// Handler 1 is the mode 'Endless', as the messages of the totalLevels rows show.
Mutation TotalLevels(int count) {
    return [count](Value& modes) { Handler(modes, 1).Set("totalLevels", count); };
}
// Replaces the whole list of mode m with a single condition, so shipped conditions cannot mix with
// the one under test. The lambda copies the `mode` pointer, not its text, so the argument has to
// outlive the table, as string literals do.
Mutation Condition(int m, const char* mode, int levels) {
    return [=](Value& file) {
        Value c = Value::MakeObject();
        c.Set("modeType", mode);
        c.Set("levels", levels);
        Value list = Value::MakeArray();
        list.Push(c);
        Handler(file, m).Set("unlockConditions", list);
    };
}
// Here too only the pointers are captured, so pass string literals.
Mutation Setting(const char* key, const char* value) {
    return [=](Value& settings) { settings.Set(key, value); };
}
// The ride of Default level 4 (a template): waypoint `index`'s content becomes a gunman.
Mutation GunmanAt(int index) {
    return [index](Value& level) {
        Value& ride = *FindObject(level, "Ride", true);
        auto& waypoints = ride.Find("children")->AsArray();
        // A negative index counts from the end. The sum is unsigned and wraps round to the right
        // place: with 8 waypoints, -1 gives 7.
        Value& w = waypoints[index < 0 ? waypoints.size() + index : static_cast<size_t>(index)];
        Value gunman = Value::MakeObject();
        // An instance of the gunman template with only its name and position set here; the name is
        // what the expected object path ends in.
        gunman.Set("instance", "Levels/Gunman");
        gunman.Set("name", "Moved Gunman");
        gunman.Set("transform", Value::Object{{"position", Position(2, 0.9, 8)}});
        // Overwrites the first child instead of adding one, so the waypoint must already have a
        // child. The rest of the ride stays as shipped.
        w.Find("children")->AsArray()[0] = gunman;
    };
}

const std::vector<Row>& Rows() {
    // A function-local static is built on the first call, so it is ready whenever the suite's
    // instantiation asks for it.
    static const std::vector<Row> rows = {
        {"no waypoints", kGamePlay, KeepWaypoints(0), {"object 'Default Mode/Level 1'", "has 0 waypoint(s)"}},
        {"one waypoint",
         kGamePlay,
         KeepWaypoints(1),
         {"Default level 1 has 1 waypoint(s); it needs at least 3"}},
        {"two waypoints", kGamePlay, KeepWaypoints(2), {"Default level 1 has 2 waypoint(s)"}},
        {"waypoints at one point",
         kGamePlay,
         [](Value& scene) {
             // The number of waypoints stays as shipped, so the fault is the ride's lack of
             // length, not a missing waypoint.
             for (Value& w : FindObject(scene, "d1")->Find("children")->AsArray())
                 w.Set("transform", Value::Object{{"position", Position(4, 0, 4)}});
         },
         {"object 'Default Mode/Level 1'", "waypoints of Default level 1 are all at one point"}},
        {"speed 0",
         kGamePlay,
         Speed(0),
         {"object 'Level Controller'", "gameModes[0].levels[0].MoveSpeed: 0 is not a ride speed"}},
        {"negative speed", kGamePlay, Speed(-6), {"levels[0].MoveSpeed: -6 is not a ride speed"}},
        {"huge speed", kGamePlay, Speed(1e30), {"levels[0].MoveSpeed: 1e+30 is not a ride speed"}},
        {"tiny speed", kGamePlay, Speed(1e-30), {"levels[0].MoveSpeed: 1e-30 is not a ride speed"}},
        {"time limit 0",
         kGamePlay,
         TimeLimit(0, 0),
         {"levels[0].Minutes/Seconds: a time limit of 0 min 0 s"}},
        {"negative time limit",
         kGamePlay,
         TimeLimit(0, -30),
         {"levels[0].Minutes/Seconds: a time limit of 0 min -30 s"}},
        {"time limit INT_MAX",
         kGamePlay,
         TimeLimit(INT_MAX, 0),
         {"a time limit of 2147483647 min 0 s is not one of"}},
        {"time limit shorter than the ride",
         kGamePlay,
         TimeLimit(0, 10),
         {"levels[0].Minutes/Seconds: the time limit of 10 s is shorter than Default level 1 takes"}},
        {"no objectives",
         kGamePlay,
         [](Value& s) { Level(s, 0, 1).Set("Objectives", Value::MakeArray()); },
         {"gameModes[0].levels[1].Objectives: Default level 2 has no objectives"}},
        {"negative reward",
         kGamePlay,
         [](Value& s) {
             // INT_MIN still fits a 32-bit integer; it is the lower bound of 0 that rules it out.
             Level(s, 0, 0)
                 .Find("RewardLevels")
                 ->AsArray()[0]
                 .Find("RewardInfo")
                 ->Set("Amount", int64_t{INT_MIN});
         },
         {"levels[0].RewardLevels[0].RewardInfo.Amount: -2147483648 is out of range: expected an amount from "
          "0 to "
          "2147483647"}},
        {"band upside down",
         kGamePlay,
         [](Value& s) {
             // No time can be both at least 80 and at most 20, though each value alone is an
             // ordinary number.
             Value& band = Level(s, 0, 0).Find("RewardLevels")->AsArray()[0];
             band.Set("MinTime", 80);
             band.Set("MaxTime", 20);
         },
         {"levels[0].RewardLevels[0]: MinTime 80 is above MaxTime 20"}},
        {"LevelObject is the mode's root",
         kGamePlay,
         [](Value& s) { Level(s, 0, 0).Set("LevelObject", Ref("defaultMode")); },
         {"levels[0].LevelObject: 'Default Mode' is the mode's root"}},
        {"LevelObject is the controller",
         kGamePlay,
         [](Value& s) { Level(s, 0, 0).Set("LevelObject", Ref("controller")); },
         {"levels[0].LevelObject: 'Level Controller' is the level controller"}},
        {"LevelObject is nothing",
         kGamePlay,
         [](Value& s) { Level(s, 0, 0).Set("LevelObject", nullptr); },
         {"levels[0].LevelObject: refers to nothing"}},
        {"gunman on the first waypoint",
         kLevel4,
         GunmanAt(0),
         {"Level 4/Ride/Waypoint 0/Moved Gunman", "first waypoint of Default level 4",
          "fires before the briefing can be dismissed"}},
        {"gunman on the last waypoint",
         kLevel4,
         GunmanAt(-1),
         {"Ride/Waypoint 7/Moved Gunman", "last waypoint of Default level 4"}},
        {"empty ride",
         kLevel4,
         [](Value& level) {
             // The waypoints themselves stay, and the first child of each becomes a bare named
             // object without components. The message is therefore about an empty ride, not a
             // short one.
             for (Value& w : FindObject(level, "Ride", true)->Find("children")->AsArray()) {
                 Value look = Value::MakeObject();
                 look.Set("name", "Look Point");
                 w.Find("children")->AsArray()[0] = look;
             }
         },
         {"object 'Default Mode/Level 4/Ride'", "the ride of Default level 4 is empty"}},
        {"totalLevels 12",
         kModes,
         TotalLevels(12),
         {"Kestra_ModeManager.json: object 'Kestra_ModeManager'", "gameModes[1].totalLevels: 12, but",
          "holds 6 level(s) of mode 'Endless': levels 7 to 12 cannot be played"}},
        {"totalLevels 3",
         kModes,
         TotalLevels(3),
         {"gameModes[1].totalLevels: 3, but", "levels 4 to 6 are never offered"}},
        {"totalLevels 0",
         kModes,
         TotalLevels(0),
         {"gameModes[1].totalLevels: 0: mode 'Endless' needs at least one level"}},
        {"totalLevels -5", kModes, TotalLevels(-5), {"gameModes[1].totalLevels: -5"}},
        {"unlock cycle",
         kModes,
         Condition(0, "Simulator", 3),
         {"an unlock cycle", "nothing can be played in a new game"}},
        {"mode out of reach",
         kModes,
         Condition(2, "Endless", 6),
         {"gameModes[2].unlockConditions: mode 'Simulator' can never be opened from a new game",
          "waits for 6 won levels of 'Endless', which has 6"}},
        {"mode missing from the scene",
         kGamePlay,
         [](Value& s) { Controller(s).Find("gameModes")->AsArray().pop_back(); },
         {"object 'Level Controller'", "gameModes: mode 'Simulator' of", "is missing"}},
        {"mode listed twice",
         kGamePlay,
         [](Value& s) { Mode(s, 2).Set("modeType", "Endless"); },
         {"gameModes[2].modeType: mode 'Endless' is listed twice"}},
        {"data folder absolute",
         kSettings,
         Setting("dataFolderName", "/abs"),
         {"settings.json: dataFolderName '/abs' is not a plain folder name"}},
        {"data folder climbing",
         kSettings,
         Setting("dataFolderName", "../.."),
         {"settings.json: dataFolderName '../..' is not a plain folder name"}},
        {"file address",
         kSettings,
         Setting("privacyPolicyUrl", "file:///etc/passwd"),
         {"privacyPolicyUrl 'file:///etc/passwd' is not an http:// or https:// address"}},
        {"script address",
         kSettings,
         Setting("moreGamesUrl", "javascript:alert(1)"),
         {"moreGamesUrl 'javascript:alert(1)' is not an http:// or https:// address"}},
        {"untimed level's only gunman cannot be hit",
         kGamePlay,
         [](Value& s) {
             // Looking for the gunman inside the ride, not the whole scene, ties the edit to this
             // level.
             Value& ride = *FindObject(s, "d2");
             Value& gunman = *FindObject(ride, "d2a");
             Value box = Value::MakeObject();
             box.Set("type", "BoxCollider");
             box.Set("size", Position(0, 0, 0));
             Value fire = Value::MakeObject();
             fire.Set("type", "EnemyFire");
             fire.Set("DoNotfire", true);
             // Replaces all the gunman's components, so the collider of size 0 is the only one
             // left on it.
             gunman.Set("components", Value::Array{box, fire});
             // The other gunmen of the ride give way to look points.
             for (const char* other : {"d2b", "d2c"})
                 if (Value* o = FindObject(ride, other)) {
                     // Each of the other gunmen is overwritten in place, so the `gunman` reference
                     // and the order of the waypoints' children are not disturbed. An id that is
                     // not found is passed over.
                     Value look = Value::MakeObject();
                     look.Set("name", "Look Point");
                     *o = look;
                 }
         },
         {"object 'Default Mode/Level 2/Waypoint 1/Enemy A'",
          "BoxCollider.size: the collider of this enemy of Default level 2",
          "too small for the player's shots to hit"}},
        // The gunmen are instances of Levels/Gunman: a fault in it shows on each instance, named
        // in the file that places it.
        {"enemy on a layer shots pass through",
         kGunman,
         [](Value& g) { g.Set("layer", 5); },
         {"object 'Default Mode/Level 1/Waypoint 1/Enemy A'",
          "layer: this enemy of Default level 1 is on layer 5, which the player's shots pass through"},
         kGamePlay},
        {"enemy collider a trigger",
         kGunman,
         [](Value& g) { Component(g, "BoxCollider").Set("isTrigger", true); },
         {"object 'Default Mode/Level 1/Waypoint 1/Enemy A'",
          "BoxCollider.isTrigger: the collider of this enemy of Default level 1 is a trigger"},
         kGamePlay},
        {"an enemy fired on a timer before the briefing",
         kLevel4,
         [](Value& level) {
             // Enemy B stands on waypoint 3, away from both ends of the ride, so its place is not
             // the fault. What is wrong is the timer, which calls its Fire one second after being
             // enabled; enableDelay 1 appears as "1.0 s" in the message.
             Value fire =
                 ParseJson(R"({ "name": "Ambush", "components": [ { "type": "EventsTrigger", "enableDelay": 1,
                 "enableEvent": [ { "target": {"path": "Ride/Waypoint 3/Enemy B"}, "component": "EnemyFire",
                                    "method": "Fire", "arg": {"path": "Ride/Waypoint 0"} } ] } ] })")
                     .value();
             // The object goes under "Env", outside the ride, so the validator has to follow the
             // event's target path to connect it with the enemy.
             FindObject(level, "Env", true)->Find("children")->Push(fire);
         },
         {"object 'Default Mode/Level 4/Env/Ambush'",
          "EventsTrigger.enableEvent makes 'Enemy B' fire 1.0 s after",
          "before the briefing can be dismissed"}},
        {"an enemy fired by a trigger at the start",
         kLevel4,
         [](Value& level) {
             // The same call to Fire, now from a trigger volume. No position is given, so the row
             // relies on the 6 by 4 by 6 box under Env reaching the ride's start.
             Value fire = ParseJson(R"({ "name": "Start Trap", "components": [
                 { "type": "BoxCollider", "size": [6, 4, 6], "isTrigger": true },
                 { "type": "PlayerTrigger", "afterEvent": [ { "target": {"path": "Ride/Waypoint 3/Enemy B"},
                   "component": "EnemyFire", "method": "Fire", "arg": {"path": "Ride/Waypoint 0"} } ] } ] })")
                              .value();
             FindObject(level, "Env", true)->Find("children")->Push(fire);
         },
         {"object 'Default Mode/Level 4/Env/Start Trap'",
          "PlayerTrigger.afterEvent makes 'Enemy B' fire as soon as", "its trigger holds the ride's start"}},
        {"tutorial target cannot be hit",
         kGamePlay,
         [](Value& s) {
             // The size is small but not 0, so this row also shows that a collider with some
             // volume can be refused, and that the tutorial ride is checked like a level.
             Value box = Value::MakeObject();
             box.Set("type", "BoxCollider");
             box.Set("size", Position(0.01, 0.01, 0.01));
             FindObject(s, "tuta")->Set("components", Value::Array{box});
         },
         {"object 'Tutorial Ride/Waypoint 1/Practice Target'",
          "BoxCollider.size: the collider of this enemy of the tutorial ride", "too small"}},
        {"gate without a trigger volume",
         kGamePlay,
         [](Value& s) { Component(*FindObject(s, "d1gate"), "BoxCollider").Set("isTrigger", false); },
         {"levels[0].Objectives[0].FinishPoint: 'Default Mode/Level 1 Env/Checkpoint' has a PlayerTrigger "
          "but no trigger "
          "collider"}},
        {"gate wired to nothing",
         kGamePlay,
         [](Value& s) {
             // The trigger volume stays and only its event list is emptied; the row before does
             // the reverse and keeps the wiring but switches off isTrigger.
             Component(*FindObject(s, "d1gate"), "PlayerTrigger").Set("afterEvent", Value::MakeArray());
         },
         {"levels[0].Objectives[0].FinishPoint: the PlayerTrigger of 'Default Mode/Level 1 Env/Checkpoint' "
          "is wired to "
          "nothing: Default level 1 can never be won"}},
        {"gate task given to another level",
         kGamePlay,
         [](Value& s) {
             // The gate stands in level 1 and reports 'Checkpoint', but this entry gives that task
             // to level 5, so the report cannot count where it is made.
             Value task =
                 ParseJson(R"({ "taskName": "Checkpoint", "levelNo": 5, "onTaskCompleted": [] })").value();
             Value& tasks = Component(*FindObject(s, "tasks"), "TaskManager");
             // The key may be absent, and the insertion below dereferences what Find returns, so
             // an empty list is made first.
             if (!tasks.Find("specialTasks")) tasks.Set("specialTasks", Value::MakeArray());
             // Inserted at the front, so that a search by name that takes the first match meets
             // this entry before any shipped one.
             tasks.Find("specialTasks")
                 ->AsArray()
                 .insert(tasks.Find("specialTasks")->AsArray().begin(), task);
         },
         {"object 'Default Mode/Level 1 Env/Checkpoint'",
          "PlayerTrigger.afterEvent reports task 'Checkpoint'",
          "give to level 5: it never counts on Default level 1"}},
        {"objective nothing completes",
         kGamePlay,
         [](Value& s) {
             // Added after level 2's existing objective, which makes it Objectives[1]. The ride's
             // end is the level's one way to complete an objective, so with two objectives the
             // second is left over.
             Value objective = Value::MakeObject();
             objective.Set("Instruction", "Find the treasure");
             Level(s, 0, 1).Find("Objectives")->Push(objective);
         },
         {"levels[1].Objectives[1]: no level event can complete it",
          "1 way(s) to complete one (the ride's end)"}},
    };
    return rows;
}

class LevelValidationTest : public ::testing::TestWithParam<Row> {
  protected:
    // Runs once before the rows of this suite. The test of the shipped content belongs to another
    // suite and registers for itself, so that either can run alone under a filter; when both run
    // in one process, registration happens twice.
    static void SetUpTestSuite() {
        RegisterPlatformTypes();
        RegisterKitTypes();
        RegisterGameTypes();
    }
    void SetUp() override {
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for rows within one process: the names end in -0, -1 and so on.
        dir_ = (fs::temp_directory_path() /
                ("kestra-validate-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                   .string();
        // Process ids are reused, so a folder from an earlier run may still be there. Without an
        // overwrite option, fs::copy fails on a file that already exists.
        fs::remove_all(dir_);
        fs::copy(KESTRA_CONTENT_DIR, dir_, fs::copy_options::recursive);
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed cleanup there instead of throwing, so
        // the row's result stands.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir_;
};

TEST(LevelValidation, TheShippedContentHasNoProblems) {
    RegisterPlatformTypes();
    RegisterKitTypes();
    RegisterGameTypes();
    auto problems = ValidateContent(KESTRA_CONTENT_DIR);
    // The message is evaluated only when the expectation fails, that is when the list has an
    // entry, so front() is not called on an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_P(LevelValidationTest, OneFaultIsReportedByFileObjectAndField) {
    const Row& row = GetParam();
    const std::string path = dir_ + "/" + row.file;
    auto text = Files::ReadText(path);
    // ASSERT stops the test here, because the next line dereferences the text; the same holds for
    // the parsed value below.
    ASSERT_TRUE(text) << path;
    auto value = ParseJson(*text);
    ASSERT_TRUE(value) << path;
    row.change(*value);
    ASSERT_TRUE(Files::WriteText(path, DumpJson(*value)));

    auto problems = ValidateContent(dir_);
    std::string all;
    // Gathers all problem lines for the failure message, which shows what was reported instead.
    for (const auto& p : problems) all += "\n  " + p;
    bool found = false;
    for (const auto& p : problems) {
        // The line has to begin with the full path and ": ", so the same fault reported under
        // another file does not count. For the rows that damage the Gunman template, that path is
        // the scene's.
        if (!p.starts_with(dir_ + "/" + (row.reportedIn ? row.reportedIn : row.file) + ": ")) continue;
        bool every = true;
        // All parts must be in this one line; parts spread over several problems do not make a
        // match. Further problems are allowed, since one change may break more than one rule.
        for (const auto& part : row.expected) every = every && p.find(part) != std::string::npos;
        found = found || every;
    }
    EXPECT_TRUE(found) << row.name << ": no problem in " << (row.reportedIn ? row.reportedIn : row.file)
                       << " with every part of the expected message;"
                       << " found:" << (all.empty() ? " none" : all);
}

INSTANTIATE_TEST_SUITE_P(Mutations, LevelValidationTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "totalLevels -5" becomes "totalLevels__5". The cast is
                             // needed because isalnum is undefined for negative char values.
                             for (char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace kestra::test
