#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace toad {

inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

inline float clamp01(float f) {
    return std::clamp(f, 0.0f, 1.0f);
}
// Linear interpolation with the factor clamped to [0, 1].
inline float lerp(float a, float b, float f) {
    return a + (b - a) * clamp01(f);
}
// Linear interpolation without clamping.
inline float lerpUnclamped(float a, float b, float f) {
    return a + (b - a) * f;
}

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
    Vec2 normalized() const {
        const float l = length();
        return l > 1e-9f ? *this / l : Vec2{};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Left implicit, so a Vec2 can be passed where a Vec3 is taken, with z at 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y) {}

    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    bool operator==(const Vec3&) const = default;

    Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 scaled(Vec3 s) const { return {x * s.x, y * s.y, z * s.z}; }
    static Vec3 lerp(Vec3 a, Vec3 b, float f) {
        const float t = clamp01(f);
        return a + (b - a) * t;
    }
};

// A unit quaternion. The game turns things about the axis out of the screen (z) only, but
// rotations keep all four parts so that interpolation and composition behave as rotations do.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat identity() { return {}; }
    static Quat fromAngle(float degrees) {
        // A quaternion holds half the turn: 90 degrees gives z and w of about 0.707 each.
        const float half = degrees * kDegToRad * 0.5f;
        return {0, 0, std::sin(half), std::cos(half)};
    }

    // The product applies `o` first and this rotation second, so a world rotation is the parent's
    // times the local one.
    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    bool operator==(const Quat&) const = default;

    // This is the inverse only while the quaternion has unit length.
    Quat conjugate() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        const float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : identity();
    }
    Vec3 rotate(Vec3 v) const {
        const Quat p{v.x, v.y, v.z, 0};
        const Quat r = *this * p * conjugate();
        return {r.x, r.y, r.z};
    }
    // The angle about the view axis in degrees, in [0, 360).
    float angle() const {
        // Follows the turned x axis, so for a turn of -90 degrees atan2 yields -90 and the result
        // is 270.
        const Vec3 right = rotate({1, 0, 0});
        float degrees = std::atan2(right.y, right.x) * kRadToDeg;
        if (degrees < 0) {
            degrees += 360.0f;
        }
        // Adding 360 to a tiny negative angle can round to exactly 360 in float, which is outside
        // the range.
        return degrees >= 360.0f ? 0.0f : degrees;
    }
    // Normalised linear interpolation toward `to` along the shorter arc, factor clamped to [0, 1].
    static Quat nlerp(const Quat& from, const Quat& to, float f) {
        const float t = clamp01(f);
        const float d = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
        // A quaternion and its negation are the same rotation, so `to` is negated when the dot
        // product is negative. From 0 to 270 degrees the dot is about -0.707, and the halfway
        // point is 315 rather than 135.
        const float s = d < 0 ? -1.0f : 1.0f;
        return Quat{from.x + (to.x * s - from.x) * t, from.y + (to.y * s - from.y) * t,
                    from.z + (to.z * s - from.z) * t, from.w + (to.w * s - from.w) * t}
            .normalized();
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color lerp(Color a, Color b, float f) {
        const float t = clamp01(f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// Rounds to the nearest integer, halves to the even neighbour.
inline int roundHalfEven(double v) {
    // nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5
    // gives 4. The result must fit an int.
    return static_cast<int>(std::nearbyint(v));
}

// A sum or a count beyond the int range stops at its edge instead of wrapping to the other sign.
inline int saturatedInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace toad
