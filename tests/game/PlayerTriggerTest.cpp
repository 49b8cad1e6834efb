// The player trigger: entry and exit of a collider whose tag is PlayerTag, from content.
#include <gmock/gmock.h>

#include "ScriptingFixture.h"
#include "game/scripting/PlayerTrigger.h"
#include "kit/session/GameManager.h"

namespace kestra::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The title becomes part of the generated test's name, so it must be unique and hold only letters,
// digits and underscores.
struct TagCase {
    const char* title;
    const char* playerTag;  // the trigger's PlayerTag; empty: the default
    const char* riderTag;
    bool fires;
};

// Serves both the table-driven TEST_P and the plain TEST_F tests below. A TEST_F on this class
// must not call GetParam(), which has no value there.
class PlayerTriggerTest : public ScriptingFixture, public ::testing::WithParamInterface<TagCase> {
  protected:
    // A gate with a trigger volume at the origin and a rider 5 units before it.
    void BuildGate(const std::string& playerTag, const std::string& riderTag) {
        // An empty tag leaves the field out of the JSON altogether, so the component's own default
        // is what gets tested. "Enemy" gives `"PlayerTag": "Enemy", `, with the trailing comma
        // because more fields follow it.
        std::string tagField = playerTag.empty() ? "" : R"("PlayerTag": ")" + playerTag + R"(", )";
        WriteScene("Gate", R"({ "objects": [
          { "id": "gate", "name": "Gate", "components": [
              { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true },
              { "type": "Recorder" },
              { "type": "PlayerTrigger", )" +
                               tagField + R"(
                "afterEvent": [ { "target": "gate", "component": "Recorder", "method": "Note", "arg": "enter" } ],
                "onTriggerExitEvent": [ { "target": "gate", "component": "Recorder", "method": "Note", "arg": "exit" } ] } ] },
          { "name": "Rider", "tag": ")" +
                               riderTag + R"(", "transform": { "position": [0, 0, -5] },
            "components": [ { "type": "SphereCollider", "radius": 0.5 } ] } ] })");
        StartEngine();
        Load("Gate");
        Frames(1);
    }
    // Moves the rider through the gate, one frame a step.
    void RideThrough() {
        // The box reaches from z = -1 to 1 and the rider's radius is 0.5, so they touch while |z|
        // is below 1.5. The steps are therefore outside, three inside, outside, which must give
        // one entry and one exit.
        for (float z : {-3.0f, -1.0f, 0.0f, 1.0f, 3.0f}) {
            Find("Rider")->transform().SetPosition({0, 0, z});
            Frames(1);
        }
    }
};

TEST_P(PlayerTriggerTest, FiresOnlyForTheConfiguredTag) {
    const TagCase& c = GetParam();
    BuildGate(c.playerTag, c.riderTag);
    RideThrough();
    // Left empty when the trigger must stay silent. The matcher compares length and order too, so
    // an entry repeated while the rider is still inside would fail.
    std::vector<std::string> expected;
    if (c.fires) expected = {"Note enter", "Note exit"};
    EXPECT_THAT(Journal(), ElementsAreArray(expected));
}

// The rows show that tags are compared with case, and that a configured tag replaces the default:
// with "Enemy" set, "Player" no longer fires.
INSTANTIATE_TEST_SUITE_P(Tags, PlayerTriggerTest,
                         ::testing::Values(TagCase{"DefaultTagIsPlayer", "", "Player", true},
                                           TagCase{"LowerCaseIsAnotherTag", "", "player", false},
                                           TagCase{"UntaggedDoesNotFire", "", "Untagged", false},
                                           TagCase{"ConfiguredTag", "Enemy", "Enemy", true},
                                           TagCase{"ConfiguredTagRejectsPlayer", "Enemy", "Player", false}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(PlayerTriggerTest, DefaultsAndAnInactiveGate) {
    EXPECT_EQ(PlayerTrigger().PlayerTag, "Player");
    BuildGate("", "Player");
    Find("Gate")->SetActive(false);
    RideThrough();
    EXPECT_TRUE(Journal().empty()) << "an inactive gate reports nothing";
    // The ride above left the rider at z = 3, outside the gate, so the move to the origin is a
    // fresh entry, with no exit yet.
    Find("Gate")->SetActive(true);
    Find("Rider")->transform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("Note enter"));
}

// The road of one event: the rider's entry completes the level's last task through the task
// manager.
TEST_F(PlayerTriggerTest, AnEntryCompletesATaskThroughTheTaskManager) {
    WriteScene("Level", R"({ "objects": [
      { "name": "Controller", "tag": "GameController", "components": [ { "type": "Kestra_GameController" } ] },
      { "id": "tasks", "name": "Tasks", "components": [ { "type": "TaskManager" } ] },
      { "name": "Finish", "components": [
          { "type": "SphereCollider", "radius": 1, "isTrigger": true },
          { "type": "PlayerTrigger",
            "afterEvent": [ { "target": "tasks", "component": "TaskManager", "method": "TaskComplete" } ] } ] },
      { "name": "Rider", "tag": "Player", "transform": { "position": [0, 0, -5] },
        "components": [ { "type": "SphereCollider", "radius": 0.5 } ] } ] })");
    StartEngine();
    Load("Level");
    // One open objective, which the single entry takes to 0. The count stops at zero, so a second
    // entry would show only in the number of "done" lines checked below.
    GameManager::Instance().Objectives = 1;
    Frames(1);
    LogCapture log;
    RideThrough();
    EXPECT_EQ(GameManager::Instance().Objectives, 0);
    EXPECT_EQ(log.Count("done"), 1) << "one entry, one report";
}

}  // namespace
}  // namespace kestra::test
