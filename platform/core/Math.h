// Small value types for positions, directions, rotations and colours.
// Rotations are unit quaternions; Euler angles are in degrees and applied z, then x, then y
// (roll, pitch, yaw), with y up, x right and z forward, left-handed as scene tools expect.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestra {

// Trigonometry here works in radians while the public angles are degrees, so conversions go
// through these two factors.
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRad2Deg = 180.0f / std::numbers::pi_v<float>;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

// Serves for both points and directions; the caller decides which, by choosing Mat4::MultiplyPoint
// or MultiplyVector.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Exact comparison without tolerance, so computed vectors that should match may differ in the
    // last bits.
    constexpr bool operator==(const Vec3&) const = default;
    constexpr float Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    // The order matters: Up x Forward is Right, while Forward x Up is its negative. LookRotation
    // depends on this.
    constexpr Vec3 Cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    constexpr Vec3 Scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float Length() const { return std::sqrt(Dot(*this)); }
    constexpr float SqrLength() const { return Dot(*this); }
    // A vector of almost no length gives zero instead of NaN or infinity, so the result is not
    // guaranteed to have length 1; LookRotation tests for that zero.
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}
// t is not clamped: values outside 0 to 1 extrapolate beyond a or b, unlike in Slerp.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// Homogeneous coordinates for Mat4::Multiply: w = 1 lets the translation column act, w = 0 cancels
// it.
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

// Defaults to opaque white, the neutral value for multiplying. Components are not clamped, and
// alpha multiplies as well: 0.5 times 0.5 gives 0.25.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Defaults to the identity. Equality compares components, so q and -q count as different although
// they rotate alike; Angle treats them as the same.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat Identity() { return {}; }
    // Half the angle goes into the sine and cosine: 90 degrees about y gives about (0, 0.707, 0,
    // 0.707). The axis may have any length except zero, which would leave only w and no unit
    // quaternion.
    static Quat AngleAxis(float degrees, Vec3 axis) {
        float lsq = axis.SqrLength();
        Vec3 n = std::fabs(lsq - 1.0f) < 1e-6f ? axis : axis.Normalized();
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Rotation by z degrees about z, then x about x, then y about y.
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) *
               AngleAxis(zDeg, Vec3::Forward());
    }
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    // The rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    // The right operand is applied first, which is why Euler writes its factors in the order y, x,
    // z.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v without building a matrix; correct only for a unit quaternion. With 90 degrees
    // about y and v = (0,0,1), t = (1.414,0,0), t * w adds (1,0,0) and the last term adds
    // (0,0,-1), giving (1,0,0).
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = u.Cross(v) * 2.0f;
        return v + t * w + u.Cross(t);
    }
    // This is the conjugate, which equals the inverse only at unit length; normalize first if the
    // length may have drifted.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const {
        float lsq = x * x + y * y + z * z + w * w;
        // Values already close to unit length come back bit for bit, so repeated calls do not keep
        // changing them.
        if (std::fabs(lsq - 1.0f) < 1e-6f) return *this;
        // A quaternion of almost no length becomes the identity, where Vec3 would give zero.
        if (lsq < 1e-24f) return Quat{};
        float inv = 1.0f / std::sqrt(lsq);
        return {x * inv, y * inv, z * inv, w * inv};
    }
    constexpr float Dot(Quat q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }
    // Euler angles in degrees, each in [0, 360), such that Euler(result) == *this.
    Vec3 EulerAngles() const;
};

// Angle between two rotations in degrees.
float Angle(Quat a, Quat b);
// Interpolates along the shorter arc, with t clamped to 0 to 1.
Quat Slerp(Quat a, Quat b, float t);
// Rotates `from` towards `to` by at most maxDegrees.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// Steps without overshooting: from 0 towards 10 by 3 gives 3, and from 9 gives 10. maxDelta should
// not be negative, as that moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// A half-line from origin along a unit direction (camera rays, physics raycasts).
struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};
    constexpr Ray() = default;
    // Normalizing makes the argument of GetPoint a true distance. A zero direction stays zero, and
    // each point is then the origin.
    Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}
    constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Column-major 4x4 matrix for transforms and cameras.
struct Mat4 {
    // Row r of column c is m[c * 4 + r], so the translation sits in m[12] to m[14]. The default is
    // the identity, which Inverse relies on as its result for singular matrices.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;
    Vec4 Multiply(Vec4 v) const;
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 Inverse() const;
};

}  // namespace kestra
