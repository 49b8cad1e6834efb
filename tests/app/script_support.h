// A fixture for scenario-script tests: an engine over the built-in content with a fresh data
// folder, a way to build objects in code, and a run of a script text through the real loop.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/GameLoop.h"
#include "app/script/ScriptParser.h"
#include "app/script/ScriptRunner.h"
#include "platform/RegisterPlatformTypes.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace kestra::test {

class ScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterPlatformTypes();
        static int counter = 0;
        dir_ = (std::filesystem::temp_directory_path() /
                ("kestra-script-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                   .string();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        MakeEngine(KESTRA_CONTENT_DIR);
    }
    void MakeEngine(const std::string& contentDir) {
        runner.reset();
        engine.reset();
        EngineOptions options;
        options.contentDir = contentDir;
        options.dataDir = dir_ + "/data";
        engine = std::make_unique<Engine>(options);
    }
    // A fresh engine over a content folder holding just this scene, which is loaded.
    void LoadScene(const std::string& name, const std::string& json) {
        std::filesystem::create_directories(dir_ + "/content/scenes");
        std::ofstream(dir_ + "/content/scenes/" + name + ".json") << json;
        MakeEngine(dir_ + "/content");
        std::vector<std::string> errors;
        ASSERT_TRUE(engine->scenes().LoadSceneNow(name, &errors));
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    void TearDown() override {
        runner.reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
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

    std::string dataDir() const { return dir_ + "/data"; }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<ScriptRunner> runner;
    int64_t frames = 0;

  private:
    std::string dir_;
};

}  // namespace kestra::test
