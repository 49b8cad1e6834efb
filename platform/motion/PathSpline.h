// A smooth curve through a list of points (centripetal Catmull-Rom), measured so that it can be
// travelled at constant speed: positions and directions by distance along the curve.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace kestra {

class PathSpline {
  public:
    // A closed curve runs on from the last point back to the first.
    void Build(const std::vector<Vec3>& points, bool closed);

    float Length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
    // Distance along the curve at point i.
    float DistanceAt(int point) const;
    int PointCount() const { return pointCount_; }
    // Position and unit tangent (direction of increasing distance) at distance d.
    Vec3 PositionAt(float d) const;
    Vec3 TangentAt(float d) const;

  private:
    struct Segment {
        Vec3 p[4];
        float t[4];
        Vec3 Eval(float u) const;
    };
    // The sample interval holding distance d, as a segment and a parameter within it.
    void Locate(float d, int& segment, float& u) const;

    static constexpr int kSamples = 64;  // per segment, for the distance table
    std::vector<Segment> segments_;
    std::vector<float> cumulative_;  // at each sample, kSamples per segment, plus the end
    int pointCount_ = 0;
    Vec3 only_{};                // the point of a one-point path
    mutable size_t cursor_ = 0;  // travel is mostly monotonic: look-ups start where the last one ended
};

}  // namespace kestra
