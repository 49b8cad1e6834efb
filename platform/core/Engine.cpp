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

int Engine::HooksAttached(FrameStep step) const {
    return static_cast<int>(std::count_if(
        hooks_.begin(), hooks_.end(), [step](const HookEntry& h) { return h.step == step && !h.removed; }));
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

}  // namespace kestra
