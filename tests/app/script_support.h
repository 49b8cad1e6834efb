// A fixture for scenario-script tests, on the shared engine fixture: an engine over the built-in
// content with a fresh data folder, a way to build objects in code, and a run of a script text
// through the real loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameLoop.h"
#include "app/script/ScriptParser.h"
#include "app/script/ScriptRunner.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/EngineFixture.h"

namespace kestra::test {

class ScriptTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::SetStderr(true);  // what a script run tells on the error output is checked
    }
    void MakeEngine(const std::string& contentDir) {
        runner.reset();
        EngineOptions options = Options();
        options.contentDir = contentDir;
        StartEngine(options);
    }
    // A fresh engine over a content folder holding just this scene, which is loaded.
    void LoadScene(const std::string& name, const std::string& json) {
        WriteScene(name, json);
        MakeEngine(root_ + "/content");
        std::vector<std::string> errors;
        ASSERT_TRUE(engine->scenes().LoadSceneNow(name, &errors));
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    void TearDown() override {
        runner.reset();
        EngineFixture::TearDown();
    }

    // An object under `parent` (a root when null).
    GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject* o = engine->world().CreateObject(name, parent ? &parent->transform() : nullptr);
        if (!active) o->SetActive(false);
        return o;
    }

    // Parses the text (which must be valid) and plays it headless at 60 frames a second;
    // returns the exit status. `frames` counts the frames that ran.
    int Play(const std::string& text, double seconds = 120) {
        ScriptParseResult parsed = ParseScript(text, "test.kes");
        EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.errors.front());
        runner = std::make_unique<ScriptRunner>(std::move(parsed.script));
        CommandLine cmd;
        cmd.seconds = seconds;
        int64_t before = engine->time().frameCount;
        int status = RunHeadless(*engine, cmd, runner.get());
        frames = engine->time().frameCount - before;
        return status;
    }

    std::string dataDir() const { return dataDir_; }

    std::unique_ptr<Engine>& engine = engine_;
    std::unique_ptr<ScriptRunner> runner;
    int64_t frames = 0;
};

}  // namespace kestra::test
