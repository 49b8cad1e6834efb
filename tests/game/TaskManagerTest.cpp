// The task manager: unnamed and named reports, special tasks matched to the level, losses,
// the timer flag, and reports that reach it from content.
#include <gmock/gmock.h>

#include "ScriptingFixture.h"
#include "game/scripting/TaskManager.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/session/GameManager.h"
#include "platform/core/TimeState.h"

namespace kestra::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Builds its objects in code instead of loading a scene. Each test starts with one tagged
// controller and one task manager that has already run a frame.
class TaskManagerTest : public ScriptingFixture {
  protected:
    void SetUp() override {
        ScriptingFixture::SetUp();
        GameObject* level = world().CreateObject("Level");
        level->tag = "GameController";
        controller = level->AddComponent<Kestra_GameController>();
        tasks = Make<TaskManager>("Tasks");
        // The controller has to exist before this frame, since the manager is expected to hold a
        // reference to it once the frame is over.
        Frames(1);  // the task manager's first frame
    }
    static GameManager& Session() { return GameManager::Instance(); }

    // A special task whose event writes "<name>@<level>" into the journal.
    void AddSpecial(const std::string& name, int level) {
        // The mark is captured by value because the listener lives on in the manager's list after
        // this helper returns. Adding the level to the name tells apart entries that share a name.
        SpecialTask t;
        t.taskName = name;
        t.levelNo = level;
        std::string mark = name + "@" + std::to_string(level);
        t.onTaskCompleted.AddListener([mark] { Journal().push_back(mark); });
        tasks->specialTasks.push_back(std::move(t));
    }

    // Both objects belong to the world, so these pointers are valid only until the object is
    // destroyed. One test below destroys the controller and must not use the pointer afterwards.
    Kestra_GameController* controller = nullptr;
    TaskManager* tasks = nullptr;
};

TEST_F(TaskManagerTest, StartStoresTheScenesController) {
    EXPECT_EQ(tasks->controller.Get(), controller);
}

// Unnamed reports are not checked for repeats. Three of them against two objectives leave 1, 0 and
// 0, and the third one still runs the level check without a warning or an error.
TEST_F(TaskManagerTest, AnUnnamedReportCountsEveryTimeAndNeverGoesBelowZero) {
    LogCapture log;
    Session().Objectives = 2;
    std::vector<int> left;
    for (int i = 0; i < 3; ++i) {
        tasks->TaskComplete();
        left.push_back(Session().Objectives);
    }
    EXPECT_THAT(left, ElementsAre(1, 0, 0));
    EXPECT_EQ(log.Count("done"), 3) << "the level check still runs with no objective open";
    EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
}

// Events and counted objectives are listed separately because they can differ: one report may run
// two events yet count once, or run an event and count nothing.
struct NamedCase {
    const char* title;
    std::vector<std::pair<std::string, int>> entries;  // special tasks: name, level
    int level;                                         // the session's CurrentLevel
    std::vector<std::string> reports;                  // names reported, in order
    std::vector<std::string> events;                   // special-task events run, in order
    int counted;                                       // objectives counted
    std::vector<std::string> completed;                // completedTasks afterwards
};

class NamedReports : public TaskManagerTest, public ::testing::WithParamInterface<NamedCase> {};

TEST_P(NamedReports, FollowTheSpecialTasksOfTheLevel) {
    const NamedCase& c = GetParam();
    for (const auto& [name, level] : c.entries) AddSpecial(name, level);
    Session().CurrentLevel = c.level;
    // Ten is more than any row reports, so the floor at zero cannot hide a report that was counted
    // too often.
    Session().Objectives = 10;
    LogCapture log;
    for (const auto& r : c.reports) tasks->TaskComplete(r);
    EXPECT_THAT(Journal(), ElementsAreArray(c.events));
    EXPECT_EQ(10 - Session().Objectives, c.counted);
    EXPECT_EQ(log.Count("done"), c.counted);
    EXPECT_THAT(tasks->completedTasks, ElementsAreArray(c.completed));
}

// Entries are followed in list order, and a same-named entry for another level ends the report
// without counting or recording the name. With N for levels 3, 2, 3 on level 3, the first entry
// runs and the second stops the report; as N was not recorded, a second report runs the first
// entry again, giving N@3 twice and 0 counted. A recorded name is ignored when reported again, and
// a name with no entry simply counts.
INSTANTIATE_TEST_SUITE_P(
    TaskManager, NamedReports,
    ::testing::Values(
        NamedCase{"SameNameTwiceCountsOnce", {{"Gate", 1}}, 1, {"Gate", "Gate"}, {"Gate@1"}, 1, {"Gate"}},
        NamedCase{"EntryForAnotherLevelChangesNothing", {{"N", 2}}, 3, {"N"}, {}, 0, {}},
        NamedCase{"EntryForThisLevelRunsAndCounts", {{"N", 2}}, 2, {"N"}, {"N@2"}, 1, {"N"}},
        NamedCase{"EarlierEntryForAnotherLevelWins", {{"N", 2}, {"N", 3}}, 3, {"N"}, {}, 0, {}},
        NamedCase{"EveryEntryOfTheLevelRunsInOrder",
                  {{"N", 3}, {"Other", 3}, {"N", 3}},
                  3,
                  {"N"},
                  {"N@3", "N@3"},
                  1,
                  {"N"}},
        NamedCase{"EntriesBeforeTheFirstOtherLevelStillRun",
                  {{"N", 3}, {"N", 2}, {"N", 3}},
                  3,
                  {"N", "N"},
                  {"N@3", "N@3"},
                  0,
                  {}},
        NamedCase{"ANameWithoutEntryCounts", {{"Gate", 1}}, 1, {"Bridge"}, {}, 1, {"Bridge"}},
        NamedCase{
            "NamesAreComparedExactly", {{"Gate", 1}}, 1, {"gate", "Gate"}, {"Gate@1"}, 2, {"gate", "Gate"}},
        NamedCase{"DistinctNamesCountEach", {}, 1, {"A", "B", "A"}, {}, 2, {"A", "B"}}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(TaskManagerTest, NamedAndUnnamedReportsMix) {
    Session().Objectives = 3;
    tasks->TaskComplete("Key");
    tasks->TaskComplete();
    tasks->TaskComplete("Key");
    tasks->TaskComplete();
    EXPECT_EQ(Session().Objectives, 0);
}

// The event reports the very task that is running it. The inner report has to be turned away with
// a log line, or the two would call each other without end. The outer report still counts once,
// taking 5 to 4.
TEST_F(TaskManagerTest, ASpecialTaskThatReportsItsOwnNameDoesNotRunAgain) {
    SpecialTask t;
    t.taskName = "Loop";
    t.levelNo = 1;
    t.onTaskCompleted.AddListener([this] {
        Journal().push_back("event");
        tasks->TaskComplete("Loop");
    });
    tasks->specialTasks.push_back(std::move(t));
    Session().Objectives = 5;
    LogCapture log;
    tasks->TaskComplete("Loop");
    EXPECT_THAT(Journal(), ElementsAre("event"));
    EXPECT_EQ(Session().Objectives, 4);
    EXPECT_EQ(log.Count("task 'Loop' reported again by its own special task"), 1);
    EXPECT_THAT(tasks->completedTasks, ElementsAre("Loop"));
}

// Only the first loss takes effect, and losing leaves the open objectives alone. The warning count
// adds up over the test: one from the second call here, one more from the call made directly on
// the session.
TEST_F(TaskManagerTest, ASecondLossIsIgnoredWithOneWarning) {
    Session().Objectives = 2;
    LogCapture log;
    tasks->GameLoose(0);
    tasks->GameLoose(1);
    EXPECT_EQ(Session().GameStatus, "Loose");
    EXPECT_EQ(Session().Objectives, 2);
    EXPECT_EQ(log.Count("Game loose being called multiple times !"), 1);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().front().text, "none") << "the status before the loss is written first";
    // A loss reported through the session counts as the same loss.
    Session().GameLoose(0);
    EXPECT_EQ(log.Count("Game loose being called multiple times !"), 2);
}

// The pause is a flag and not a counter, so two pauses are undone by one resume. The time scale
// stays at 1 throughout, which means that the rest of the game is not slowed or stopped.
TEST_F(TaskManagerTest, PauseAndResumeSetTheControllersFlagOnly) {
    tasks->PauseTimer();
    EXPECT_TRUE(controller->TimerPaused);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    tasks->PauseTimer();
    EXPECT_TRUE(controller->TimerPaused);
    tasks->ResumeTimer();
    EXPECT_FALSE(controller->TimerPaused);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(TaskManagerTest, AReportBeforeTheFirstFrameFindsTheController) {
    TaskManager* early = Make<TaskManager>("Early Tasks");
    // No frame has run since this manager was made, so it holds no controller yet. The report
    // itself must look one up, and it keeps what it found.
    ASSERT_FALSE(early->controller);
    Session().Objectives = 1;
    LogCapture log;
    early->TaskComplete();
    EXPECT_EQ(Session().Objectives, 0);
    EXPECT_EQ(early->controller.Get(), controller);
    EXPECT_EQ(log.Count("done"), 1);
}

// Without a controller each operation still does its part in the session: the unnamed and the
// named report take 2 down to 0, and the loss sets the status. What needs the controller is left
// out, and each call logs an error with the operation and the object's name.
TEST_F(TaskManagerTest, WithoutAControllerTheCountChangesAndAnErrorNamesIt) {
    world().DestroyImmediate(controller->gameObject());
    Session().Objectives = 2;
    LogCapture log;
    tasks->TaskComplete();
    tasks->TaskComplete("Named");
    tasks->PauseTimer();
    tasks->GameLoose(0);
    EXPECT_EQ(Session().Objectives, 0);
    EXPECT_EQ(Session().GameStatus, "Loose");
    EXPECT_EQ(log.Count("done"), 0) << "no level check ran";
    EXPECT_EQ(log.Count("TaskManager.TaskComplete on 'Tasks': no Kestra_GameController in the scene"), 2);
    EXPECT_EQ(log.Count("TaskManager.PauseTimer on 'Tasks'"), 1);
    EXPECT_EQ(log.Count("TaskManager.GameLoose on 'Tasks'"), 1);
}

// Reports come from configured events and delayed calls by operation name.
class TaskManagerContent : public ScriptingFixture {};

TEST_F(TaskManagerContent, SpecialTasksAndReportsComeFromTheScene) {
    WriteScene("Level", R"({ "objects": [
      { "name": "Controller", "tag": "GameController", "components": [ { "type": "Kestra_GameController" } ] },
      { "id": "tasks", "name": "Tasks", "components": [ { "type": "TaskManager", "specialTasks": [
          { "taskName": "Gate", "levelNo": 2, "onTaskCompleted": [
              { "target": "journal", "component": "Recorder", "method": "Note", "arg": "gate on level 2" },
              { "target": "flag", "component": "GameObject", "method": "SetActive", "arg": true } ] } ] } ] },
      { "id": "journal", "name": "Journal", "components": [ { "type": "Recorder" } ] },
      { "id": "flag", "name": "Flag", "active": false },
      { "name": "Button", "components": [ { "type": "Button", "onClick": [
          { "target": "tasks", "component": "TaskManager", "method": "TaskComplete" },
          { "target": "tasks", "component": "TaskManager", "method": "GameLoose", "arg": 2 },
          { "target": "tasks", "component": "TaskManager", "method": "PauseTimer" } ] } ] } ] })");
    StartEngine();
    Load("Level");
    Frames(1);
    auto* tasks = world().FindObjectOfType<TaskManager>();
    auto* controller = world().FindObjectOfType<Kestra_GameController>();
    ASSERT_TRUE(tasks && controller);
    ASSERT_EQ(tasks->specialTasks.size(), 1u);
    EXPECT_EQ(tasks->specialTasks[0].taskName, "Gate");
    EXPECT_EQ(tasks->specialTasks[0].levelNo, 2);

    // The level must equal the entry's levelNo of 2, or the report would run no event and count
    // nothing. Here it takes the objectives from 3 to 2.
    GameManager::Instance().CurrentLevel = 2;
    GameManager::Instance().Objectives = 3;
    tasks->TaskComplete("Gate");
    EXPECT_THAT(Journal(), ElementsAre("Note gate on level 2"));
    EXPECT_TRUE(Find("Flag")->activeSelf());

    // Pressing the button runs all three configured calls: the unnamed report takes 2 to 1, then
    // come the loss and the timer pause.
    ASSERT_TRUE(CallMethod(Find("Button")->GetComponent("Button"), "Press"));
    EXPECT_EQ(GameManager::Instance().Objectives, 1);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_TRUE(controller->TimerPaused);

    // A delayed call by name.
    tasks->Invoke("TaskComplete", 0.5f);
    // The half-second delay must end between frame 20 and frame 40, so this holds only for a
    // default frame length between 0.0125 and 0.025 seconds. The delayed report still counts
    // although the game is already lost.
    Frames(20);
    EXPECT_EQ(GameManager::Instance().Objectives, 1);
    Frames(20);
    EXPECT_EQ(GameManager::Instance().Objectives, 0);
}

TEST_F(TaskManagerContent, ANewLoadOfTheSceneCountsNamesAgain) {
    WriteScene("Level", R"({ "objects": [
      { "name": "Controller", "tag": "GameController", "components": [ { "type": "Kestra_GameController" } ] },
      { "name": "Tasks", "components": [ { "type": "TaskManager" } ] } ] })");
    StartEngine();
    // Set once, outside the loop, because the session keeps its count across loads while the
    // recorded names start empty with each one. Every load counts "Gate" once and ignores the
    // repeat, so 5 becomes 4 and then 3.
    GameManager::Instance().Objectives = 5;
    for (int load = 0; load < 2; ++load) {
        Load("Level");
        Frames(1);
        // Looked up again after each load, since the manager from the previous load must not be
        // reused.
        auto* tasks = world().FindObjectOfType<TaskManager>();
        ASSERT_NE(tasks, nullptr);
        EXPECT_THAT(tasks->completedTasks, IsEmpty());
        tasks->TaskComplete("Gate");
        tasks->TaskComplete("Gate");
    }
    EXPECT_EQ(GameManager::Instance().Objectives, 3);
}

}  // namespace
}  // namespace kestra::test
