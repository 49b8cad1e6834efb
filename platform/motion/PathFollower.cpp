/*
 * Carries an object along a spline through a path object's child waypoints. Update turns elapsed
 * time into a distance, Travel spends it waypoint by waypoint, ReachWaypoint and ReachEnd raise
 * the notifications, and ApplyPose writes the result to the transform. Listeners may pause, stop,
 * restart or destroy the follower from inside a notification, so builds_ serves as a generation
 * number: code that saved it before a call and finds it changed afterwards gives up the old
 * movement.
 */
#include "platform/motion/PathFollower.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/TimeState.h"

namespace kestra {

namespace {
// A looping path shorter than this would go round forever within one frame.
constexpr float kShortestLoop = 1e-3f;
}  // namespace

void PathFollower::SetPath(GameObject* pathObject) {
    path = pathObject;
}

int PathFollower::WaypointCount() const {
    GameObject* p = path.Get();
    return p ? p->transform().childCount() : 0;
}

Transform* PathFollower::GetWaypoint(int index) const {
    GameObject* p = path.Get();
    if (!p || index < 0 || index >= p->transform().childCount()) return nullptr;
    return p->transform().GetChild(index);
}

bool PathFollower::Build() {
    GameObject* p = path.Get();
    if (!p) {
        Log::Warning("PathFollower on '" + gameObject()->name + "': no path to follow");
        return false;
    }
    std::vector<Vec3> points;
    for (Transform* w : p->transform().children()) points.push_back(w->position());
    if (points.empty()) {
        Log::Warning("PathFollower on '" + gameObject()->name + "': path '" + p->name + "' has no waypoints");
        return false;
    }
    loop_ = loopType;
    spline_.Build(points, loop_ == PathLoopType::Loop && points.size() > 1);
    if (loop_ != PathLoopType::Once && spline_.Length() < kShortestLoop) {
        Log::Warning("PathFollower on '" + gameObject()->name + "': path '" + p->name +
                     "' is too short to loop; it is travelled once");
        loop_ = PathLoopType::Once;
    }
    waypoints_ = static_cast<int>(points.size());
    // A negative speed counts as 0, because Travel expects an amount that is not below zero.
    builtSpeed_ = std::max(speed, 0.0f);
    ++builds_;
    return true;
}

void PathFollower::StartMove() {
    if (!Build()) {
        // A failed build leaves the old spline in place, so any earlier movement is dropped here.
        Stop();
        return;
    }
    hasMovement_ = true;
    playing_ = true;
    paused_ = false;
    finished_ = false;
    direction_ = 1;
    distance_ = 0;
    // With -1 here the next index is 0, so Travel(0) below reports waypoint 0 without moving.
    lastReached_ = -1;
    resumeIn_ = -1;
    ApplyPose();
    unsigned build = builds_;
    OnPathStart();
    // The hook may have restarted, stopped or paused the movement. After a pause, waypoint 0 is
    // reported once the movement resumes.
    if (build != builds_ || !IsPlaying()) return;
    Travel(0);
    if (IsAlive()) ApplyPose();
}

void PathFollower::Pause(float seconds) {
    if (!hasMovement_ || finished_) return;
    playing_ = false;
    paused_ = true;
    resumeIn_ = seconds > 0 ? seconds : -1;
}

void PathFollower::Resume() {
    OnResume();
    resumeIn_ = -1;
    if (hasMovement_ && paused_ && !finished_) {
        paused_ = false;
        playing_ = true;
    }
}

void PathFollower::Stop() {
    hasMovement_ = playing_ = paused_ = finished_ = false;
    resumeIn_ = -1;
    // Lets a Travel or notification still on the call stack notice that its movement is gone.
    ++builds_;
}

void PathFollower::Start() {
    if (playOnStart) StartMove();
}

void PathFollower::Update() {
    if (paused_ && resumeIn_ > 0) {
        resumeIn_ -= Time::deltaTime();
        if (resumeIn_ <= 0) Resume();
    }
    if (!IsPlaying()) return;
    Travel(builtSpeed_ * Time::deltaTime());
    if (IsAlive()) ApplyPose();
}

void PathFollower::Travel(float amount) {
    unsigned build = builds_;
    // Bounded so that a listener that keeps restarting the path cannot hang the frame.
    for (int guard = 0; guard < 100000 && IsPlaying() && build == builds_; ++guard) {
        // With waypoints at distances 0, 4 and 10, distance_ 3, waypoint 0 reached last and an
        // amount of 2, the first pass uses 1 to reach waypoint 1; the second has 1 left for a gap
        // of 6, so it stops at 5.
        int next = lastReached_ + direction_;
        bool toEnd = next < 0 || next >= waypoints_;
        float target = toEnd ? (direction_ > 0 ? spline_.Length() : 0) : spline_.DistanceAt(next);
        float gap = std::fabs(target - distance_);
        if (gap > amount) {
            distance_ += static_cast<float>(direction_) * amount;
            return;
        }
        distance_ = target;
        amount -= gap;
        if (toEnd) {
            if (!ReachEnd()) return;
            // ReachEnd rebuilt the path for the next lap or leg, so the new number becomes the
            // current one; what is left of amount carries over.
            build = builds_;
        } else if (!ReachWaypoint(next)) {
            return;
        }
    }
}

bool PathFollower::ReachWaypoint(int index) {
    lastReached_ = index;
    ApplyPose();
    unsigned build = builds_;
    onWaypointReached.Invoke(index);
    if (!IsAlive() || build != builds_ || !hasMovement_) return false;
    // A listener that only paused does not suppress the hook; the return value then halts the
    // travel.
    OnWaypointReached(index);
    return IsAlive() && IsPlaying() && build == builds_;
}

bool PathFollower::ReachEnd() {
    if (loop_ == PathLoopType::Once) {
        playing_ = false;
        finished_ = true;
    } else if (Build()) {
        // The next lap or leg is set up before the notifications, so that a listener that pauses
        // here resumes into it.
        if (loop_ == PathLoopType::Loop) {
            distance_ = 0;
            lastReached_ = -1;
        } else if (direction_ > 0) {
            direction_ = -1;
            distance_ = spline_.Length();
            // Already counted as reached, so the last waypoint is not reported again on turning
            // back: with 4 waypoints the next one is 2.
            lastReached_ = waypoints_ - 1;
        } else {
            direction_ = 1;
            distance_ = 0;
            lastReached_ = 0;
        }
    } else {
        Stop();
        return false;
    }
    ApplyPose();
    unsigned build = builds_;
    onPathEnd.Invoke();
    if (!IsAlive()) return false;
    if (build == builds_ && hasMovement_) OnPathEnd();
    return IsAlive() && IsPlaying() && build == builds_;
}

void PathFollower::ApplyPose() {
    if (!hasMovement_) return;
    Transform* t = transform();
    t->SetPosition(spline_.PositionAt(distance_));
    if (orientToPath && spline_.Length() > 0) {
        Vec3 along = spline_.TangentAt(distance_) * static_cast<float>(direction_);
        if (along.SqrLength() > 0) t->SetRotation(Quat::LookRotation(along));
    }
}

}  // namespace kestra
