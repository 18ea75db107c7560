/*
 * Rotation, vector and scalar helpers on top of glm that keep no state: what must last between
 * calls, such as SmoothDamp's velocity, belongs to the caller. Angles go in and out in degrees and
 * become radians only for glm and the trigonometric functions. Where an input is too short to give
 * a direction, LookRotation, AngleAxis and Project, among others, answer with a fixed value
 * instead of dividing by nearly zero.
 */
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace tavrill::Math {

namespace {
// v must have unit length. X serves as the helper axis unless v lies within about 26 degrees of it
// (cosine 0.9); then Y does, because the cross product of nearly parallel vectors is too short to
// normalise well.
glm::vec3 AnyPerpendicular(const glm::vec3& v) {
    glm::vec3 axis = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, axis));
}
}  // namespace

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < kEpsilon) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);  // left-handed: right = up x forward
    // An up that is parallel to forward or nearly zero gives no usable right, so any perpendicular
    // stands in.
    if (glm::length(r) < kEpsilon) r = glm::cross(AnyPerpendicular(f), f);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: +X, +Y, +Z
    return glm::normalize(glm::quat_cast(m));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < kEpsilon || lt < kEpsilon) return glm::quat(1, 0, 0, 0);
    glm::vec3 a = from / lf, b = to / lt;
    float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-6f) return glm::quat(1, 0, 0, 0);
    if (d <= -1.0f + 1e-6f) return glm::angleAxis(kPi, AnyPerpendicular(a));
    glm::vec3 c = glm::cross(a, b);
    // 1 + cos and the cross product, of length sin, stand in the ratio of the half angle's cosine
    // and sine, so normalising gives the quaternion without trigonometry: at 90 degrees (1, c)
    // becomes (0.707, 0.707c). For opposite vectors both vanish, hence the separate half turn
    // above.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat Euler(const glm::vec3& degrees) {
    glm::vec3 r = degrees * kDeg2Rad;
    // The rightmost factor acts first, so reordering the factors changes the result.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    glm::vec3 a = NormalizedOrZero(axis);
    if (a == glm::vec3(0.0f)) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDeg2Rad, a);
}

glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    // q and -q are the same rotation; flipping b to a's side takes the short arc.
    glm::quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

float Angle(const glm::quat& a, const glm::quat& b) {
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // The dot product is the cosine of half the turn, hence the doubling. Turns under about 0.16
    // degrees read as 0, so RotateTowards completes them at once.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < kEpsilon || lb < kEpsilon) return LerpUnclamped(a, b, t);
    glm::vec3 na = a / la, nb = b / lb;
    float d = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(d);
    // Length and direction blend separately: from (1, 0, 0) to (0, 3, 0) at t = 0.5 the turn is 45
    // degrees and the length 2, about (1.41, 1.41, 0).
    float length = la + (lb - la) * t;
    if (theta < 1e-5f) return glm::normalize(LerpUnclamped(na, nb, t)) * length;
    glm::vec3 axis = glm::cross(na, nb);
    // Opposite directions define no axis of their own, so any perpendicular serves.
    if (glm::length(axis) < 1e-6f) axis = AnyPerpendicular(na);
    return glm::angleAxis(theta * t, glm::normalize(axis)) * na * length;
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    float d = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * kRad2Deg;
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    float angle = Angle(from, to);
    glm::vec3 c = glm::cross(from, to);
    // axis decides only the sign; the size is the full angle between the vectors. From +X to +Y is
    // 90 about +Z and -90 about -Z.
    return glm::dot(axis, c) < 0.0f ? -angle : angle;
}

glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal) {
    float sq = glm::dot(onNormal, onNormal);
    if (sq < 1e-15f) return glm::vec3(0.0f);
    return onNormal * (glm::dot(v, onNormal) / sq);
}

glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) { return v - Project(v, planeNormal); }

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
    float sq = glm::dot(v, v);
    if (sq > maxLength * maxLength && sq > 0.0f) return v / std::sqrt(sq) * maxLength;
    return v;
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    glm::vec3 d = target - current;
    float dist = glm::length(d);
    // Returning target itself makes repeated calls end exactly on it.
    if (dist <= maxDistance || dist < 1e-9f) return target;
    return current + d / dist * maxDistance;
}

glm::vec3 NormalizedOrZero(const glm::vec3& v) {
    float len = glm::length(v);
    return len > kEpsilon ? v / len : glm::vec3(0.0f);
}
float Magnitude(const glm::vec3& v) { return glm::length(v); }
float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// floor wraps negative values upwards: Repeat(-30, 360) is 330. length must be positive, since it
// divides and bounds the clamp.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::abs(t - length);
}
float DeltaAngle(float current, float target) {
    // From 350 to 10 this is Repeat(-340, 360) = 20; from 10 to 350 it is 340, folded to -20.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
// The result is not wrapped: from 350 to 10 it ends at 370.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * Clamp01(t); }
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }
glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * Clamp01(t); }
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x cheaply. With smoothTime 0.5 and deltaTime 0.05, x is 0.2 and this gives
    // 0.819; going from 0 to 10 at rest, the first call returns about 0.17 and leaves a velocity
    // of about 6.55.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    // The spring pulls towards a target no further away than maxChange, which is what limits the
    // speed.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Having passed the real target, or started on it without rising above it, the value snaps
    // there and the velocity becomes zero.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Capped as a whole vector rather than per axis, so the direction of travel is kept.
    glm::vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    glm::vec3 clampedTarget = current - change;
    glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    glm::vec3 output = clampedTarget + (change + temp) * exp;
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

}  // namespace tavrill::Math
