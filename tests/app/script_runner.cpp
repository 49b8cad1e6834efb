// Playing scenario scripts through the real loop: PATH matching, the expectations and their
// messages, waits, and how a run ends (exit status, the frame that stops it).
#include "kit/session/LevelRequest.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/io/PreferenceStore.h"
#include "script_support.h"

namespace kestra::test {
namespace {

// Counts its frames and does something at a given one.
class Clockwork : public Component {
  public:
    int updates = 0;
    int atFrame = -1;
    std::function<void()> action;
    void Update() override {
        if (++updates == atFrame && action) action();
    }
};

class ScriptRunnerTest : public ScriptTest {
  protected:
    // Canvas/Menu/Play (active), Canvas/Shop/Play (Shop off), Hud/Play (active).
    void BuildMenus() {
        GameObject* canvas = Make("Canvas");
        Make("Play", Make("Menu", canvas));
        Make("Play", Make("Shop", canvas, false));
        Make("Play", Make("Hud"));
    }
    std::string found() const {
        const std::string& f = runner->failure();
        size_t at = f.find("\n  found: ");
        return at == std::string::npos ? std::string() : f.substr(at + 10);
    }
};

TEST_F(ScriptRunnerTest, PathsMatchTheFirstObjectInSceneOrder) {
    BuildMenus();
    const std::pair<const char*, bool> holds[] = {
        {"expect-active Play", true},              // a name alone: Canvas/Menu/Play comes first
        {"expect-active Menu/Play", true},         // Parent/Child
        {"expect-active Canvas/Menu/Play", true},  // the whole chain
        {"expect-inactive Shop/Play", true},       // inactive through its parent
        {"expect-inactive Canvas/Shop", true},
        {"expect-active Hud/Play", true},
        {"expect-active Shop/Play", false},
        {"expect-active Canvas/Play", false},  // the chain must be unbroken
        {"expect-active Pla", false},          // whole names only
        {"expect-inactive Nowhere", false},    // a path that matches nothing never holds
    };
    for (const auto& [line, ok] : holds) {
        EXPECT_EQ(Play(line), ok ? 0 : 1) << line << "\n" << runner->failure();
    }
}

TEST_F(ScriptRunnerTest, NameThatOccursTwiceMeansTheFirst) {
    GameObject* canvas = Make("Canvas");
    Make("Panel", canvas, false);
    Make("Label", Make("Panel", canvas));
    EXPECT_EQ(Play("expect-inactive Panel"), 0) << runner->failure();
    ASSERT_EQ(Play("expect-active Panel"), 1);
    EXPECT_EQ(found(),
              "Canvas/Panel is inactive; every match: Canvas/Panel (inactive), Canvas/Panel (active)");
    // A longer path tells them apart.
    EXPECT_EQ(Play("expect-active Panel/Label"), 0) << runner->failure();
}

TEST_F(ScriptRunnerTest, FailureMessagesSayWhatWasFound) {
    BuildMenus();
    engine->prefs().SetInt("Music", 1);
    engine->prefs().SetString("PlayerName", "Kes tra");
    struct Case {
        const char* line;
        const char* found;
    };
    const Case cases[] = {
        {"expect-active Shop/Play", "Canvas/Shop/Play is inactive: Shop is off"},
        {"expect-inactive Play",
         "Canvas/Menu/Play is active; every match: Canvas/Menu/Play (active), "
         "Canvas/Shop/Play (inactive: Shop is off), Hud/Play (active)"},
        {"expect-active Canvas/Play",
         "no object matches 'Canvas/Play'; objects named 'Play': Canvas/Menu/Play, Canvas/Shop/Play, "
         "Hud/Play"},
        {"expect-active Ghost", "no object matches 'Ghost'"},
        {"expect-text Menu/Play \"Go\"", "Canvas/Menu/Play has no text"},
        {"expect-pref Music 0", "'Music' is the number 1"},
        {"expect-pref PlayerName Kestra", "'PlayerName' is the text \"Kes tra\""},
        {"expect-pref Volume 3", "no preference 'Volume' is set"},
        {"wait-scene Nowhere", "there is no scene 'Nowhere' in the content"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Play(std::string("wait 0\n\n") + c.line), 1) << c.line;
        EXPECT_EQ(runner->failedLine(), 3);
        EXPECT_EQ(runner->failure().substr(0, runner->failure().find('\n')),
                  std::string("test.kes:3: failed: ") + c.line);
        EXPECT_EQ(found(), c.found) << c.line;
    }
}

TEST_F(ScriptRunnerTest, PreferencesCompareAsNumberOrText) {
    engine->prefs().SetInt("Music", 1);
    engine->prefs().SetString("PlayerName", "Kes tra");
    engine->prefs().SetString("Code", "007");
    EXPECT_EQ(Play("expect-pref Music 1\nexpect-pref PlayerName \"Kes tra\"\nexpect-pref Code 007"), 0)
        << runner->failure();
    EXPECT_EQ(Play("expect-pref Code 7"), 1);  // a text is compared as written
}

// Reads the scene's level request and a preference when it starts, as level set-up does.
class SessionReader : public Component {
  public:
    std::string mode;
    int level = 0;
    int character = -1;
    int tutorial = -1;
    std::string name;
    void Start() override {
        const LevelRequest* request = ActiveLevelRequest();
        mode = request ? request->mode : "";
        level = request ? request->level : 0;
        character = request ? request->character : -1;
        tutorial = Prefs::GetInt("Tutorial", 0);
        name = Prefs::GetString("Name");
    }
};

TEST_F(ScriptRunnerTest, SessionAndPreferencesSetAtTheTopAreSeenByTheFirstFrame) {
    engine->prefs().SetInt("Player", 2);
    auto* reader = Make("Reader")->AddComponent<SessionReader>();
    EXPECT_EQ(Play("set-session Endless 3\nset-pref Tutorial 1\nset-pref Name \"Kes tra\"\nwait 0.1"), 0)
        << runner->failure();
    EXPECT_EQ(reader->mode, "Endless");
    EXPECT_EQ(reader->level, 3);
    EXPECT_EQ(reader->character, 2);  // the stored character, as a level tile carries it
    EXPECT_EQ(reader->tutorial, 1);   // a whole number is stored as one
    EXPECT_EQ(reader->name, "Kes tra");
    EXPECT_EQ(Play("expect-pref Tutorial 1\nexpect-pref Name \"Kes tra\""), 0) << runner->failure();
}

TEST_F(ScriptRunnerTest, FailureStopsTheRunAtOnce) {
    auto* clock = Make("Clock")->AddComponent<Clockwork>();
    testing::internal::CaptureStderr();
    int status = Play("wait 0.5\nexpect-active Ghost\nwait 10\n");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(frames, 30);  // no frame after the failure
    EXPECT_EQ(clock->updates, 30);
    EXPECT_NE(err.find("test.kes:2: failed: expect-active Ghost\n  found: no object matches 'Ghost'"),
              std::string::npos)
        << err;
}

TEST_F(ScriptRunnerTest, EndOfFileAndQuitExitZero) {
    EXPECT_EQ(Play("wait 0.25"), 0);
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(Play("# nothing but a comment\n"), 0);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(Play("wait 0.1\nquit\nexpect-active Ghost\nwait 100"), 0);
    EXPECT_EQ(frames, 6);
}

TEST_F(ScriptRunnerTest, TimeLimitStopsAScriptThatWaitsForEver) {
    EXPECT_EQ(Play("wait 0.5\nwait 80000\n", 2), 1);
    EXPECT_EQ(frames, 120);
    EXPECT_EQ(runner->failedLine(), 2);
    EXPECT_EQ(runner->failure(), "test.kes:2: stopped before the script ended, at: wait 80000");
}

TEST_F(ScriptRunnerTest, GameQuittingMidScriptIsAFailure) {
    auto* clock = Make("Clock")->AddComponent<Clockwork>();
    clock->atFrame = 10;
    clock->action = [this] { engine->Quit(); };
    EXPECT_EQ(Play("wait 1\nexpect-active Clock"), 1);
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(runner->failedLine(), 1);
}

TEST_F(ScriptRunnerTest, GameQuittingAfterTheLastCommandIsTheScriptsEnd) {
    // The release is fed to the second frame, in which the game quits (a quit button).
    auto* clock = Make("Clock")->AddComponent<Clockwork>();
    clock->atFrame = 2;
    clock->action = [this] { engine->Quit(); };
    EXPECT_EQ(Play("press 10 10\nrelease"), 0) << runner->failure();
    EXPECT_EQ(frames, 2);
}

TEST_F(ScriptRunnerTest, LogExpectationsSeeLinesSinceTheRunStarted) {
    Log::Info("written before the run");
    auto* clock = Make("Clock")->AddComponent<Clockwork>();
    clock->atFrame = 20;
    clock->action = [] { Log::Warning("Reward granted: 50 coins"); };
    EXPECT_EQ(Play("expect-log \"written before\""), 1);
    EXPECT_EQ(Play("wait 0.5\nexpect-log \"granted: 50\""), 0) << runner->failure();
    // The script's own echo of its lines is not game output.
    EXPECT_EQ(Play("expect-log \"expect-log\""), 1);
    EXPECT_EQ(found().rfind("no such line among", 0), 0u) << found();
}

TEST_F(ScriptRunnerTest, WaitSceneFollowsTheActiveScene) {
    ASSERT_TRUE(engine->scenes().LoadSceneNow("SplashScreen"));
    // Objects are replaced by the load, so the trigger survives it.
    GameObject* keeper = Make("Keeper");
    engine->world().DontDestroyOnLoad(keeper);
    auto* clock = keeper->AddComponent<Clockwork>();
    clock->atFrame = 30;
    clock->action = [this] { engine->scenes().LoadScene("Sandbox"); };
    EXPECT_EQ(Play("wait-scene SplashScreen\nwait-scene Sandbox 2\nexpect-active Keeper"), 0)
        << runner->failure();
    EXPECT_EQ(frames, 30);  // the load completes at the end of the 30th frame
    ASSERT_EQ(Play("wait-scene SplashScreen 0.5"), 1);
    EXPECT_EQ(found(), "still 'Sandbox' after 0.5 s");
    EXPECT_EQ(frames, 30);
}

}  // namespace
}  // namespace kestra::test
