// The kit's part of the test fixture, on the engine's: the kit's types registered, and the
// session's start-up in one place (StartSession), as the game runs it before its first scene.
// Every test starts with no session state and no save file.
#pragma once

#include <string>

#include "kit/RegisterKitTypes.h"
#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/economy/Kestra_ModeManager.h"
#include "kit/session/GameManager.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "kit/startup/KitStartup.h"
#include "support/EngineFixture.h"

namespace kestra::test {

class SessionFixture : public EngineFixture {
  protected:
    using EngineFixture::EngineFixture;

    void RegisterTypes() override {
        EngineFixture::RegisterTypes();
        RegisterOnce(&RegisterKitTypes);
    }

    void Steps(int n) { Frames(n); }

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
        InitializeSession();
        return T::Instance();
    }

    // The session's start-up, from the content's "Runtime Prefabs" templates: the one line of the
    // tests that starts it.
    static void InitializeSession() { KitStartup::InitializeGame(); }

    // The session's start-up, and the two managers it brings up from the templates.
    void StartSession() {
        InitializeSession();
        ASSERT_NE(Kestra_ModeManager::Instance(), nullptr);
        ASSERT_NE(Kestra_InventoryManager::Instance(), nullptr);
    }
};

}  // namespace kestra::test
