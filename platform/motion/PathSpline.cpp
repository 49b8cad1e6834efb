/*
 * Turns waypoints into curve segments and a table of running length, so that callers can ask by
 * distance instead of by curve parameter. Build samples each segment at even parameter steps and
 * sums the chords; Locate maps a distance back to a segment and parameter through that table, and
 * PositionAt and TangentAt evaluate there. With fewer than two points there are no segments, and
 * the queries answer without the table.
 */
#include "platform/motion/PathSpline.h"

#include <algorithm>
#include <cmath>

namespace kestra {

Vec3 PathSpline::Segment::Eval(float u) const {
    // Barry and Goldman's pyramid for a non-uniform Catmull-Rom segment between p[1] and p[2].
    float tt = t[1] + (t[2] - t[1]) * u;
    // Blends from a at knot ta to b at knot tb. The two knots must differ, which the minimum
    // spacing in Build ensures.
    auto mix = [tt](Vec3 a, Vec3 b, float ta, float tb) {
        return a * ((tb - tt) / (tb - ta)) + b * ((tt - ta) / (tb - ta));
    };
    Vec3 a1 = mix(p[0], p[1], t[0], t[1]);
    Vec3 a2 = mix(p[1], p[2], t[1], t[2]);
    Vec3 a3 = mix(p[2], p[3], t[2], t[3]);
    Vec3 b1 = mix(a1, a2, t[0], t[2]);
    Vec3 b2 = mix(a2, a3, t[1], t[3]);
    return mix(b1, b2, t[1], t[2]);
}

void PathSpline::Build(const std::vector<Vec3>& pts, bool closed) {
    segments_.clear();
    cumulative_.clear();
    cursor_ = 0;
    pointCount_ = static_cast<int>(pts.size());
    int n = pointCount_;
    if (n == 0) return;
    cumulative_.push_back(0);
    only_ = pts[0];
    if (n == 1) return;
    int count = closed ? n : n - 1;
    auto at = [&](int i) -> Vec3 {
        // Wraps round: with 3 points, index -1 gives point 2 and index 3 gives point 0.
        if (closed) return pts[static_cast<size_t>(((i % n) + n) % n)];
        if (i < 0) return pts[0] * 2.0f - pts[1];  // mirrored ends keep the curve straight there
        if (i >= n) return pts[static_cast<size_t>(n - 1)] * 2.0f - pts[static_cast<size_t>(n - 2)];
        return pts[static_cast<size_t>(i)];
    };
    for (int s = 0; s < count; ++s) {
        Segment seg;
        for (int k = 0; k < 4; ++k) seg.p[k] = at(s - 1 + k);
        seg.t[0] = 0;
        // Centripetal spacing (square root of the distance); never zero, so that repeated points work.
        for (int k = 1; k < 4; ++k)
            seg.t[k] = seg.t[k - 1] + std::max(std::sqrt(Distance(seg.p[k - 1], seg.p[k])), 1e-3f);
        segments_.push_back(seg);
        Vec3 last = seg.Eval(0);
        float length = cumulative_.back();
        for (int k = 1; k <= kSamples; ++k) {
            Vec3 p = seg.Eval(static_cast<float>(k) / kSamples);
            length += Distance(last, p);
            cumulative_.push_back(length);
            last = p;
        }
    }
}

float PathSpline::DistanceAt(int point) const {
    if (segments_.empty() || point <= 0) return 0;
    if (point >= static_cast<int>(segments_.size())) return Length();
    // Each segment adds 64 entries after the leading 0, so point 2 sits at entry 128.
    return cumulative_[static_cast<size_t>(point) * kSamples];
}

void PathSpline::Locate(float d, int& segment, float& u) const {
    // Needs at least one segment; with fewer than two table entries this subtraction would wrap.
    size_t last = cumulative_.size() - 2;
    d = std::clamp(d, 0.0f, Length());
    size_t i = std::min(cursor_, last);
    if (cumulative_[i] > d || cumulative_[i + 1] < d) {
        // The first entry beyond d ends the wanted interval, so the interval starts one before it.
        // At the full length there is no such entry, hence the limit to last.
        i = static_cast<size_t>(std::upper_bound(cumulative_.begin(), cumulative_.end(), d) -
                                cumulative_.begin());
        i = std::min(i == 0 ? 0 : i - 1, last);
    }
    cursor_ = i;
    float span = cumulative_[i + 1] - cumulative_[i];
    float frac = span > 0 ? (d - cumulative_[i]) / span : 0;
    segment = static_cast<int>(i / kSamples);
    // Interval 100 with frac 0.5 gives segment 1 and u = 36.5 / 64.
    u = (static_cast<float>(i % kSamples) + frac) / kSamples;
}

Vec3 PathSpline::PositionAt(float d) const {
    if (segments_.empty()) return only_;
    int s;
    float u;
    Locate(d, s, u);
    return segments_[static_cast<size_t>(s)].Eval(u);
}

Vec3 PathSpline::TangentAt(float d) const {
    if (segments_.empty()) return Vec3::Forward();
    int s;
    float u;
    Locate(d, s, u);
    const Segment& seg = segments_[static_cast<size_t>(s)];
    constexpr float h = 1e-3f;
    float a = std::max(u - h, 0.0f), b = std::min(u + h, 1.0f);
    Vec3 t = (seg.Eval(b) - seg.Eval(a)).Normalized();
    // Where the curve does not move around u, the chord between the segment's two points gives the
    // direction.
    return t.SqrLength() > 0 ? t : (seg.p[2] - seg.p[1]).Normalized();
}

}  // namespace kestra
