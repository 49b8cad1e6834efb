#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Clock.h"
#include "platform/services/Files.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/Scheduler.h"

#ifndef KESTRA_CONTENT_DIR
#define KESTRA_CONTENT_DIR "content"
#endif

namespace kestra {

static Engine* gCurrent = nullptr;

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    if (options_.contentDir.empty()) options_.contentDir = DefaultContentDir();
    dataDir_ = options_.dataDir.empty() ? Files::DefaultDataDir() : options_.dataDir;
    clock_ = std::make_unique<SystemClock>();
    content_ = std::make_unique<ContentLibrary>(options_.contentDir);
    scheduler_ = std::make_unique<Scheduler>(this);
    world_ = std::make_unique<World>(this);
    scenes_ = std::make_unique<SceneManager>(*this);
    previous_ = gCurrent;
    gCurrent = this;
}

Engine::~Engine() {
    // Components may reach services while they are torn down, so objects go first.
    scheduler_->Clear();
    world_.reset();
    scheduler_->Clear();
    scenes_.reset();
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    services_.clear();
    if (gCurrent == this) gCurrent = previous_;
}

Engine* Engine::Current() {
    return gCurrent;
}

std::string Engine::DefaultContentDir() {
    return KESTRA_CONTENT_DIR;
}

Engine& Engine::Get() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

PreferenceStore& Engine::prefs() {
    if (!prefs_) {
        Files::MakeDirectories(dataDir_);
        prefs_ = std::make_unique<PreferenceStore>(Files::Join(dataDir_, "preferences.json"));
    }
    return *prefs_;
}

Clock& Engine::clock() {
    return *clock_;
}
void Engine::SetClock(std::unique_ptr<Clock> clock) {
    clock_ = std::move(clock);
}

int Engine::AddHook(FramePhase phase, Hook hook) {
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveHook(int id) {
    // While hooks run, a removed one is only marked, so that the running loop skips nothing.
    for (auto& h : hooks_)
        if (h.id == id) h.removed = true;
    if (runningHooks_ == 0) std::erase_if(hooks_, [](const HookEntry& h) { return h.removed; });
}

void Engine::RunHooks(FramePhase phase) {
    // Hooks added while these run wait for the next frame; removed ones are skipped at once.
    ++runningHooks_;
    size_t n = hooks_.size();
    for (size_t i = 0; i < n && i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase || hooks_[i].removed) continue;
        Hook fn = hooks_[i].fn;
        fn();
    }
    if (--runningHooks_ == 0) std::erase_if(hooks_, [](const HookEntry& h) { return h.removed; });
}

void Engine::Step(double realDt) {
    Engine* outer = gCurrent;
    gCurrent = this;
    // 1. clock snapshot
    time_.inFrame = true;
    double dt = std::clamp(realDt, 0.0, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;
    // 2-3. input, physics
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::Physics);
    // 4-8. component steps, routines, delayed calls
    world_->RunStarts();
    world_->RunUpdates();
    scheduler_->RunRoutines();
    scheduler_->RunDelayedCalls();
    world_->RunLateUpdates();
    // 9-10. UI events, render
    RunHooks(FramePhase::UiEvents);
    RunHooks(FramePhase::Render);
    // 11. end of frame
    world_->EndOfFrame();
    scenes_->EndOfFrame();
    world_->EndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    ++time_.frameCount;
    time_.inFrame = false;
    gCurrent = outer;
}

}  // namespace kestra
