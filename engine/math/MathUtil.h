#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace tavrill::Math {

constexpr float kEpsilon = 1e-5f;
constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Rotation whose +Z points along forward and whose +Y is as close to up as
// possible. A zero forward gives the identity; forward parallel to up keeps
// forward and picks any perpendicular up.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// Shortest rotation taking direction `from` onto `to`.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
glm::quat Euler(const glm::vec3& degrees);  // applied Z, then X, then Y
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// Spherical interpolation with t clamped to [0, 1], along the short arc.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
float Angle(const glm::quat& a, const glm::quat& b);  // degrees, 0..180

glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t);  // directions and lengths
float Angle(const glm::vec3& from, const glm::vec3& to);           // degrees, 0..180
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal);
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
glm::vec3 NormalizedOrZero(const glm::vec3& v);  // zero for a (near) zero vector
float Magnitude(const glm::vec3& v);
float Distance(const glm::vec3& a, const glm::vec3& b);

float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float LerpAngle(float a, float b, float t);  // degrees
float DeltaAngle(float current, float target);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float SmoothStep(float from, float to, float t);
glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t);
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);

// Critically damped spring toward target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed = 1e30f);

}  // namespace tavrill::Math
