// The running engine: world, time, scheduler, scenes, content and services, and the frame.
//
// The Engine class lives wholly in the core: the frame order and the frame, the hooks, the
// services by type, the time and the seed. The parts that live above the core (content, scenes,
// scheduler, clock, preferences) and the frame's systems are made by the engine's assembly
// (platform/engine, AssembleEngine), which sits above every system it builds; the core reaches
// them through EngineParts and names them only by declaration.
//
// The frame runs the steps of kFrameOrder (below) in that order, every frame. Which system runs
// in which phase:
//   Clock        clock snapshot (frame time, game time = real time x time scale)
//   Input        input devices (keys, pointer, touches), then the simulated ad network's due
//                actions and overlay, then input hooks of the app and tests
//   Physics      physics step with its contact and trigger reports, then physics hooks
//   Simulation   Start of components that have not had their first frame, Update, routines
//                whose wait is over, due delayed and repeating calls, LateUpdate
//   UiEvents     UI pointer events (clicks, toggles, drags), then UI event hooks
//   Render       the renderer's frame, then render hooks
//   EndOfFrame   queued destroys (disable, then destroy, children first); the pending scene load;
//                the destroys queued while that scene was set up (a duplicate singleton); audio
//                mixing of the frame's real time; end-of-frame hooks
// The engine's assembly builds the systems of these steps at construction, in this order (input,
// ads, physics, UI, audio); each attaches itself to its own step with AddHook(step, ...). The
// renderer needs a window and attaches itself when the app opens one.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineParts.h"
#include "platform/core/TimeState.h"

namespace kestra {

class World;

enum class FramePhase { Clock, Input, Physics, Simulation, UiEvents, Render, EndOfFrame };

// One step of the frame. Steps owned by the engine do their work themselves; system steps and
// hook steps run what was attached to them with AddHook.
enum class FrameStep {
    ClockSnapshot,
    InputDevices,
    AdSimulation,
    InputHooks,
    PhysicsStep,
    PhysicsHooks,
    ComponentStarts,
    ComponentUpdates,
    Routines,
    DelayedCalls,
    ComponentLateUpdates,
    UiPointerEvents,
    UiEventHooks,
    RenderFrame,
    RenderHooks,
    DestroyQueued,
    LoadPendingScene,
    DestroyQueuedDuringLoad,
    AudioMixing,
    EndOfFrameHooks,
};

struct FrameStepInfo {
    FrameStep step;
    FramePhase phase;
    const char* name;
    bool takesHooks;  // a system step or a hook step: runs what AddHook attached to it
};

// The frame order: every step of a frame, in the order it runs (the order of FrameStep's values).
inline constexpr std::array kFrameOrder = {
    FrameStepInfo{FrameStep::ClockSnapshot, FramePhase::Clock, "clock snapshot", false},
    FrameStepInfo{FrameStep::InputDevices, FramePhase::Input, "input devices", true},
    FrameStepInfo{FrameStep::AdSimulation, FramePhase::Input, "ad simulation", true},
    FrameStepInfo{FrameStep::InputHooks, FramePhase::Input, "input hooks", true},
    FrameStepInfo{FrameStep::PhysicsStep, FramePhase::Physics, "physics step", true},
    FrameStepInfo{FrameStep::PhysicsHooks, FramePhase::Physics, "physics hooks", true},
    FrameStepInfo{FrameStep::ComponentStarts, FramePhase::Simulation, "component starts", false},
    FrameStepInfo{FrameStep::ComponentUpdates, FramePhase::Simulation, "component updates", false},
    FrameStepInfo{FrameStep::Routines, FramePhase::Simulation, "routines", false},
    FrameStepInfo{FrameStep::DelayedCalls, FramePhase::Simulation, "delayed calls", false},
    FrameStepInfo{FrameStep::ComponentLateUpdates, FramePhase::Simulation, "component late updates", false},
    FrameStepInfo{FrameStep::UiPointerEvents, FramePhase::UiEvents, "UI pointer events", true},
    FrameStepInfo{FrameStep::UiEventHooks, FramePhase::UiEvents, "UI event hooks", true},
    FrameStepInfo{FrameStep::RenderFrame, FramePhase::Render, "render frame", true},
    FrameStepInfo{FrameStep::RenderHooks, FramePhase::Render, "render hooks", true},
    FrameStepInfo{FrameStep::DestroyQueued, FramePhase::EndOfFrame, "destroy queued", false},
    FrameStepInfo{FrameStep::LoadPendingScene, FramePhase::EndOfFrame, "load pending scene", false},
    FrameStepInfo{FrameStep::DestroyQueuedDuringLoad, FramePhase::EndOfFrame, "destroy queued during load",
                  false},
    FrameStepInfo{FrameStep::AudioMixing, FramePhase::EndOfFrame, "audio mixing", true},
    FrameStepInfo{FrameStep::EndOfFrameHooks, FramePhase::EndOfFrame, "end-of-frame hooks", true},
};

const FrameStepInfo& FrameStepOf(FrameStep step);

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
    // Makes the engine's parts (AssembleEngine), the world and the frame's systems.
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
    Scheduler& scheduler() { return parts_->scheduler(); }
    // The scheduler as components and the world see it: their delayed calls and routines.
    ComponentTimers& timers() { return *timers_; }
    TimeState& time() { return time_; }
    SceneManager& scenes() { return parts_->scenes(); }
    ContentLibrary& content() { return parts_->content(); }
    PreferenceStore& prefs() { return parts_->prefs(); }
    Clock& clock() { return parts_->clock(); }
    void SetClock(std::unique_ptr<Clock>&& clock);
    const std::string& dataDir() const { return parts_->dataDir(); }

    // The seed of every random choice of this run (default: taken from the clock at construction).
    unsigned long long seed() const { return seed_; }
    void SetSeed(unsigned long long seed) { seed_ = seed; }
    // A generator for one purpose, seeded from the run's seed and the purpose's own `salt`, so
    // that the generators of different purposes do not repeat one another.
    template <class G>
    G SeededGenerator(unsigned long long salt) const {
        std::seed_seq seq{static_cast<unsigned>(seed_), static_cast<unsigned>(seed_ >> 32),
                          static_cast<unsigned>(salt), static_cast<unsigned>(salt >> 32)};
        return G(seq);
    }

    // One frame of `realDeltaSeconds` real time.
    void Step(double realDeltaSeconds);

    using Hook = std::function<void()>;
    // Attaches `hook` to a system step or hook step of the frame (a logic error for the steps the
    // engine runs itself). Hooks of one step run in the order they were added.
    int AddHook(FrameStep step, Hook hook);
    // Attaches `hook` to the hook step of `phase`, after the phase's systems.
    int AddHook(FramePhase phase, Hook hook);
    void RemoveHook(int id);
    // The hooks attached to `step` now (a system step holds its system's).
    int HooksAttached(FrameStep step) const;

    // Services by type. The frame's systems exist from construction; any other service is
    // created on first use when it can be made without arguments.
    template <class T>
    T& Service() {
        if (T* s = FindService<T>()) return *s;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            auto owned = std::make_unique<T>();
            T* raw = owned.get();
            SetService<T>(std::move(owned));
            return *raw;
        } else {
            throw std::logic_error(std::string("the engine has no service of type ") + typeid(T).name());
        }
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
    // The engine that Current() answers; set for construction and each frame.
    static Engine*& CurrentSlot();
    void RunStep(FrameStep step);
    void RunHooks(FrameStep step);

    EngineOptions options_;
    TimeState time_;
    std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
    std::vector<std::type_index> serviceOrder_;
    std::unique_ptr<EngineParts> parts_;
    ComponentTimers* timers_ = nullptr;
    std::unique_ptr<World> world_;
    struct HookEntry {
        int id;
        Hook fn;
        bool removed = false;
    };
    // The hooks of each step, in the order they were added. Deques, so that a hook added while
    // hooks run leaves the running one where it is.
    std::array<std::deque<HookEntry>, kFrameOrder.size()> hooks_;
    bool hookRemoved_ = false;
    std::deque<HookEntry>& HooksOf(FrameStep step);
    // Drops the entries of removed hooks once no hook runs.
    void EraseRemovedHooks();
    int nextHookId_ = 1;
    int runningHooks_ = 0;
    bool quitRequested_ = false;
    double frameRealDelta_ = 0;
    unsigned long long seed_ = 0;
    Engine* previous_ = nullptr;
};

}  // namespace kestra
