// The running engine: world, time, scheduler, scenes, content and services, and the frame.
//
// Frame order (Step):
//   1. clock snapshot (frame time, game time = real time x time scale)
//   2. input hooks
//   3. physics hooks (step, contact and trigger reports)
//   4. Start of components that have not had their first frame
//   5. Update
//   6. routines whose wait is over
//   7. due delayed and repeating calls
//   8. LateUpdate
//   9. UI event hooks (clicks, toggles)
//  10. render hooks
//  11. end of frame: queued destroys (disable, then destroy, children first), scene loads,
//      end-of-frame hooks
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/time/TimeState.h"

namespace kestra {

class World;
class Scheduler;
class SceneManager;
class ContentLibrary;
class PreferenceStore;
class Clock;

enum class FramePhase { Input, Physics, UiEvents, Render, EndOfFrame };

struct EngineOptions {
    std::string contentDir;  // empty: the built-in content folder
    std::string dataDir;     // empty: the user's data folder
    bool headless = true;
    std::string platform = "desktop";  // "desktop" or "android"
    std::string ads = "none";          // advertising service: "none" or "simulated"
};

// A process-wide service owned by the engine (physics world, renderer, audio, ads, ...).
class EngineService {
  public:
    virtual ~EngineService() = default;
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that component code runs in (the most recent one alive).
    static Engine* Current();
    static Engine& Get();
    // The content folder used when none is given.
    static std::string DefaultContentDir();

    const EngineOptions& options() const { return options_; }
    World& world() { return *world_; }
    Scheduler& scheduler() { return *scheduler_; }
    TimeState& time() { return time_; }
    SceneManager& scenes() { return *scenes_; }
    ContentLibrary& content() { return *content_; }
    PreferenceStore& prefs();
    Clock& clock();
    void SetClock(std::unique_ptr<Clock> clock);
    const std::string& dataDir() const { return dataDir_; }

    // One frame of `realDeltaSeconds` real time.
    void Step(double realDeltaSeconds);

    using Hook = std::function<void()>;
    int AddHook(FramePhase phase, Hook hook);
    void RemoveHook(int id);

    // Services by type: created on first use when default-constructible.
    template <class T>
    T& Service() {
        if (T* s = FindService<T>()) return *s;
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        SetService<T>(std::move(owned));
        return *raw;
    }
    template <class T>
    T* FindService() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    void SetService(std::unique_ptr<T> service) {
        services_[typeid(T)] = std::move(service);
        serviceOrder_.push_back(typeid(T));
    }

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

  private:
    void RunHooks(FramePhase phase);

    EngineOptions options_;
    std::string dataDir_;
    TimeState time_;
    std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
    std::vector<std::type_index> serviceOrder_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    struct HookEntry {
        int id;
        FramePhase phase;
        Hook fn;
        bool removed = false;
    };
    std::vector<HookEntry> hooks_;
    int nextHookId_ = 1;
    int runningHooks_ = 0;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace kestra
