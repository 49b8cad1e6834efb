// The parts of a running engine that live above the core: the clock, the preference store, the
// content, the scheduler and the scenes, and the frame's systems. The engine's assembly
// (platform/engine/EngineAssembly.cpp) makes them as an engine is constructed; the engine reaches
// them through this face, so that the core needs none of their definitions.
#pragma once

#include <memory>
#include <string>

namespace kestra {

class Clock;
class ComponentTimers;
class ContentLibrary;
class Engine;
class PreferenceStore;
class Scheduler;
class SceneManager;

class EngineParts {
  public:
    virtual ~EngineParts() = default;

    // The folder of the player's data (the options' or the product's own).
    virtual const std::string& dataDir() const = 0;
    virtual ContentLibrary& content() = 0;
    virtual Scheduler& scheduler() = 0;
    // The scheduler as components and the world see it.
    virtual ComponentTimers& timers() = 0;
    virtual SceneManager& scenes() = 0;
    // The preference store of the data folder, made (with the folder) on first use.
    virtual PreferenceStore& prefs() = 0;
    virtual Clock& clock() = 0;
    virtual void SetClock(std::unique_ptr<Clock>&& clock) = 0;

    // Makes the frame's systems in frame order, once `engine` is the current one.
    virtual void AddFrameSystems(Engine& engine) = 0;

    // The frame steps that the scheduler and the scenes run.
    virtual void RunRoutines() = 0;
    virtual void RunDelayedCalls() = 0;
    virtual void LoadPendingScene() = 0;

    // For the engine's end: drops every routine and delayed call, and the scenes.
    virtual void ClearTimers() = 0;
    virtual void DropScenes() = 0;
};

// Makes the parts of `engine` from its options: the engine's assembly.
std::unique_ptr<EngineParts> AssembleEngine(Engine& engine);

}  // namespace kestra
