/*
 * Runs an engine's life and its frame: the constructor builds the parts, the world and the frame's
 * systems, Step drives the steps of kFrameOrder through RunStep, and the destructor takes things
 * down with objects ahead of services. A step either calls into the world or the parts, or falls
 * through to the hooks attached to it. The current-engine pointer is shared by all engines, so
 * construction and Step both set it, and Step puts back the one it found.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/core/World.h"

#ifndef KESTRA_CONTENT_DIR
#define KESTRA_CONTENT_DIR "content"
#endif

namespace kestra {

static Engine* gCurrent = nullptr;

Engine*& Engine::CurrentSlot() {
    return gCurrent;
}

Engine* Engine::Current() {
    return gCurrent;
}

// Throws outside an engine's lifetime, where Current() would give nullptr.
Engine& Engine::Get() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    if (options_.contentDir.empty()) options_.contentDir = DefaultContentDir();
    seed_ = static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count());
    // The parts are made from an engine that has its options and seed but no world yet, and that
    // is not yet the current one.
    parts_ = AssembleEngine(*this);
    timers_ = &parts_->timers();
    world_ = std::make_unique<World>(this);
    previous_ = CurrentSlot();
    CurrentSlot() = this;
    // The frame's systems, in frame order. Each finds this engine as the current one and attaches
    // itself to its own step as it is made.
    parts_->AddFrameSystems(*this);
}

// Timers are cleared again after the world goes, since teardown code can schedule new ones.
// Services go in reverse order of registration, so a later one can still use an earlier one as it
// ends.
Engine::~Engine() {
    // Components may reach services while they are torn down, so objects go first.
    parts_->ClearTimers();
    world_.reset();
    parts_->ClearTimers();
    parts_->DropScenes();
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    services_.clear();
    // An engine made later may be the current one, and then the slot is left alone.
    if (CurrentSlot() == this) CurrentSlot() = previous_;
}

std::string Engine::DefaultContentDir() {
    return KESTRA_CONTENT_DIR;
}

void Engine::SetClock(std::unique_ptr<Clock>&& clock) {
    parts_->SetClock(std::move(clock));
}

void Engine::RunStep(FrameStep step) {
    switch (step) {
        case FrameStep::ClockSnapshot: {
            time_.inFrame = true;
            // A negative delta becomes 0 and a long stall is cut to the maximum. With a maximum of
            // 0.1 and a time scale of 0.5, a real delta of 0.4 gives an unscaled delta of 0.1 and
            // a game delta of 0.05.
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
            parts_->RunRoutines();
            return;
        case FrameStep::DelayedCalls:
            parts_->RunDelayedCalls();
            return;
        case FrameStep::ComponentLateUpdates:
            world_->RunLateUpdates();
            return;
        case FrameStep::DestroyQueued:
            world_->EndOfFrame();
            return;
        case FrameStep::LoadPendingScene:
            parts_->LoadPendingScene();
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
    // Another engine may be current, for instance when this frame is stepped from inside its code,
    // so it is restored afterwards.
    Engine* outer = CurrentSlot();
    CurrentSlot() = this;
    frameRealDelta_ = realDt;
    for (const FrameStepInfo& info : kFrameOrder) RunStep(info.step);
    // Counted after the steps, so code inside a frame sees the number of frames finished before
    // it.
    ++time_.frameCount;
    time_.inFrame = false;
    CurrentSlot() = outer;
}

// Each step's hooks are kept at the index of its value.
static_assert([] {
    // HooksOf indexes hooks_ by the enum's value, so swapping two rows of kFrameOrder stops the
    // build here.
    for (size_t i = 0; i < kFrameOrder.size(); ++i)
        if (static_cast<size_t>(kFrameOrder[i].step) != i) return false;
    return true;
}());

const FrameStepInfo& FrameStepOf(FrameStep step) {
    for (const FrameStepInfo& info : kFrameOrder)
        if (info.step == step) return info;
    throw std::logic_error("frame step missing from the frame order");
}

int Engine::AddHook(FrameStep step, Hook hook) {
    const FrameStepInfo& info = FrameStepOf(step);
    // RunStep handles these steps in its own cases and never reaches RunHooks for them, so a hook
    // accepted here would never be called.
    if (!info.takesHooks)
        throw std::logic_error(std::string("the frame step \"") + info.name + "\" takes no hooks");
    int id = nextHookId_++;
    HooksOf(step).push_back({id, std::move(hook)});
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

std::deque<Engine::HookEntry>& Engine::HooksOf(FrameStep step) {
    return hooks_[static_cast<size_t>(step)];
}

void Engine::EraseRemovedHooks() {
    // runningHooks_ is a count because a hook may step a frame itself; only the outermost
    // RunHooks, back at 0, may erase. Erasing earlier could destroy the function being run.
    if (!hookRemoved_ || runningHooks_ != 0) return;
    for (auto& list : hooks_) std::erase_if(list, [](const HookEntry& h) { return h.removed; });
    hookRemoved_ = false;
}

// Ids are unique across steps, so every list is searched; an unknown id changes nothing.
void Engine::RemoveHook(int id) {
    // While hooks run, a removed one is only marked, so that the running loop skips nothing.
    for (auto& list : hooks_)
        for (auto& h : list)
            if (h.id == id) {
                h.removed = true;
                hookRemoved_ = true;
            }
    EraseRemovedHooks();
}

int Engine::HooksAttached(FrameStep step) const {
    const auto& list = hooks_[static_cast<size_t>(step)];
    // Entries marked as removed but not yet erased are left out.
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const HookEntry& h) { return !h.removed; }));
}

void Engine::RunHooks(FrameStep step) {
    // Hooks added while these run wait for the next frame; removed ones are skipped at once.
    std::deque<HookEntry>& list = HooksOf(step);
    if (list.empty()) return;
    ++runningHooks_;
    // The length is fixed up front: if the second of 3 hooks adds another, the list grows to 4 but
    // the loop still ends after index 2.
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        if (list[i].removed) continue;
        // Entries are neither moved nor erased while hooks run.
        list[i].fn();
    }
    --runningHooks_;
    EraseRemovedHooks();
}

}  // namespace kestra
