#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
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
    seed_ = static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count());
    clock_ = std::make_unique<SystemClock>();
    content_ = std::make_unique<ContentLibrary>(options_.contentDir);
    // The content names the product's data folder; content that does not gets the engine's.
    dataDir_ = options_.dataDir.empty() ? Files::DefaultDataDir(content_->Setting("dataFolderName", "kestra"))
                                        : options_.dataDir;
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

const FrameStepInfo& FrameStepOf(FrameStep step) {
    for (const FrameStepInfo& info : kFrameOrder)
        if (info.step == step) return info;
    throw std::logic_error("frame step missing from the frame order");
}

int Engine::AddHook(FrameStep step, Hook hook) {
    const FrameStepInfo& info = FrameStepOf(step);
    if (!info.takesHooks)
        throw std::logic_error(std::string("the frame step \"") + info.name + "\" takes no hooks");
    int id = nextHookId_++;
    hooks_.push_back({id, step, std::move(hook)});
    return id;
}

int Engine::AddHook(FramePhase phase, Hook hook) {
    switch (phase) {
        case FramePhase::Input:
            return AddHook(FrameStep::InputHooks, std::move(hook));
        case FramePhase::Physics:
            return AddHook(FrameStep::PhysicsHooks, std::move(hook));
        case FramePhase::UiEvents:
            return AddHook(FrameStep::UiEventHooks, std::move(hook));
        case FramePhase::Render:
            return AddHook(FrameStep::RenderHooks, std::move(hook));
        case FramePhase::EndOfFrame:
            return AddHook(FrameStep::EndOfFrameHooks, std::move(hook));
        case FramePhase::Clock:
        case FramePhase::Simulation:
            break;
    }
    throw std::logic_error("the clock and simulation phases take no hooks");
}

void Engine::RemoveHook(int id) {
    // While hooks run, a removed one is only marked, so that the running loop skips nothing.
    for (auto& h : hooks_)
        if (h.id == id) h.removed = true;
    if (runningHooks_ == 0) std::erase_if(hooks_, [](const HookEntry& h) { return h.removed; });
}

void Engine::RunHooks(FrameStep step) {
    // Hooks added while these run wait for the next frame; removed ones are skipped at once.
    ++runningHooks_;
    size_t n = hooks_.size();
    for (size_t i = 0; i < n && i < hooks_.size(); ++i) {
        if (hooks_[i].step != step || hooks_[i].removed) continue;
        Hook fn = hooks_[i].fn;
        fn();
    }
    if (--runningHooks_ == 0) std::erase_if(hooks_, [](const HookEntry& h) { return h.removed; });
}

void Engine::RunStep(FrameStep step) {
    switch (step) {
        case FrameStep::ClockSnapshot: {
            time_.inFrame = true;
            double dt = std::clamp(frameRealDelta_, 0.0, time_.maximumDeltaTime);
            time_.unscaledDeltaTime = dt;
            time_.deltaTime = dt * time_.timeScale;
            time_.unscaledTime += dt;
            time_.time += time_.deltaTime;
            return;
        }
        case FrameStep::ComponentStarts:
            world_->RunStarts();
            return;
        case FrameStep::ComponentUpdates:
            world_->RunUpdates();
            return;
        case FrameStep::Routines:
            scheduler_->RunRoutines();
            return;
        case FrameStep::DelayedCalls:
            scheduler_->RunDelayedCalls();
            return;
        case FrameStep::ComponentLateUpdates:
            world_->RunLateUpdates();
            return;
        case FrameStep::DestroyQueued:
            world_->EndOfFrame();
            return;
        case FrameStep::LoadPendingScene:
            scenes_->LoadPendingScene();
            return;
        case FrameStep::DestroyQueuedDuringLoad:
            world_->EndOfFrame();
            return;
        default:
            RunHooks(step);
            return;
    }
}

void Engine::Step(double realDt) {
    Engine* outer = gCurrent;
    gCurrent = this;
    frameRealDelta_ = realDt;
    for (const FrameStepInfo& info : kFrameOrder) RunStep(info.step);
    ++time_.frameCount;
    time_.inFrame = false;
    gCurrent = outer;
}

}  // namespace kestra
