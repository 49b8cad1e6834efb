// An engine over a content folder written by the test, with every game type registered, and a
// Recorder component whose operations write into a journal, so that configured events can be
// followed: "Note enter", "Hit Gate", ...
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "support/GameFixture.h"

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

inline void RegisterRecorder() {
    Registry::Get()
        .Component<Recorder>("Recorder")
        .Method("Note", &Recorder::Note)
        .Method("Hit", &Recorder::Hit);
}

class ScriptingFixture : public GameFixture {
  protected:
    ScriptingFixture() : GameFixture(TestContent::Written) {}

    void RegisterTypes() override {
        GameFixture::RegisterTypes();
        RegisterOnce(&RegisterRecorder);
    }

    void SetUp() override {
        Journal().clear();
        GameFixture::SetUp();
    }

    GameObject* Find(const std::string& path) { return world().Find(path, true); }

    template <class T>
    T* Make(const std::string& name) {
        return world().CreateObject(name)->AddComponent<T>();
    }
};

}  // namespace kestra::test
