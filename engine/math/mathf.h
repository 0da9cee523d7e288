// Scalar helpers the game uses every frame: clamping, interpolation, angle wrapping,
// stepping towards a value and the critically damped follower.
#pragma once

namespace sky {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// Interpolation with t clamped to 0..1.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Interpolation between angles in degrees along the shortest way.
float LerpAngle(float a, float b, float t);
// Steps towards `target` by at most `maxDelta`; lands exactly on it.
float MoveTowards(float current, float target, float maxDelta);
// Wraps `t` into 0..length (length excluded).
float Repeat(float t, float length);
// Signed shortest difference between two angles in degrees, -180..180.
float DeltaAngle(float current, float target);
// Critically damped follower with the caller's velocity state. No speed limit.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
// Rounds to the nearest whole number, halves to the even one (59.5 -> 60, 58.5 -> 58).
float RoundHalfEven(float v);
// 3t^2 - 2t^3 between edges, t clamped.
float SmoothStep(float from, float to, float t);

}  // namespace sky
