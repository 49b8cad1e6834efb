// A small animation state machine configured in content: named states, each with a pose (an
// offset of position and rotation in the posed object's own frame, blended in over blendTime
// seconds) and an optional automatic exit to `next` after exitTime seconds; transitions taken
// when a trigger is set, from one named state or from any state (`from` empty or "Any").
//
//   { "type": "Animator", "defaultState": "Idle",
//     "states": [ { "name": "Idle" },
//                 { "name": "Shoot", "position": [0, 0, -0.15], "blendTime": 0.05, "exitTime": 0.3, "next":
//                 "Idle" }, { "name": "Death", "rotation": [-90, 0, 0], "blendTime": 0.4 } ],
//     "transitions": [ { "from": "Idle", "trigger": "Shoot", "to": "Shoot" },
//                      { "trigger": "Death", "to": "Death" } ] }
//
// A trigger stays set until a transition takes it (at once when one can) or ResetTrigger.
// There is one layer, the base layer (0). The pose moves `target` (the object's own transform
// when none); moves made to it by other code are kept and the pose is applied on top of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kestra {

struct AnimatorState {
    std::string name;
    Vec3 position{};
    Vec3 rotation{};  // Euler degrees
    float blendTime = 0.1f;
    float exitTime = 0;  // 0: the state holds until a trigger leaves it
    std::string next;
};

struct AnimatorTransition {
    std::string from;  // empty or "Any": from every state
    std::string trigger;
    std::string to;
};

struct AnimatorStateInfo {
    std::string name;
    float time = 0;  // seconds in the state
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Component {
  public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state
    Ref<Transform> target;

    void SetTrigger(std::string trigger);
    void ResetTrigger(std::string trigger);
    // Whether any transition is taken on `trigger`: code that signals a moment (a shot leaving)
    // only to animators that were authored to show it asks first.
    bool UsesTrigger(std::string_view trigger) const;
    // Enters a state by name at once.
    void Play(std::string state);

    // The current state of the base layer ("" when the animator has no states).
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state && !state.empty(); }
    // Layer 0 is the only layer; any other gives an empty state.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    void Awake() override;
    void Update() override;

  private:
    int Find(std::string_view state) const;
    // Checks the configuration and enters the default state (at creation, or on first use by code
    // that configured the animator after creation).
    void Init();
    void Enter(int state);
    void TakeTransitions();
    void ApplyPose();
    Transform* Posed() const;

    bool initialised_ = false;
    int current_ = -1;
    float stateTime_ = 0;
    std::vector<std::string> setTriggers_;
    Vec3 fromPosition_{}, offsetPosition_{};
    Quat fromRotation_{}, offsetRotation_{};
    bool posed_ = false;
    Vec3 basePosition_{}, writtenPosition_{};
    Quat baseRotation_{}, writtenRotation_{};
};

}  // namespace kestra
