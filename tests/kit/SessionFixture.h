// A running engine on the built-in content with a fresh, empty data folder, for the session,
// economy and ads tests. Every test starts with no session state and no save file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kit/RegisterKitTypes.h"
#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/economy/Kestra_ModeManager.h"
#include "kit/session/GameManager.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "kit/startup/KitStartup.h"
#include "platform/RegisterPlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"

namespace kestra::test {

class SessionFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            RegisterPlatformTypes();
            RegisterKitTypes();
            registered = true;
        }
        Log::SetStderr(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps runs of the suite from different checkouts apart.
        dataDir_ = (std::filesystem::temp_directory_path() /
                    ("kestra-kit-tests-" + std::to_string(::getpid())) / name)
                       .string();
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        StartEngine();
    }

    void TearDown() override {
        Files::SimulateWriteFailure(false);
        engine_.reset();
        std::filesystem::remove_all(dataDir_);
        Log::SetStderr(true);
    }

    // A new engine on the same data folder: a new run of the game.
    void StartEngine(const std::string& ads = "none") {
        engine_.reset();
        EngineOptions options;
        options.contentDir = KESTRA_CONTENT_DIR;
        options.dataDir = dataDir_;
        options.ads = ads;
        engine_ = std::make_unique<Engine>(options);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine_->Step(1.0 / 60);
    }

    std::string SavePath() const { return Files::Join(dataDir_, "SavedGame.json"); }
    std::string ReadSave() const { return Files::ReadText(SavePath()).value_or(""); }
    void WriteSave(const std::string& text) const { ASSERT_TRUE(Files::WriteText(SavePath(), text)); }

    static GameManager& Session() { return GameManager::Instance(); }
    static SaveData& Record() { return *SaveData::Instance(); }
    static Kestra_InventoryManager& Inventory() { return *Kestra_InventoryManager::Instance(); }
    static Kestra_ModeManager& Modes() { return *Kestra_ModeManager::Instance(); }

    // An object with a component of type T whose fields are set before its creation step runs
    // (as content would set them); the instance registered afterwards is returned.
    template <class T, class F>
    T* MakeConfigured(F configure) {
        GameObject* o = engine_->world().CreateObject(T::kTemplatePath);
        o->SetActive(false);
        configure(*o->AddComponent<T>());
        o->SetActive(true);
        KitStartup::InitializeGame();
        return T::Instance();
    }

    // Brings the session up from the built-in templates.
    void StartSession() {
        KitStartup::InitializeGame();
        ASSERT_NE(Kestra_ModeManager::Instance(), nullptr);
        ASSERT_NE(Kestra_InventoryManager::Instance(), nullptr);
    }

    std::unique_ptr<Engine> engine_;
    std::string dataDir_;
};

}  // namespace kestra::test
