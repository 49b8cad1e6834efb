// An engine over a content folder written by the test, with every game type registered, and a
// Recorder component whose operations write into a journal, so that configured events can be
// followed: "Note enter", "Hit Gate", ...
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/RegisterGameTypes.h"
#include "kit/RegisterKitTypes.h"
#include "platform/RegisterPlatformTypes.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace kestra::test {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public Component {
  public:
    void Note(const std::string& what) { Journal().push_back("Note " + what); }
    void Hit() { Journal().push_back("Hit " + gameObject()->name); }
};

class ScriptingFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            RegisterPlatformTypes();
            RegisterKitTypes();
            RegisterGameTypes();
            Registry::Get()
                .Component<Recorder>("Recorder")
                .Method("Note", &Recorder::Note)
                .Method("Hit", &Recorder::Hit);
            registered = true;
        }
        Log::SetStderr(false);
        Journal().clear();
        static std::atomic<int> counter{0};
        root_ = (std::filesystem::temp_directory_path() /
                 ("kestra-game-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                    .string();
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ + "/content/scenes");
        std::filesystem::create_directories(root_ + "/data");
        StartEngine();
    }

    void TearDown() override {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        Log::SetStderr(true);
    }

    // A new engine: content written since is seen.
    void StartEngine() {
        engine_.reset();
        EngineOptions o;
        o.contentDir = root_ + "/content";
        o.dataDir = root_ + "/data";
        engine_ = std::make_unique<Engine>(o);
    }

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

    // Loads a scene written by the test and fails the test on any content error.
    void Load(const std::string& name) {
        std::vector<std::string> errors;
        ASSERT_TRUE(engine_->scenes().LoadSceneNow(name, &errors));
        for (const auto& e : errors) ADD_FAILURE() << e;
    }

    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine_->Step(dt);
    }
    // Runs frames of `dt` until `seconds` of real time have passed.
    void Seconds(double seconds, double dt = 0.1) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }

    World& world() { return engine_->world(); }
    GameObject* Find(const std::string& path) { return world().Find(path, true); }

    template <class T>
    T* Make(const std::string& name) {
        return world().CreateObject(name)->AddComponent<T>();
    }

    std::unique_ptr<Engine> engine_;
    std::string root_;
};

}  // namespace kestra::test
