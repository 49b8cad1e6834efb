/*
 * Moves a transform through named poses, each an offset from where the object otherwise stands,
 * and switches between them by triggers, exit times or a direct Play. State changes go through
 * Enter, which starts a blend from the present offset; Update advances the time and ApplyPose
 * writes the blended result. Init runs first from whichever entry point is used, so triggers work
 * before Awake. After a change, pending triggers are tried again, since the new state may accept
 * one.
 */
#include "platform/motion/Animator.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/TimeState.h"

namespace kestra {

namespace {
const std::string kNoState;
bool FromAny(const std::string& from) {
    return from.empty() || from == "Any";
}
}  // namespace

int Animator::Find(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

Transform* Animator::Posed() const {
    return target ? target.Get() : transform();
}

void Animator::Awake() {
    Init();
}

void Animator::Init() {
    // An empty state list leaves the flag unset, so states added later are still picked up by the
    // next call.
    if (initialised_ || states.empty()) return;
    initialised_ = true;
    auto problem = [this](const std::string& what) {
        Log::Error("Animator on '" + gameObject()->name + "': " + what);
    };
    for (size_t i = 0; i < states.size(); ++i) {
        // Find returns the first match, so a later duplicate gets a smaller index than its own and
        // cannot be entered by name.
        if (Find(states[i].name) != static_cast<int>(i))
            problem("state '" + states[i].name + "' is defined twice");
        if (!states[i].next.empty() && Find(states[i].next) < 0)
            problem("state '" + states[i].name + "' exits to unknown state '" + states[i].next + "'");
    }
    for (const auto& t : transitions) {
        if (!FromAny(t.from) && Find(t.from) < 0) problem("transition from unknown state '" + t.from + "'");
        if (Find(t.to) < 0) problem("transition on '" + t.trigger + "' to unknown state '" + t.to + "'");
    }
    int first = defaultState.empty() ? 0 : Find(defaultState);
    if (first < 0) {
        problem("default state '" + defaultState + "' is not one of its states");
        first = 0;
    }
    Enter(first);
}

const std::string& Animator::CurrentStateName() const {
    return current_ >= 0 ? states[static_cast<size_t>(current_)].name : kNoState;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0) return {};
    return {CurrentStateName(), stateTime_};
}

bool Animator::UsesTrigger(std::string_view trigger) const {
    return std::any_of(transitions.begin(), transitions.end(),
                       [&](const auto& t) { return t.trigger == trigger; });
}

void Animator::SetTrigger(std::string trigger) {
    Init();
    if (!UsesTrigger(trigger)) {
        Log::Warning("Animator on '" + gameObject()->name + "': no transition uses trigger '" + trigger +
                     "'");
        return;
    }
    if (std::find(setTriggers_.begin(), setTriggers_.end(), trigger) == setTriggers_.end())
        setTriggers_.push_back(std::move(trigger));
    TakeTransitions();
}

void Animator::ResetTrigger(std::string trigger) {
    std::erase(setTriggers_, trigger);
}

void Animator::Play(std::string state) {
    Init();
    int i = Find(state);
    if (i < 0) {
        Log::Warning("Animator on '" + gameObject()->name + "': no state named '" + state + "'");
        return;
    }
    Enter(i);
    TakeTransitions();
}

void Animator::Enter(int state) {
    current_ = state;
    stateTime_ = 0;
    // The blend starts from the offset reached so far, so a change in mid-blend does not jump.
    fromPosition_ = offsetPosition_;
    fromRotation_ = offsetRotation_;
    ApplyPose();
}

void Animator::TakeTransitions() {
    // Bounded: transitions that lead round in a circle take each trigger once anyway.
    for (int guard = 0; guard < 64 && !setTriggers_.empty() && current_ >= 0; ++guard) {
        bool taken = false;
        // Oldest trigger first, then transitions in list order. A trigger with no match from the
        // current state stays pending until a later state accepts it or ResetTrigger removes it.
        for (size_t k = 0; k < setTriggers_.size() && !taken; ++k) {
            for (const auto& t : transitions) {
                if (t.trigger != setTriggers_[k]) continue;
                if (!FromAny(t.from) && t.from != CurrentStateName()) continue;
                int to = Find(t.to);
                if (to < 0) continue;
                // Each transition uses up one trigger, and the search then restarts from the
                // oldest because the state has changed.
                setTriggers_.erase(setTriggers_.begin() + static_cast<long>(k));
                Enter(to);
                taken = true;
                break;
            }
        }
        if (!taken) return;
    }
}

void Animator::Update() {
    Init();
    if (current_ < 0) return;
    stateTime_ += Time::deltaTime();
    const AnimatorState& s = states[static_cast<size_t>(current_)];
    // An exit time of 0 means the state does not end by itself. Time past the exit is dropped:
    // reaching 0.52 with an exit at 0.5 starts the next state at 0.
    if (s.exitTime > 0 && stateTime_ >= s.exitTime && !s.next.empty()) {
        if (int next = Find(s.next); next >= 0) {
            Enter(next);
            TakeTransitions();
            return;
        }
    }
    ApplyPose();
}

void Animator::ApplyPose() {
    Transform* t = Posed();
    if (!t || current_ < 0) return;
    const AnimatorState& s = states[static_cast<size_t>(current_)];
    // With a blend time of 0.2, a state time of 0.05 gives 0.25; a blend time of 0 takes the full
    // pose at once.
    float k = s.blendTime > 0 ? Clamp01(stateTime_ / s.blendTime) : 1.0f;
    offsetPosition_ = Lerp(fromPosition_, s.position, k);
    offsetRotation_ = Slerp(fromRotation_, Quat::Euler(s.rotation), k);
    // Moves made by other code since the last pose become the new base.
    if (!posed_ || !(t->localPosition() == writtenPosition_)) basePosition_ = t->localPosition();
    if (!posed_ || !(t->localRotation() == writtenRotation_)) baseRotation_ = t->localRotation();
    posed_ = true;
    // The offset is turned by the base rotation, so it lies along the object's own axes.
    t->SetLocalPosition(basePosition_ + baseRotation_ * offsetPosition_);
    t->SetLocalRotation(baseRotation_ * offsetRotation_);
    // Read back instead of reusing the computed value, so that the next comparison sees exactly
    // what the transform holds.
    writtenPosition_ = t->localPosition();
    writtenRotation_ = t->localRotation();
}

}  // namespace kestra
