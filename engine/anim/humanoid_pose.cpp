/*
 * Computes body poses from formulas: Euler angles in degrees for each bone plus an offset of the
 * hips. PoseForState finds the state's function in one shared table, which is filled on first use
 * and which RegisterHumanPose can extend or override. The on-foot and airborne entries work from
 * the character's inputs and then let reloading or aiming replace the arms; the other built-in
 * entries follow the state's normalized time. Pose functions set the legs and hips first and level
 * the feet afterwards, since the foot angle is derived from them.
 */
#include "engine/anim/humanoid_pose.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/math/mathf.h"

namespace sky {

namespace {

using B = HumanBone;
constexpr float kTau = 2.0f * kPi;

float Ease(float t) { return SmoothStep(0, 1, t); }
// 0 outside [a, b], rising to 1 at the middle and back: one strike.
float Bump(float t, float a, float b) {
  // Beyond the window the sine would go negative and swing the limb the wrong way, hence the early
  // return. Bump(0.35, 0.18, 0.52) is at the middle and gives 1.
  if (t <= a || t >= b) return 0;
  return std::sin((t - a) / (b - a) * kPi);
}
// A linear ramp from 0 at a to 1 at b, held at both ends; a and b must differ. Band(0.175, 0.05,
// 0.3) gives 0.5.
float Band(float t, float a, float b) { return Clamp01((t - a) / (b - a)); }

HumanPose Mix(const HumanPose& a, const HumanPose& b, float w) {
  HumanPose out;
  // Angles blend as plain numbers without wrapping: halfway from 350 to 10 is 180, not 0. Keep
  // poses that are mixed in the same range of angles.
  for (int i = 0; i < kHumanBoneCount; ++i) out.euler[i] = Lerp(a.euler[i], b.euler[i], w);
  out.hipsOffset = Lerp(a.hipsOffset, b.hipsOffset, w);
  return out;
}

// Feet kept level with the ground whatever the leg above does.
void LevelFeet(HumanPose& p, float share = 1.0f) {
  // The foot takes back the pitch summed down hips, thigh and shin, so call this after those are
  // set. FightStance's left leg has -18 and 22, which gives the foot -4. A share below 1 leaves
  // part of the tilt; any earlier foot pitch is overwritten.
  p[B::LeftFoot].x = -(p[B::LeftUpperLeg].x + p[B::LeftLowerLeg].x + p[B::Hips].x) * share;
  p[B::RightFoot].x = -(p[B::RightUpperLeg].x + p[B::RightLowerLeg].x + p[B::Hips].x) * share;
}

// Fists up in front of the chin.
void Guard(HumanPose& p) {
  p[B::LeftUpperArm] = {-45, 0, -12};
  p[B::LeftLowerArm] = {-105, 0, 0};
  p[B::RightUpperArm] = {-45, 0, 12};
  p[B::RightLowerArm] = {-105, 0, 0};
}

void FightStance(HumanPose& p) {
  // Negative pitch swings a thigh or upper arm forward, and positive pitch on the lower leg folds
  // the knee: the left leg leads here.
  p[B::LeftUpperLeg] = {-18, 0, -4};
  p[B::LeftLowerLeg] = {22, 0, 0};
  p[B::RightUpperLeg] = {12, 0, 4};
  p[B::RightLowerLeg] = {18, 0, 0};
  p.hipsOffset.y = -0.05f;
  LevelFeet(p);
}

// Phase 0 also puts the breathing term at zero, so this is the same still pose on every call.
HumanPose Standing() { return LocomotionPose(0, 0, 0, 0); }

HumanPose PunchPose(float t) {
  HumanPose p;
  FightStance(p);
  Guard(p);
  // Right jab, then left.
  const float r = Bump(t, 0.18f, 0.52f), l = Bump(t, 0.56f, 0.9f);
  // Each arm blends from the guard to nearly straight and back, so outside its window it rests in
  // the guard by itself.
  p[B::RightUpperArm] = Lerp(p[B::RightUpperArm], Vec3{-88, -8, 4}, r);
  p[B::RightLowerArm] = Lerp(p[B::RightLowerArm], Vec3{-4, 0, 0}, r);
  p[B::LeftUpperArm] = Lerp(p[B::LeftUpperArm], Vec3{-88, 8, -4}, l);
  p[B::LeftLowerArm] = Lerp(p[B::LeftLowerArm], Vec3{-4, 0, 0}, l);
  // The two windows don't overlap, so at most one of r and l is non-zero. At t = 0.35, r is 1: the
  // chest turns to -22 and the head to 18, which keeps the face nearly forward.
  p[B::Chest].y = -22 * r + 22 * l;
  p[B::Spine].x = 6 + 6 * (r + l);
  p[B::Head].y = 18 * r - 18 * l;
  return p;
}

HumanPose KickPose(float t, bool leftLeg) {
  HumanPose p;
  Guard(p);
  // The knee comes up by t = 0.3, stays up until 0.62 and is down again at 0.9. The leg
  // straightens in between: at t = 0.47 both factors are 1, so the thigh is at -90 and the knee at
  // 5.
  const float chamber = Band(t, 0.05f, 0.3f) * (1 - Band(t, 0.62f, 0.9f));
  const float extend = Bump(t, 0.28f, 0.66f);
  Vec3 thigh{-75 * chamber - 15 * extend, 0, 0};
  Vec3 knee{105 * chamber * (1 - extend) + 5 * extend, 0, 0};
  HumanBone kUpper = leftLeg ? B::LeftUpperLeg : B::RightUpperLeg;
  HumanBone kLower = leftLeg ? B::LeftLowerLeg : B::RightLowerLeg;
  HumanBone sUpper = leftLeg ? B::RightUpperLeg : B::LeftUpperLeg;
  HumanBone sLower = leftLeg ? B::RightLowerLeg : B::LeftLowerLeg;
  p[kUpper] = thigh;
  p[kLower] = knee;
  p[sUpper] = {-8, 0, 0};
  p[sLower] = {18, 0, 0};
  p.hipsOffset.y = -0.04f;
  p[B::Spine].x = -14 * (chamber + extend) * 0.6f;  // lean back into the kick
  p[B::Chest].y = (leftLeg ? 10.0f : -10.0f) * extend;
  // This writes both feet, so the kicking foot's own angle has to be set after it.
  LevelFeet(p);
  // The kicking foot points along the shin.
  (leftLeg ? p[B::LeftFoot] : p[B::RightFoot]).x = 30 * extend;
  return p;
}

HumanPose DancePose(float t) {
  HumanPose p;
  // The sway runs once per cycle and the bounce twice; both end where they began, so the loop has
  // no seam.
  const float s = std::sin(kTau * t), bounce = 0.5f + 0.5f * std::cos(2 * kTau * t);
  p.hipsOffset = {0.07f * s, -0.04f - 0.05f * bounce, 0};
  p[B::Hips] = {0, 10 * s, -7 * s};
  p[B::Spine] = {4, -6 * s, 9 * s};
  p[B::Chest] = {0, -6 * s, 5 * s};
  p[B::Head] = {10 * bounce - 4, 12 * s, -6 * s};
  for (HumanBone thigh : {B::LeftUpperLeg, B::RightUpperLeg}) p[thigh] = {-14 - 10 * bounce, 0, 0};
  for (HumanBone knee : {B::LeftLowerLeg, B::RightLowerLeg}) p[knee] = {24 + 22 * bounce, 0, 0};
  // The loops above assign whole vectors and zero z, so the outward splay must come after them.
  p[B::LeftUpperLeg].z = -6;
  p[B::RightUpperLeg].z = 6;
  // Arms pumping overhead in turn.
  const float up = 0.5f + 0.5f * s, down = 1 - up;
  // At t = 0.25, up is 1: the left arm is raised to -150 with its elbow at -20, while the right is
  // at 70 with its elbow at -90.
  p[B::LeftUpperArm] = {-20, 0, -(70 + 80 * up)};
  p[B::LeftLowerArm] = {-70 * down - 20, 0, 0};
  p[B::RightUpperArm] = {-20, 0, 70 + 80 * down};
  p[B::RightLowerArm] = {-70 * up - 20, 0, 0};
  LevelFeet(p);
  return p;
}

HumanPose SwimPose(float t) {
  HumanPose p;
  // Face down along +z, near the surface.
  p[B::Hips] = {82, 0, 0};
  p.hipsOffset = {0, -0.55f, -0.2f};
  // Head and neck together take back 60 of the hips' 82 degrees, so the swimmer looks ahead rather
  // than straight down.
  p[B::Head] = {-45, 0, 0};
  p[B::Neck] = {-15, 0, 0};
  // Front crawl: each arm turns a full circle, half a cycle apart.
  p[B::LeftUpperArm] = {-360.0f * t, 0, -10};
  // At t = 0.25 the left arm is at -90 and the right at -270. The step from -360 back to 0 is the
  // same orientation, so the stroke loops.
  p[B::RightUpperArm] = {-360.0f * Repeat(t + 0.5f, 1), 0, 10};
  p[B::LeftLowerArm] = {-25, 0, 0};
  p[B::RightLowerArm] = {-25, 0, 0};
  p[B::Chest].y = 10 * std::sin(kTau * t);
  const float kick = std::sin(2 * kTau * t);
  p[B::LeftUpperLeg] = {14 * kick, 0, -3};
  p[B::RightUpperLeg] = {-14 * kick, 0, 3};
  p[B::LeftLowerLeg] = {14 + 8 * kick, 0, 0};
  p[B::RightLowerLeg] = {14 - 8 * kick, 0, 0};
  // Toes stay pointed; LevelFeet would be wrong for a body lying flat.
  p[B::LeftFoot].x = 50;
  p[B::RightFoot].x = 50;
  return p;
}

HumanPose BicepPose(float t) {
  HumanPose p = Standing();
  // Goes 0, 1, 0 over one play with its peak at t = 0.5, where the elbow reaches -135 from -20.
  // `side` mirrors the roll for the two arms.
  const float curl = 0.5f - 0.5f * std::cos(kTau * t);
  for (auto [upper, lower, side] : {std::tuple{B::LeftUpperArm, B::LeftLowerArm, -1.0f},
                                    std::tuple{B::RightUpperArm, B::RightLowerArm, 1.0f}}) {
    p[upper] = {-8 - 10 * curl, 0, side * 8};
    p[lower] = {-(20 + 115 * curl), 0, 0};
  }
  p[B::Spine].x = -3 * curl;
  return p;
}

HumanPose WeightPose(float t) {
  HumanPose p = Standing();
  const float press = 0.5f - 0.5f * std::cos(kTau * t);
  // At the bottom (press 0) the upper arms are out at 80 with forearms bent by 100; at the top
  // they reach 170 with straight elbows.
  p[B::LeftUpperArm] = {0, 0, -(80 + 90 * press)};
  p[B::LeftLowerArm] = {0, 0, -100 * (1 - press)};
  p[B::RightUpperArm] = {0, 0, 80 + 90 * press};
  p[B::RightLowerArm] = {0, 0, 100 * (1 - press)};
  // Only the pitch is replaced, which keeps the splay from Standing. The feet were levelled for
  // the old leg angles, so they are levelled again below.
  for (HumanBone thigh : {B::LeftUpperLeg, B::RightUpperLeg}) p[thigh].x = -10 * (1 - press);
  for (HumanBone knee : {B::LeftLowerLeg, B::RightLowerLeg}) p[knee].x = 18 * (1 - press);
  p.hipsOffset.y = -0.03f * (1 - press);
  p[B::Head].x = -8 * press;
  LevelFeet(p);
  return p;
}

HumanPose FallPose(float t) {
  // Knees give, then the body tips over backwards and lies on its back.
  HumanPose p;
  // The tip-over is complete at t = 0.8 and then holds, so the body stays down. The buckle peaks
  // at 0.35 and is gone by 0.7, leaving the thighs at -10 and the knees at 8 at the end.
  const float u = Ease(Band(t, 0.0f, 0.8f));
  const float buckle = std::sin(kPi * Band(t, 0.0f, 0.7f));
  p[B::Hips] = {-86 * u, 0, 4 * u};
  p.hipsOffset = {0, -0.8f * u, -0.55f * u};
  for (HumanBone thigh : {B::LeftUpperLeg, B::RightUpperLeg}) p[thigh].x = -35 * buckle - 10 * u;
  for (HumanBone knee : {B::LeftLowerLeg, B::RightLowerLeg}) p[knee].x = 60 * buckle + 8 * u;
  p[B::LeftUpperLeg].z = -6 * u;
  p[B::RightUpperLeg].z = 10 * u;
  p[B::LeftUpperArm] = {-30 * buckle, 0, -(20 + 55 * u)};
  p[B::RightUpperArm] = {-30 * buckle, 0, 20 + 65 * u};
  p[B::LeftLowerArm] = {-30 * buckle - 10, 0, 0};
  p[B::RightLowerArm] = {-20 * buckle - 15, 0, 0};
  p[B::Head] = {20 * buckle - 5 * u, 25 * u, 0};
  for (HumanBone foot : {B::LeftFoot, B::RightFoot}) p[foot].x = -20 * u;
  return p;
}

// Takes the pose by value, so the caller's base pose is untouched. Reach 0 leaves the arm as it
// was, 1 gives the full reach; `side` mirrors yaw and roll.
HumanPose ReachOut(HumanPose p, bool rightArm, float reach) {
  HumanBone upper = rightArm ? B::RightUpperArm : B::LeftUpperArm;
  HumanBone lower = rightArm ? B::RightLowerArm : B::LeftLowerArm;
  const float side = rightArm ? 1.0f : -1.0f;
  p[upper] = Lerp(p[upper], Vec3{-60, side * 10, side * 35}, reach);
  p[lower] = Lerp(p[lower], Vec3{-20, 0, 0}, reach);
  return p;
}

// Aiming and reloading take over the arms on foot.
void ApplyOverlays(HumanPose& p, const HumanPoseInputs& in) {
  // The order sets the priority: reloading beats aiming, and pistol beats rifle. The arms are
  // replaced outright, while the legs keep the pose they came with.
  if (in.reloading) {
    p[B::RightUpperArm] = {-35, -20, 10};
    p[B::RightLowerArm] = {-70, 0, 0};
    p[B::LeftUpperArm] = {-40, 25, -5};
    p[B::LeftLowerArm] = {-95, 0, 0};
    p[B::Head].x = 18;
  } else if (in.aimPistol) {
    p[B::RightUpperArm] = {-88, -6, 4};
    p[B::RightLowerArm] = {-2, 0, 0};
    p[B::LeftUpperArm] = {-78, 28, -4};
    p[B::LeftLowerArm] = {-30, 0, 0};
  } else if (in.aimRifle) {
    p[B::RightUpperArm] = {-70, -10, 28};
    p[B::RightLowerArm] = {-55, 0, 0};
    p[B::LeftUpperArm] = {-80, 30, -8};
    p[B::LeftLowerArm] = {-25, 0, 0};
    p[B::Chest].y = -10;
    p[B::Head].y = 10;
  }
}

HumanPose CarStep(const std::string& state, float t) {
  const HumanPose stand = Standing(), sit = SeatedPose(false);
  // The arm is fully out at t = 0.4 and eases back from 0.6, ending at 0.6 of the reach rather
  // than at rest.
  if (state == "Car Open Door") return ReachOut(stand, false, Ease(Band(t, 0.0f, 0.4f)) * (1 - 0.4f * Band(t, 0.6f, 1.0f)));
  // Stands still until t = 0.3, is halfway down at 0.65 and seated at 1.
  if (state == "Car Get In") return Mix(stand, sit, Ease(Band(t, 0.3f, 1.0f)));
  if (state == "Car Close Door In") return ReachOut(sit, false, Bump(t, 0.05f, 0.95f));
  if (state == "Car Get Out") return Mix(sit, stand, Ease(Band(t, 0.25f, 0.9f)));
  if (state == "Car Close Door Out") return ReachOut(stand, false, Bump(t, 0.0f, 0.6f));
  if (state == "Car Sit") {
    HumanPose p = sit;
    // Added to the seated arm angle of -58, in opposite directions: at t = 0.25 the arms are at
    // -54 and -62, as if steering.
    p[B::LeftUpperArm].x += 4 * std::sin(kTau * t);
    p[B::RightUpperArm].x -= 4 * std::sin(kTau * t);
    return p;
  }
  return stand;  // "Drive Car": the first step, still standing
}

HumanPose BikeStep(const std::string& state, float t) {
  const HumanPose stand = Standing(), sit = SeatedPose(true);
  if (state == "Bike Get On") return Mix(stand, sit, Ease(Band(t, 0.35f, 1.0f)));
  if (state == "Bike Get Off") return Mix(sit, stand, Ease(Band(t, 0.3f, 0.85f)));
  if (state == "Bike Sit") return sit;
  // "Drive Bike" matches no test above and ends here, still standing.
  return stand;
}

// Being a static inside a function, the table is filled on first use, so even another file's
// static initializer can register a pose. Later changes aren't locked: register and pose on one
// thread.
std::unordered_map<std::string, HumanPoseFunction>& Table() {
  static std::unordered_map<std::string, HumanPoseFunction> table = [] {
    std::unordered_map<std::string, HumanPoseFunction> t;
    // The state's time is ignored: the legs follow the gait phase from the inputs.
    auto onFoot = [](float, const HumanPoseInputs& in) {
      HumanPose p = LocomotionPose(in.gaitPhase, in.forward, in.turn, in.crouch);
      ApplyOverlays(p, in);
      return p;
    };
    t["Grounded"] = onFoot;
    t["Crouching"] = [](float, const HumanPoseInputs& in) {
      // Holds the body down even while the crouch input is still rising: 0.2 becomes 0.999.
      HumanPose p = LocomotionPose(in.gaitPhase, in.forward, in.turn, std::max(in.crouch, 0.999f));
      ApplyOverlays(p, in);
      return p;
    };
    t["Airborne"] = [](float, const HumanPoseInputs& in) {
      HumanPose p = AirbornePose(in.jump, in.jumpLeg, in.forward);
      ApplyOverlays(p, in);
      return p;
    };
    t["Running"] = [](float time, const HumanPoseInputs&) { return LocomotionPose(time, 1, 0, 0); };
    t["Punch"] = [](float time, const HumanPoseInputs&) { return PunchPose(time); };
    t["Attack"] = [](float time, const HumanPoseInputs&) { return PunchPose(time); };
    t["Kick"] = [](float time, const HumanPoseInputs&) { return KickPose(time, false); };
    t["Kick2"] = [](float time, const HumanPoseInputs&) { return KickPose(time, true); };
    t["Dance"] = [](float time, const HumanPoseInputs&) { return DancePose(time); };
    t["Swim"] = [](float time, const HumanPoseInputs&) { return SwimPose(time); };
    t["Bicep"] = [](float time, const HumanPoseInputs&) { return BicepPose(time); };
    t["Weight"] = [](float time, const HumanPoseInputs&) { return WeightPose(time); };
    t["Fall"] = [](float time, const HumanPoseInputs&) { return FallPose(time); };
    for (const char* s : {"Drive Car", "Car Open Door", "Car Get In", "Car Close Door In", "Car Sit", "Car Get Out",
                          "Car Close Door Out"}) {
      std::string name = s;
      // The pose function isn't told its state, so each entry carries the name, captured by value
      // because the loop's string is gone by the time of the call.
      t[name] = [name](float time, const HumanPoseInputs&) { return CarStep(name, time); };
    }
    for (const char* s : {"Drive Bike", "Bike Get On", "Bike Sit", "Bike Get Off"}) {
      std::string name = s;
      t[name] = [name](float time, const HumanPoseInputs&) { return BikeStep(name, time); };
    }
    return t;
  }();
  return table;
}

}  // namespace

const char* HumanBoneName(HumanBone bone) {
  // The names must stand in BoneIndex order. Dropping one would still compile, but shift those
  // after it and leave a null at the end.
  static constexpr const char* kNames[kHumanBoneCount] = {
      "Body",         "Spine",        "Chest",        "Neck",         "Head",
      "LeftUpperArm", "LeftLowerArm", "RightUpperArm", "RightLowerArm", "LeftUpperLeg",
      "LeftLowerLeg", "LeftFoot",     "RightUpperLeg", "RightLowerLeg", "RightFoot"};
  const int i = BoneIndex(bone);
  return i >= 0 && i < kHumanBoneCount ? kNames[i] : "";
}

HumanPose LocomotionPose(float phase, float forward, float turn, float crouch) {
  HumanPose p;
  const float f = Clamp01(forward);
  // Walk fills over the first half of `forward` and stays at 1 while run fills over the second. At
  // 0.75 walk is 1 and run 0.5, so an upright thigh swings 22 + 9 = 31 degrees.
  const float walk = Clamp01(f / 0.5f), run = Clamp01((f - 0.5f) / 0.5f);
  const float c = Clamp01(crouch);
  const float s = std::sin(kTau * phase), co = std::cos(kTau * phase);
  const float tr = Clamp(turn, -kPi, kPi);

  // Legs: the left thigh is furthest forward at phase 0 (its foot plants), the right at 0.5.
  const float thighAmp = (22 * walk + 18 * run) * (1 - 0.35f * c);
  // Each knee lifts only while its thigh travels from back to front: the left in phase 0.5 to 1,
  // the right in 0 to 0.5.
  const float swingL = std::max(0.0f, -s), swingR = std::max(0.0f, s);
  const float kneeBase = 4 * walk + 18 * run;
  const float kneeLift = 42 * walk + 40 * run;
  p[B::LeftUpperLeg] = {-thighAmp * co - 75 * c, 0, -2};
  p[B::RightUpperLeg] = {thighAmp * co - 75 * c, 0, 2};
  p[B::LeftLowerLeg] = {kneeBase + kneeLift * swingL + 110 * c, 0, 0};
  p[B::RightLowerLeg] = {kneeBase + kneeLift * swingR + 110 * c, 0, 0};

  // Hips dip when the legs are spread (twice a cycle), lower when running and crouching.
  const float spread = 0.5f + 0.5f * std::cos(2 * kTau * phase);
  // The walking dip fades out as the running one comes in. With legs spread, a walk lowers the
  // hips by 0.055 and a full run by 0.1, of which 0.05 remains between strides.
  p.hipsOffset.y = -(0.055f * walk * (1 - run) + 0.05f * run) * spread - 0.05f * run - 0.4f * c;
  p.hipsOffset.z = -0.12f * c;
  p[B::Hips].y = -6 * walk * co;  // the pelvis turns with the forward leg
  p[B::Hips].z = -10 * tr * (0.3f + 0.7f * f);  // lean into a turn
  p[B::Hips].x = 2 * run;
  p[B::Spine].x = 3 * walk + 12 * run + 28 * c;
  p[B::Chest].y = 8 * walk * co;  // shoulders counter the pelvis
  // Breathing borrows the gait phase and fades out by full walk, so a standing body breathes only
  // if the caller keeps the phase moving.
  const float breathe = std::sin(kTau * phase) * (1 - walk);
  p[B::Chest].x = 1.5f * breathe;
  // Takes back part of the spine's lean to keep the eyes up: at a full run the spine is at 15 and
  // the head at -7.8.
  p[B::Head].x = -(3 * walk + 10 * run + 20 * c) * 0.6f;
  p[B::Head].y = 18 * Clamp(tr, -1.0f, 1.0f);

  // Arms swing against the legs; elbows bend more when running.
  const float armAmp = 18 * walk + 26 * run;
  p[B::LeftUpperArm] = {armAmp * co - 12 * c, 0, -6 - 3 * (1 - walk)};
  p[B::RightUpperArm] = {-armAmp * co - 12 * c, 0, 6 + 3 * (1 - walk)};
  p[B::LeftLowerArm] = {-(8 + 14 * walk + 60 * run) - 20 * c + (armAmp * 0.4f) * std::min(0.0f, -co), 0, 0};
  p[B::RightLowerArm] = {-(8 + 14 * walk + 60 * run) - 20 * c + (armAmp * 0.4f) * std::min(0.0f, co), 0, 0};
  // Comes last because it reads the hips' pitch too. The 0.85 leaves a little of the leg's tilt in
  // the foot.
  LevelFeet(p, 0.85f);
  return p;
}

HumanPose AirbornePose(float jump, float jumpLeg, float forward) {
  HumanPose p;
  // Positive `jump` means going up, negative coming down, so only one of the two can be non-zero:
  // -3 gives falling 0.5.
  const float rising = Clamp01(jump / 4.0f), falling = Clamp01(-jump / 6.0f);
  const float lead = Clamp(jumpLeg, -1.0f, 1.0f);
  const float moving = Clamp01(forward / 0.5f);
  // Leading leg tucked up in front, the other trailing; both reach down when falling.
  const float leftLead = 0.5f + 0.5f * lead * moving, rightLead = 0.5f - 0.5f * lead * moving;
  // The share is 1 for a fully leading leg and 0 for a trailing one; without forward movement both
  // get 0.5 and match. Rising and moving at full, the leading leg has thigh -97.5 and knee 95, the
  // trailing one 1.5 and 67.
  auto leg = [&](float leadShare) {
    const float tuck = rising * (0.6f + 0.4f * leadShare) + (1 - rising) * 0.35f;
    const float thigh = -(20 + 45 * tuck) * (0.5f + leadShare) + 25 * (1 - leadShare) * moving - 15 * falling;
    const float knee = 25 + 70 * tuck * (1 - 0.6f * falling);
    return std::pair<float, float>{thigh, knee};
  };
  auto [lt, lk] = leg(leftLead);
  auto [rt, rk] = leg(rightLead);
  p[B::LeftUpperLeg] = {lt, 0, -4};
  p[B::LeftLowerLeg] = {lk, 0, 0};
  p[B::RightUpperLeg] = {rt, 0, 4};
  p[B::RightLowerLeg] = {rk, 0, 0};
  // Arms go up and out for balance, higher while falling.
  const float spread = 25 + 30 * falling + 10 * rising;
  p[B::LeftUpperArm] = {-25 * rising - 10, 0, -spread};
  p[B::RightUpperArm] = {-25 * rising - 10, 0, spread};
  p[B::LeftLowerArm] = {-35, 0, 0};
  p[B::RightLowerArm] = {-35, 0, 0};
  p[B::Spine].x = 8 * rising - 4 * falling + 6 * moving;
  p[B::Head].x = -6 * rising + 8 * falling;
  p.hipsOffset.y = 0.08f * rising;
  LevelFeet(p, 0.6f);
  return p;
}

HumanPose SeatedPose(bool bike) {
  HumanPose p;
  const float spread = bike ? 12.0f : 4.0f;
  p[B::LeftUpperLeg] = {bike ? -70.0f : -88.0f, 0, -spread};
  p[B::RightUpperLeg] = {bike ? -70.0f : -88.0f, 0, spread};
  p[B::LeftLowerLeg] = {bike ? 95.0f : 85.0f, 0, 0};
  p[B::RightLowerLeg] = {bike ? 95.0f : 85.0f, 0, 0};
  p.hipsOffset = {0, -0.42f, bike ? 0.0f : -0.05f};
  // The head counters the spine: a rider leans forward 22 and lifts the head 18, a driver leans
  // back slightly.
  p[B::Spine].x = bike ? 22.0f : -4.0f;
  p[B::Head].x = bike ? -18.0f : 4.0f;
  // Hands on the wheel or the bars.
  const float reach = bike ? -78.0f : -58.0f, elbow = bike ? -12.0f : -38.0f;
  p[B::LeftUpperArm] = {reach, 12, -8};
  p[B::RightUpperArm] = {reach, -12, 8};
  p[B::LeftLowerArm] = {elbow, 0, 0};
  p[B::RightLowerArm] = {elbow, 0, 0};
  LevelFeet(p);
  return p;
}

HumanPose PoseForState(const std::string& state, float t, const HumanPoseInputs& in) {
  auto& table = Table();
  auto it = table.find(state);
  // "Grounded" is built in and entries are never erased, so the fallback is always found.
  if (it == table.end()) it = table.find("Grounded");
  // Time is clamped, not wrapped: for a looping state pass the part within the current loop, as
  // 2.25 would hold the pose at 1.
  return it->second(Clamp01(t), in);
}

void RegisterHumanPose(const std::string& state, HumanPoseFunction pose) {
  // An empty function is ignored, since calling it from PoseForState would throw. A known name is
  // replaced, built-in ones included.
  if (pose) Table()[state] = std::move(pose);
}

// False means PoseForState would show the "Grounded" pose for this name.
bool HasHumanPose(const std::string& state) { return Table().count(state) != 0; }

}  // namespace sky
