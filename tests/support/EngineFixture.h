// The engine-layer part of every layer's test fixture: the registered types, a folder of the test's
// own (a data folder, and a content folder the test writes when it does not run on the built-in
// content), and an engine over them. A fixture of a higher layer adds its layer's types by
// overriding RegisterTypes; each registration function runs once per process.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/RegisterPlatformTypes.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"

namespace kestra::test {

// Runs `registerTypes` the first time it is given in this process; the registry keeps the types.
inline void RegisterOnce(void (*registerTypes)()) {
    static std::set<void (*)()> done;
    if (done.insert(registerTypes).second) registerTypes();
}

// Where the engine's content comes from.
enum class TestContent {
    BuiltIn,  // the shipped content folder
    Written,  // an empty folder the test fills (Write, WriteScene, WriteTemplate)
};

class EngineFixture : public ::testing::Test {
  protected:
    explicit EngineFixture(TestContent content = TestContent::BuiltIn, std::string ads = "none",
                           bool startEngine = true)
        : content_(content), ads_(std::move(ads)), startEngine_(startEngine) {}

    void SetUp() override {
        RegisterTypes();
        Log::SetStderr(false);
        // Named after the test, under a folder of this process: runs of the suite from
        // different checkouts, and the tests of one run, stay apart.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root_ =
            (std::filesystem::temp_directory_path() / ("kestra-tests-" + std::to_string(::getpid())) / name)
                .string();
        std::filesystem::remove_all(root_);
        dataDir_ = root_ + "/data";
        std::filesystem::create_directories(dataDir_);
        if (content_ == TestContent::Written) std::filesystem::create_directories(root_ + "/content/scenes");
        if (startEngine_) StartEngine();
    }

    void TearDown() override {
        Files::SimulateWriteFailure(false);
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        Log::SetStderr(true);
    }

    // The types the test binary's layers register; a fixture of a higher layer adds its own.
    virtual void RegisterTypes() { RegisterOnce(&RegisterPlatformTypes); }

    std::string ContentDir() const {
        return content_ == TestContent::BuiltIn ? std::string(KESTRA_CONTENT_DIR) : root_ + "/content";
    }

    // The fixture's engine options, for a test that changes one before StartEngine(options).
    EngineOptions Options(const std::string& ads) const {
        EngineOptions options;
        options.contentDir = ContentDir();
        options.dataDir = dataDir_;
        options.ads = ads;
        return options;
    }
    EngineOptions Options() const { return Options(ads_); }

    // A new engine on the same folders: a new run of the game, which sees content written since.
    void StartEngine(const EngineOptions& options) {
        engine_.reset();
        engine_ = std::make_unique<Engine>(options);
    }
    void StartEngine(const std::string& ads) { StartEngine(Options(ads)); }
    void StartEngine() { StartEngine(Options()); }

    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine_->Step(dt);
    }
    // Runs frames of `dt` until `seconds` of frame time have passed.
    void Seconds(double seconds, double dt = 0.1) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }

    // Files of a written content folder, by path under it.
    void Write(const std::string& relative, const std::string& text) const {
        auto p = std::filesystem::path(root_) / "content" / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    void WriteScene(const std::string& name, const std::string& json) const {
        Write("scenes/" + name + ".json", json);
    }
    void WriteTemplate(const std::string& path, const std::string& json) const {
        Write("templates/" + path + ".json", json);
    }

    // Loads a scene and fails the test on any content error.
    void Load(const std::string& name) {
        std::vector<std::string> errors;
        ASSERT_TRUE(engine_->scenes().LoadSceneNow(name, &errors)) << name;
        for (const auto& e : errors) ADD_FAILURE() << e;
    }

    World& world() { return engine_->world(); }

    std::unique_ptr<Engine> engine_;
    std::string root_;     // the test's own folder
    std::string dataDir_;  // root_/data: the save file, the preference store, logs

  private:
    TestContent content_;
    std::string ads_;
    bool startEngine_;
};

}  // namespace kestra::test
