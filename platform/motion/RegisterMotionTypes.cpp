/*
 * Describes the path follower and animator types to the registry, pairing each string with a
 * member pointer so that settings and commands can be found by name. One call to
 * RegisterMotionTypes enters the enum, both components and the two records that an Animator's
 * lists are made of.
 */
#include "platform/RegisterPlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/motion/Animator.h"
#include "platform/motion/PathFollower.h"

namespace kestra {

void RegisterMotionTypes() {
    Registry& r = Registry::Get();
    // The numbers follow the declaration order of PathLoopType, counted from 0, so a change to
    // that order has to be made here too.
    r.Enum<PathLoopType>("PathLoopType", {{"Once", 0}, {"Loop", 1}, {"PingPong", 2}});
    // Settings, events and commands are entered; state queries such as IsPlaying and
    // CurrentWaypoint are not.
    r.Component<PathFollower>("PathFollower")
        .Field("path", &PathFollower::path)
        .Field("speed", &PathFollower::speed)
        .Field("loopType", &PathFollower::loopType)
        .Field("orientToPath", &PathFollower::orientToPath)
        .Field("playOnStart", &PathFollower::playOnStart)
        .Field("onWaypointReached", &PathFollower::onWaypointReached)
        .Field("onPathEnd", &PathFollower::onPathEnd)
        .Method("SetPath", &PathFollower::SetPath)
        .Method("SetSpeed", &PathFollower::SetSpeed)
        .Method("StartMove", &PathFollower::StartMove)
        .Method("Pause", &PathFollower::Pause)
        .Method("Resume", &PathFollower::Resume)
        .Method("Stop", &PathFollower::Stop);

    // Content spells its keys like these strings, for example blendTime and exitTime, so renaming
    // a member should leave its string alone.
    r.Record<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("position", &AnimatorState::position)
        .Field("rotation", &AnimatorState::rotation)
        .Field("blendTime", &AnimatorState::blendTime)
        .Field("exitTime", &AnimatorState::exitTime)
        .Field("next", &AnimatorState::next);
    r.Record<AnimatorTransition>("AnimatorTransition")
        .Field("from", &AnimatorTransition::from)
        .Field("trigger", &AnimatorTransition::trigger)
        .Field("to", &AnimatorTransition::to);
    r.Component<Animator>("Animator")
        .Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("defaultState", &Animator::defaultState)
        .Field("target", &Animator::target)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("Play", &Animator::Play);
}

}  // namespace kestra
