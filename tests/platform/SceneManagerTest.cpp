// Loading scenes at once and asynchronously.
#include <any>
#include <vector>

#include "TestSupport.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/time/AsyncOperation.h"

using namespace kestra;
using namespace kestra::test;

// Loads small scenes through the engine's scene manager and checks when the active scene, the
// world's objects and the load's arguments change. Each test starts with Menu loaded at once, then
// asks for Game or for a name that was never written as a scene. Queued and asynchronous loads
// move on as frames are stepped, so the order of checks and steps matters.
class SceneManagerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteScene("Menu", R"({"objects":[{"name":"MenuRoot"}]})");
        WriteScene("Game", R"({"objects":[{"name":"GameRoot","components":[{"type":"Probe"}]}]})");
        MakeEngine();
        engine->scenes().LoadSceneNow("Menu");
    }
};

TEST_F(SceneManagerTest, AsyncLoadReportsProgressOverFramesThenActivates) {
    auto op = engine->scenes().LoadSceneAsync("Game");
    std::vector<float> progress;
    // Samples before each frame, so the first value is from before any frame has run; the limit of
    // 10 makes a stalled load fail the assertion below instead of looping for ever.
    for (int i = 0; i < 10 && !op->isDone; ++i) {
        progress.push_back(op->progress);
        EXPECT_EQ(engine->scenes().activeSceneName(), "Menu");
        Frames(1);
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_GE(progress.size(), 3u) << "progress spreads over several frames";
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_EQ(engine->scenes().activeSceneName(), "Game");
    EXPECT_EQ(engine->world().Find("MenuRoot", true), nullptr);
    EXPECT_NE(engine->world().Find("GameRoot"), nullptr);
}

TEST_F(SceneManagerTest, ActivationCanBeHeldAtNinetyPercent) {
    auto op = engine->scenes().LoadSceneAsync("Game");
    // Set before the first frame is stepped, so that the load cannot activate first.
    op->allowSceneActivation = false;
    Frames(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine->scenes().activeSceneName(), "Menu");
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
}

TEST_F(SceneManagerTest, UnknownSceneIsAnErrorAndReplacesNothing) {
    LogCapture log;
    EXPECT_FALSE(engine->scenes().LoadScene("Nowhere"));
    auto op = engine->scenes().LoadSceneAsync("Nowhere");
    // The operation is done with no frame stepped, so code that waits on isDone must look at
    // failed too.
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    Frames(2);
    EXPECT_EQ(engine->scenes().activeSceneName(), "Menu");
    EXPECT_EQ(log.Count("Scene 'Nowhere' does not exist"), 2);
}

// What a load carries reaches the scene it loads, whichever way it loads, and is set before the
// scene's objects are made; a load that carries nothing clears it, a failed one keeps it.
TEST_F(SceneManagerTest, ArgumentsTravelWithEachKindOfLoad) {
    SceneManager& scenes = engine->scenes();
    struct Told {
        int value;
        bool beforeObjects;
    };
    std::vector<Told> told;
    scenes.AddArgumentsListener([&](const std::any& a) {
        // The pointer form of any_cast gives null for an empty or differently typed value instead
        // of throwing, so 0 stands for a load that carries nothing.
        const int* v = std::any_cast<int>(&a);
        // Expected to hold for the second and third loads of Game too, so the GameRoot being
        // replaced must be gone by then.
        told.push_back({v ? *v : 0, engine->world().Find("GameRoot", true) == nullptr});
    });
    auto held = [&] {
        const int* v = std::any_cast<int>(&scenes.arguments());
        return v ? *v : 0;
    };

    ASSERT_TRUE(scenes.LoadSceneNow("Game", nullptr, 1));
    EXPECT_EQ(held(), 1);
    ASSERT_TRUE(scenes.LoadScene("Game", 2));
    EXPECT_EQ(held(), 1) << "until the load happens";
    Frames(1);
    EXPECT_EQ(held(), 2);
    auto op = scenes.LoadSceneAsync("Game", 3);
    while (!op->isDone) Frames(1);
    EXPECT_EQ(held(), 3);

    LogCapture log;
    EXPECT_FALSE(scenes.LoadScene("Nowhere", 4));
    Frames(1);
    EXPECT_EQ(held(), 3);
    scenes.SetArguments(5);
    EXPECT_EQ(held(), 5);
    ASSERT_TRUE(scenes.LoadSceneNow("Menu"));
    EXPECT_FALSE(scenes.arguments().has_value());

    ASSERT_EQ(told.size(), 5u);
    // The refused load with 4 tells nobody, so the 5 from SetArguments follows 3; the final 0 is
    // Menu loaded without an argument.
    const int values[] = {1, 2, 3, 5, 0};
    for (size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].value, values[i]) << i;
        // Loads of Game tell before its objects exist; SetArguments tells with them in place.
        if (i < 3) {
            EXPECT_TRUE(told[i].beforeObjects) << i;
        }
    }
}
