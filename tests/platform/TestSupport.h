// Shared test fixtures for the engine layer: a probe component that writes every hook it gets
// into a journal, a temporary folder, and an engine over a content folder written by the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/time/Routine.h"
#include "support/EngineFixture.h"

namespace kestra::test {

// The journal every Probe writes to: "Awake A", "OnEnable A", ...
std::vector<std::string>& Journal();

enum class Colour { Red, Green, Blue };

struct Tuning {
    int count = 0;
    float speed = 2;
    std::string label = "none";
    std::vector<int> steps;
};

class Probe : public Component {
  public:
    // Configured fields (every kind the loader reads).
    int number = 0;
    float amount = 0;
    bool flag = false;
    std::string text;
    Colour colour = Colour::Red;
    Vec3 offset{};
    Color tint{};
    std::vector<std::string> names;
    Tuning tuning;
    std::vector<Tuning> tunings;
    Ref<GameObject> other;
    Ref<Transform> spot;
    Ref<Probe> partner;
    TemplateRef spawn;
    Event<> onPing;
    Event<int> onCount;

    int pings = 0;
    int lastValue = -1;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping() {
        ++pings;
        Note("Ping");
    }
    void Count(int v) {
        lastValue = v;
        Note("Count " + std::to_string(v));
    }
    void Say(std::string s) { Note("Say " + s); }

    bool logUpdates = false;

  private:
    void Note(const std::string& what) { Journal().push_back(what + " " + gameObject()->name); }
};

void RegisterTestTypes();

// A folder under the system's temporary folder, removed at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string File(const std::string& relative) const { return path_ + "/" + relative; }
    void Write(const std::string& relative, const std::string& text) const;

  private:
    std::string path_;
};

// An engine over a content folder the test fills: the shared engine fixture, with the probe
// types registered and the names the engine layer's tests use.
class EngineTest : public EngineFixture {
  protected:
    EngineTest() : EngineFixture(TestContent::Written, "none", false) {}
    void SetUp() override;
    void RegisterTypes() override;
    // A fresh engine (after content was written).
    Engine& MakeEngine();

    // The test's own folder: "content/..." and "data/..." under it.
    struct Folder {
        const std::string& root;
        const std::string& path() const { return root; }
        std::string File(const std::string& relative) const { return root + "/" + relative; }
        void Write(const std::string& relative, const std::string& text) const;
    };
    Folder dir{root_};
    std::string contentDir;
    std::string dataDir;
    std::unique_ptr<Engine>& engine = engine_;
};

}  // namespace kestra::test
