// The spawner: sets created at their spawn points, the delayed "Complete", creation on
// activation, and entries that lack their template or spawn point.
#include <gmock/gmock.h>

#include "ScriptingFixture.h"
#include "game/scripting/InstantiateObject.h"
#include "platform/core/TimeState.h"
#include "platform/core/Transform.h"

namespace kestra::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// SetUp writes the two templates, and each test picks the spawner's fields through LoadScene.
// OnComplete is wired to the Recorder on the same object, so each completion can be read from
// Journal() as "Note complete", while the created objects are found by tag.
class InstantiateObjectTest : public ScriptingFixture {
  protected:
    void SetUp() override {
        ScriptingFixture::SetUp();
        WriteTemplate("Props/Crate", R"({ "name": "Crate", "tag": "Crate" })");
        WriteTemplate("Props/Barrel", R"({ "name": "Barrel", "tag": "Barrel" })");
    }

    // A scene with two spawn points (one under a turned, moved parent) and a spawner on Spawner.
    void LoadScene(const std::string& spawnerFields) {
        // The fields are pasted in as raw JSON between two other members. LoadScene supplies the
        // commas on both sides, so the string must not be empty and must not begin or end with a
        // comma.
        WriteScene("Spawn", R"({ "objects": [
          { "id": "a", "name": "Point A", "transform": { "position": [1, 0, 2] } },
          { "name": "Rig", "transform": { "position": [10, 0, 0], "rotation": [0, 90, 0] }, "children": [
              { "id": "b", "name": "Point B", "transform": { "position": [0, 0, 3], "rotation": [0, 0, 45] } } ] },
          { "id": "spawner", "name": "Spawner", "components": [
              { "type": "Recorder" },
              { "type": "InstantiateObject", )" +
                                spawnerFields + R"(,
                "OnComplete": [ { "target": "spawner", "component": "Recorder", "method": "Note", "arg": "complete" } ] } ] } ] })");
        StartEngine();
        Load("Spawn");
    }
    std::vector<GameObject*> Tagged(const std::string& tag) { return world().FindGameObjectsWithTag(tag); }
    InstantiateObject* Spawner() { return Find("Spawner")->GetComponent<InstantiateObject>(); }

    // There is one entry per spawn point and no closing comma, so a test can append further fields
    // such as , "onCompleteDelay": 1.
    static constexpr const char* kTwo =
        R"("gameObjects": [ { "objectRef": "Props/Crate", "spawnPoint": { "ref": "a" } },
                            { "objectRef": "Props/Barrel", "spawnPoint": { "ref": "b" } } ])";
};

TEST_F(InstantiateObjectTest, CreatesTheListAtTheSpawnPointsThenCompletesAfterTheDelay) {
    LoadScene(std::string(kTwo) + R"(, "onCompleteDelay": 1)");
    EXPECT_THAT(Tagged("Crate"), IsEmpty()) << "onEnable is off by default";
    Spawner()->Instantiate();
    auto crates = Tagged("Crate");
    auto barrels = Tagged("Barrel");
    ASSERT_EQ(crates.size(), 1u);
    ASSERT_EQ(barrels.size(), 1u);
    // The spawn point lends its place and rotation but does not become the parent.
    EXPECT_EQ(crates[0]->transform().parent(), nullptr);
    EXPECT_EQ(barrels[0]->transform().parent(), nullptr);
    Transform& b = Find("Point B")->transform();
    EXPECT_LT((crates[0]->transform().position() - Vec3{1, 0, 2}).Length(), 1e-4f);
    EXPECT_LT((barrels[0]->transform().position() - b.position()).Length(), 1e-4f);
    // Rig's turn of 90 degrees about y carries the local offset (0, 0, 3) to (3, 0, 0), and its
    // position adds 10, which gives (13, 0, 0). Using the local position would have put the barrel
    // at (0, 0, 3).
    EXPECT_LT((barrels[0]->transform().position() - Vec3{13, 0, 0}).Length(), 1e-4f) << "world, not local";
    // The world rotation combines Rig's turn with the point's own 45 degrees about z, so copying
    // only the local rotation would fail here.
    EXPECT_LT(Angle(barrels[0]->transform().rotation(), b.rotation()), 0.1f);

    Seconds(0.9);
    EXPECT_THAT(Journal(), IsEmpty());
    Seconds(0.2);
    EXPECT_THAT(Journal(), ElementsAre("Note complete"));
    // The spawner is destroyed once its completion is in, and a frame runs so that the removal has
    // happened before the crates are counted.
    world().Destroy(Find("Spawner"));
    Frames(1);
    EXPECT_EQ(Tagged("Crate").size(), 1u) << "what was created lives on its own";
}

TEST_F(InstantiateObjectTest, ASpawnerThatHidesItselfAfterSpawningStillCompletes) {
    LoadScene(std::string(kTwo) + R"(, "onCompleteDelay": 0.5)");
    Spawner()->Instantiate();
    // The spawner goes inactive while its completion is still pending, and the pending call has to
    // survive that.
    Find("Spawner")->SetActive(false);
    Seconds(0.6);
    EXPECT_THAT(Journal(), ElementsAre("Note complete"));
}

TEST_F(InstantiateObjectTest, EachCallCreatesASetAndSchedulesAComplete) {
    LoadScene(std::string(kTwo) + R"(, "onCompleteDelay": 0.5)");
    Spawner()->Instantiate();
    // The calls at 0 and 0.2 seconds fall due at 0.5 and 0.7, and the journal is read at 0.6 and
    // 0.8. If the second call restarted a shared timer, the journal would still be empty at 0.6.
    Seconds(0.2);
    Spawner()->Instantiate();
    EXPECT_EQ(Tagged("Crate").size(), 2u);
    EXPECT_EQ(Tagged("Barrel").size(), 2u);
    Seconds(0.4);
    EXPECT_THAT(Journal(), ElementsAre("Note complete"));
    Seconds(0.2);
    EXPECT_THAT(Journal(), ElementsAre("Note complete", "Note complete"));
}

TEST_F(InstantiateObjectTest, OnEnableCreatesOnEveryActivation) {
    LoadScene(std::string(kTwo) + R"(, "onEnable": true)");
    EXPECT_EQ(Tagged("Crate").size(), 1u) << "active at load";
    // No frame runs between the two switches, so the completion of the first activation is still
    // pending when the second one adds its own.
    Find("Spawner")->SetActive(false);
    Find("Spawner")->SetActive(true);
    EXPECT_EQ(Tagged("Crate").size(), 2u);
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("Note complete", "Note complete"))
        << "a delay of 0 completes in the frame; the call of the first activation outlives the deactivation";
}

TEST_F(InstantiateObjectTest, AnEmptyListStillCompletes) {
    LoadScene(R"("gameObjects": [], "onCompleteDelay": 0.5)");
    // The completion belongs to the call and not to the objects created, so a list with nothing in
    // it still reports.
    Spawner()->Instantiate();
    Seconds(0.6);
    EXPECT_THAT(Journal(), ElementsAre("Note complete"));
}

TEST_F(InstantiateObjectTest, TheDelayStandsStillWhileTheGameIsPaused) {
    LoadScene(std::string(kTwo) + R"(, "onCompleteDelay": 1)");
    Spawner()->Instantiate();
    Time::SetTimeScale(0);
    // Five seconds are far more than the delay of 1, so a delay counted in real time would show up
    // here. None of it is used up, and the 1.1 seconds after the pause must cover the whole delay.
    Seconds(5);
    EXPECT_THAT(Journal(), IsEmpty());
    Time::SetTimeScale(1);
    Seconds(1.1);
    EXPECT_THAT(Journal(), ElementsAre("Note complete"));
}

TEST_F(InstantiateObjectTest, AnIncompleteEntryIsSkippedWithAnErrorAndTheRestGoesOn) {
    // Each faulty entry lacks exactly one thing, the first its template and the second its spawn
    // point. The complete entry comes last to show that the loop carries on past both.
    LoadScene(R"("gameObjects": [ { "objectRef": null, "spawnPoint": { "ref": "a" } },
                                  { "objectRef": "Props/Barrel" },
                                  { "objectRef": "Props/Crate", "spawnPoint": { "ref": "b" } } ])");
    // The capture begins after loading, so the count of two errors below covers the call to
    // Instantiate alone.
    LogCapture log;
    Spawner()->Instantiate();
    EXPECT_EQ(Tagged("Crate").size(), 1u);
    EXPECT_THAT(Tagged("Barrel"), IsEmpty());
    EXPECT_TRUE(log.Contains("InstantiateObject on 'Spawner': gameObjects[0] has no objectRef; skipped"));
    EXPECT_TRUE(log.Contains("InstantiateObject on 'Spawner': gameObjects[1] has no spawnPoint; skipped"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("Note complete"));
}

TEST_F(InstantiateObjectTest, AnEventCallsInstantiateAndCompleteIsCalledByName) {
    // This scene is written out in full because its events lead elsewhere: the button calls
    // Instantiate and OnComplete activates Flag. The spawner refers to "flag" before that object
    // is listed, so references must not depend on the order in the file.
    WriteScene("Spawn", R"({ "objects": [
      { "id": "a", "name": "Point A" },
      { "id": "spawner", "name": "Spawner", "components": [
          { "type": "InstantiateObject", "gameObjects": [ { "objectRef": "Props/Crate", "spawnPoint": { "ref": "a" } } ],
            "OnComplete": [ { "target": "flag", "component": "GameObject", "method": "SetActive", "arg": true } ] } ] },
      { "id": "flag", "name": "Flag", "active": false },
      { "name": "Button", "components": [ { "type": "Button",
          "onClick": [ { "target": "spawner", "component": "InstantiateObject", "method": "Instantiate" } ] } ] } ] })");
    StartEngine();
    Load("Spawn");
    ASSERT_TRUE(CallMethod(Find("Button")->GetComponent("Button"), "Press"));
    EXPECT_EQ(Tagged("Crate").size(), 1u);
    // This has to be asked before the next frame, in which a delay of 0 runs out and the call is
    // no longer pending.
    EXPECT_TRUE(Spawner()->IsInvoking("Complete"));
    Frames(1);
    EXPECT_TRUE(Find("Flag")->activeSelf());
}

}  // namespace
}  // namespace kestra::test
