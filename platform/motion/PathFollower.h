// Moves its object along a path at constant speed. A path is a scene object whose children are
// the waypoints, in order; the first child of a waypoint is that waypoint's content. The curve
// is a centripetal Catmull-Rom spline through the waypoints (closed for a looping path), read
// when the movement is built, together with the speed: at StartMove and at the start of every
// lap or leg. Each waypoint reached raises `onWaypointReached` with its index, once per arrival
// and in travel order, index 0 included at the start. Reaching an end of the path raises
// `onPathEnd`: at the last waypoint of a one-way path (which then stops, keeping its movement
// until Stop), on arriving back at the first waypoint of a loop, and at both ends of a
// ping-pong path.
//
// A game component extends the follower by deriving from it and overriding the hooks:
// OnPathStart (movement built, before waypoint 0 is reached), OnWaypointReached (after the
// configured event), OnResume (first thing in Resume, before the movement continues) and
// OnPathEnd (after the configured event). Start-up work goes in an override of Start that
// calls PathFollower::Start.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/motion/PathSpline.h"

namespace kestra {

enum class PathLoopType { Once, Loop, PingPong };

class PathFollower : public Component {
  public:
    Ref<GameObject> path;
    float speed = 5;  // units per second, read when the movement is built
    PathLoopType loopType = PathLoopType::Once;
    bool orientToPath = true;
    bool playOnStart = false;
    Event<int> onWaypointReached;
    Event<> onPathEnd;

    void SetPath(GameObject* pathObject);
    void SetSpeed(float unitsPerSecond) { speed = unitsPerSecond; }
    // Builds the movement and moves from the first waypoint.
    void StartMove();
    // Stops where it is; with seconds > 0 it resumes by itself after that much game time.
    void Pause(float seconds);
    // Cancels a pending timed resume and continues a paused movement.
    void Resume();
    // Drops the movement.
    void Stop();

    bool HasMovement() const { return hasMovement_; }
    bool IsPlaying() const { return hasMovement_ && playing_; }
    bool IsPaused() const { return hasMovement_ && paused_; }
    bool IsLooping() const { return loopType != PathLoopType::Once; }
    bool IsFinished() const { return hasMovement_ && finished_; }
    int WaypointCount() const;
    // Waypoint `index` of the current path (with its children), or nullptr.
    Transform* GetWaypoint(int index) const;
    // The waypoint reached last, or -1.
    int CurrentWaypoint() const { return lastReached_; }
    float PathLength() const { return spline_.Length(); }
    float DistanceTravelled() const { return distance_; }
    float CurrentSpeed() const { return builtSpeed_; }

    void Start() override;
    void Update() override;

  protected:
    virtual void OnPathStart() {}
    virtual void OnWaypointReached(int) {}
    virtual void OnResume() {}
    virtual void OnPathEnd() {}

  private:
    bool Build();
    void Travel(float amount);
    // Returns false when the travel must stop here (paused, stopped or rebuilt by a listener).
    bool ReachWaypoint(int index);
    bool ReachEnd();
    void ApplyPose();

    PathSpline spline_;
    int waypoints_ = 0;
    PathLoopType loop_ = PathLoopType::Once;  // as built
    bool hasMovement_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool finished_ = false;
    int direction_ = 1;
    float distance_ = 0;
    float builtSpeed_ = 0;
    int lastReached_ = -1;
    double resumeIn_ = -1;
    unsigned builds_ = 0;
};

}  // namespace kestra
