#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ReadLimits.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/Clock.h"
#include "platform/io/Files.h"
#include "platform/io/PreferenceStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/AdvertisingService.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/UiSystem.h"

#ifndef KESTRA_CONTENT_DIR
#define KESTRA_CONTENT_DIR "content"
#endif

namespace kestra {

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    if (options_.contentDir.empty()) options_.contentDir = DefaultContentDir();
    seed_ = static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count());
    clock_ = std::make_unique<SystemClock>();
    content_ = std::make_unique<ContentLibrary>(options_.contentDir);
    // Models and sounds are read within the content's limits from here on.
    SetReadLimits(content_->ReadLimitSettings());
    // The content names the product's data folder; content that does not gets the engine's.
    // A name that would climb out of the data home or replace it is not used.
    if (options_.dataDir.empty()) {
        std::string folder = content_->Setting("dataFolderName", "kestra");
        if (!Files::IsPlainName(folder)) {
            Log::Error("settings.json: dataFolderName '" + folder +
                       "' is not a plain folder name; using 'kestra'");
            folder = "kestra";
        }
        dataDir_ = Files::DefaultDataDir(folder);
    } else {
        dataDir_ = options_.dataDir;
    }
    scheduler_ = std::make_unique<Scheduler>(this);
    timers_ = scheduler_.get();
    world_ = std::make_unique<World>(this);
    scenes_ = std::make_unique<SceneManager>(*this);
    previous_ = CurrentSlot();
    CurrentSlot() = this;
    // The frame's systems, in frame order. Each finds this engine as the current one and attaches
    // itself to its own step as it is made.
    Service<InputState>();
    SetService<AdvertisingService>(AdvertisingService::Create(options_.ads));
    Service<PhysicsWorld>();
    Service<UiSystem>();
    Service<AudioSystem>();
}

Engine::~Engine() {
    // Components may reach services while they are torn down, so objects go first.
    scheduler_->Clear();
    world_.reset();
    scheduler_->Clear();
    scenes_.reset();
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    services_.clear();
    if (CurrentSlot() == this) CurrentSlot() = previous_;
}

std::string Engine::DefaultContentDir() {
    return KESTRA_CONTENT_DIR;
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
    Engine* outer = CurrentSlot();
    CurrentSlot() = this;
    frameRealDelta_ = realDt;
    for (const FrameStepInfo& info : kFrameOrder) RunStep(info.step);
    ++time_.frameCount;
    time_.inFrame = false;
    CurrentSlot() = outer;
}

}  // namespace kestra
