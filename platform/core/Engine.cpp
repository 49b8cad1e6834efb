#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

namespace kestra {

static Engine* gCurrent = nullptr;

Engine*& Engine::CurrentSlot() {
    return gCurrent;
}

Engine* Engine::Current() {
    return gCurrent;
}

Engine& Engine::Get() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

// Each step's hooks are kept at the index of its value.
static_assert([] {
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
    if (!hookRemoved_ || runningHooks_ != 0) return;
    for (auto& list : hooks_) std::erase_if(list, [](const HookEntry& h) { return h.removed; });
    hookRemoved_ = false;
}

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
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const HookEntry& h) { return !h.removed; }));
}

void Engine::RunHooks(FrameStep step) {
    // Hooks added while these run wait for the next frame; removed ones are skipped at once.
    std::deque<HookEntry>& list = HooksOf(step);
    if (list.empty()) return;
    ++runningHooks_;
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
