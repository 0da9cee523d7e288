/*
 * Dresses a humanoid skeleton in rigid part meshes and gives it the state graph and head look that
 * move it. BuildRiggedCharacter makes the bones, asks GetModel for each slot's part under a name
 * such as "rig7/head", then sets up the Animator and the look controller. BuildRigPartMesh reads
 * names of that form back into an outfit and a part. The state graph is built once and shared
 * between characters.
 */
#include "content/models/character_rig.h"

#include <string>

#include "content/models/models.h"
#include "engine/anim/animator.h"
#include "engine/motor/head_look.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_builder.h"

namespace sky::content {

namespace {

using B = HumanBone;

enum class Hat { None, PoliceCap, Beanie, Cap };

// The extras have defaults, so a row can stop after its five colours. They are given by position:
// the coat row has to spell out Hat::None and false before its true.
struct Outfit {
  Colour shirt, trousers, shoes, hair, skin;
  Hat hat = Hat::None;
  bool badge = false;  // a police badge on the chest
  bool coat = false;   // a long coat over the hips
};
// The first two match the stand-in player models.
constexpr Outfit kOutfits[kRigOutfitCount] = {
    {{0.16f, 0.46f, 0.70f}, {0.16f, 0.18f, 0.26f}, {0.10f, 0.09f, 0.08f}, {0.14f, 0.10f, 0.07f}, {0.86f, 0.66f, 0.52f}},
    {{0.78f, 0.24f, 0.18f}, {0.30f, 0.26f, 0.20f}, {0.85f, 0.85f, 0.82f}, {0.05f, 0.05f, 0.05f}, {0.86f, 0.66f, 0.52f}},
    {{0.22f, 0.55f, 0.30f}, {0.45f, 0.38f, 0.28f}, {0.25f, 0.16f, 0.10f}, {0.55f, 0.40f, 0.22f}, {0.95f, 0.78f, 0.66f}},
    {{0.90f, 0.78f, 0.30f}, {0.12f, 0.14f, 0.20f}, {0.90f, 0.90f, 0.90f}, {0.08f, 0.06f, 0.05f}, {0.55f, 0.38f, 0.27f}},
    {{0.55f, 0.30f, 0.60f}, {0.20f, 0.20f, 0.22f}, {0.15f, 0.15f, 0.15f}, {0.30f, 0.18f, 0.10f}, {0.72f, 0.52f, 0.40f}},
    {{0.85f, 0.85f, 0.82f}, {0.20f, 0.32f, 0.55f}, {0.35f, 0.12f, 0.10f}, {0.75f, 0.65f, 0.45f}, {0.93f, 0.74f, 0.62f}},
    // The police uniform: navy shirt and trousers, black shoes, a peaked cap and a badge.
    {{0.10f, 0.16f, 0.34f}, {0.07f, 0.09f, 0.18f}, {0.04f, 0.04f, 0.04f}, {0.10f, 0.07f, 0.05f}, {0.80f, 0.60f, 0.46f},
     Hat::PoliceCap, true},
    // The gangster: black jacket, dark jeans, a red beanie.
    {{0.08f, 0.08f, 0.09f}, {0.14f, 0.16f, 0.24f}, {0.55f, 0.10f, 0.08f}, {0.05f, 0.04f, 0.04f}, {0.62f, 0.44f, 0.32f},
     Hat::Beanie},
    {{0.95f, 0.55f, 0.20f}, {0.25f, 0.25f, 0.28f}, {0.20f, 0.12f, 0.08f}, {0.20f, 0.12f, 0.06f}, {0.86f, 0.66f, 0.52f}},
    {{0.62f, 0.18f, 0.35f}, {0.10f, 0.10f, 0.12f}, {0.40f, 0.08f, 0.12f}, {0.85f, 0.70f, 0.35f}, {0.95f, 0.80f, 0.70f},
     Hat::None, false, true},
    {{0.35f, 0.36f, 0.38f}, {0.30f, 0.22f, 0.14f}, {0.12f, 0.10f, 0.08f}, {0.12f, 0.12f, 0.12f}, {0.45f, 0.30f, 0.22f}},
    {{0.20f, 0.60f, 0.65f}, {0.55f, 0.52f, 0.45f}, {0.90f, 0.90f, 0.90f}, {0.30f, 0.20f, 0.10f}, {0.80f, 0.58f, 0.44f},
     Hat::Cap},
};

struct PartSlot {
  const char* part;
  HumanBone bone;
};
// Which mesh each bone carries (the two sides share one).
constexpr PartSlot kSlots[] = {
    {"hips", B::Hips},           {"belly", B::Spine},           {"chest", B::Chest},
    {"neck", B::Neck},           {"head", B::Head},             {"upper_arm", B::LeftUpperArm},
    {"upper_arm", B::RightUpperArm}, {"lower_arm", B::LeftLowerArm}, {"lower_arm", B::RightLowerArm},
    {"upper_leg", B::LeftUpperLeg},  {"upper_leg", B::RightUpperLeg}, {"lower_leg", B::LeftLowerLeg},
    {"lower_leg", B::RightLowerLeg}, {"foot", B::LeftFoot},     {"foot", B::RightFoot},
};

// Shapes are placed in the bone's own frame, with limbs hanging along -y from the joint. Arm, leg
// and foot shapes are centred on x = 0, so one mesh serves both sides. out is written only when
// the part is known.
bool MakePart(const Outfit& o, std::string_view part, MeshData& out) {
  ModelBuilder b;
  const Colour dark{0.05f, 0.05f, 0.06f};
  if (part == "hips") {
    b.AddBox({0.36f, 0.2f, 0.22f}, {0, -0.03f, 0}, o.trousers);
    b.AddBox({0.37f, 0.04f, 0.23f}, {0, 0.06f, 0}, dark);  // belt
    if (o.coat) b.AddBox({0.40f, 0.34f, 0.25f}, {0, -0.1f, 0}, o.shirt);
  } else if (part == "belly") {
    b.AddBox({0.34f, 0.22f, 0.21f}, {0, 0.09f, 0}, o.shirt);
  } else if (part == "chest") {
    b.AddBox({0.42f, 0.26f, 0.24f}, {0, 0.1f, 0}, o.shirt);
    b.AddCapsule(0.075f, 0.5f, {0, 0.17f, 0}, o.shirt, Quat::Euler(0, 0, 90));  // shoulders
    if (o.badge) b.AddBox({0.05f, 0.06f, 0.02f}, {-0.1f, 0.14f, 0.125f}, {0.95f, 0.80f, 0.25f});
  } else if (part == "neck") {
    b.AddCylinder(0.05f, 0.12f, {0, 0.03f, 0}, o.skin);
  } else if (part == "head") {
    b.AddSphere(0.12f, {0, 0.11f, 0.01f}, o.skin);
    b.AddSphere(0.125f, {0, 0.15f, -0.025f}, o.hair);
    b.AddBox({0.035f, 0.05f, 0.04f}, {0, 0.09f, 0.125f}, o.skin);  // nose: shows where it faces
    b.AddSphere(0.018f, {-0.045f, 0.125f, 0.105f}, dark);
    b.AddSphere(0.018f, {0.045f, 0.125f, 0.105f}, dark);
    if (o.hat == Hat::PoliceCap) {
      b.AddCylinder(0.13f, 0.08f, {0, 0.23f, -0.01f}, o.shirt);
      b.AddBox({0.2f, 0.02f, 0.1f}, {0, 0.2f, 0.11f}, dark);  // the peak
      b.AddBox({0.04f, 0.03f, 0.01f}, {0, 0.24f, 0.125f}, {0.95f, 0.80f, 0.25f});
    } else if (o.hat == Hat::Beanie) {
      // Hats borrow an outfit colour instead of having their own. The beanie takes the shoes', so
      // changing the gangster's shoes recolours his beanie too.
      b.AddSphere(0.13f, {0, 0.18f, -0.02f}, o.shoes);
    } else if (o.hat == Hat::Cap) {
      b.AddCylinder(0.125f, 0.06f, {0, 0.22f, -0.02f}, o.trousers);
      b.AddBox({0.16f, 0.02f, 0.1f}, {0, 0.2f, 0.11f}, o.trousers);
    }
  } else if (part == "upper_arm") {
    b.AddCapsule(0.058f, 0.33f, {0, -0.13f, 0}, o.shirt);
  } else if (part == "lower_arm") {
    b.AddCapsule(0.048f, 0.28f, {0, -0.12f, 0}, o.skin);
    b.AddSphere(0.055f, {0, -0.29f, 0.005f}, o.skin);  // hand
  } else if (part == "upper_leg") {
    b.AddCapsule(0.078f, 0.5f, {0, -0.2f, 0}, o.trousers);
  } else if (part == "lower_leg") {
    b.AddCapsule(0.064f, 0.45f, {0, -0.19f, 0}, o.trousers);
  } else if (part == "foot") {
    b.AddBox({0.12f, 0.08f, 0.26f}, {0, -0.04f, 0.05f}, o.shoes);
  } else {
    return false;
  }
  out = b.Build();
  return true;
}

AnimatorControllerPtr MakeController() {
  using T = AnimatorParameterType;
  auto c = std::make_shared<AnimatorController>();
  c->name = "character";
  for (const char* f : {"Forward", "Turn", "Jump", "JumpLeg", "CarStatus", "BikeStatus"}) c->AddParameter(f, T::Float);
  // Starts true; otherwise Grounded's edge to Airborne would hold from the start.
  c->AddParameter("OnGround", T::Bool, 1);
  for (const char* b : {"Crouch", "isPunch", "isKick", "isKick2", "isDance", "isSwimming", "exbicep", "exweight",
                        "exrunning", "isDead", "DriveCar", "DriveBike", "walk", "isReloading", "isPistol",
                        "isShooting", "isRunFast", "isAttack", "isRun", "RunOnfire", "isShooter", "walkInAttack",
                        "StartFight", "weaponOn", "onGameOver"})
    c->AddParameter(b, T::Bool);

  // Playback speed is speed + scale * parameter. For Grounded, Forward 0 gives 1.1 / 0.8 = 1.4 s a
  // cycle, 0.5 gives 1.1 / 1.2 = 0.9 s and 1 gives 1.1 / 1.6 = 0.7 s.
  auto loop = [&](const char* name, float length, float speed = 1, const char* speedParameter = "", float scale = 0) {
    c->AddState({.name = name, .length = length, .loop = true, .speed = speed, .speedParameter = speedParameter,
                 .speedParameterScale = scale});
  };
  auto once = [&](const char* name, float length) { c->AddState({.name = name, .length = length, .loop = false}); };
  // The gait cycle quickens with "Forward": 1.4 s standing, 0.9 s walking, 0.7 s running.
  loop("Grounded", 1.1f, 0.8f, "Forward", 0.8f);
  loop("Crouching", 1.3f, 0.6f, "Forward", 0.9f);
  loop("Airborne", 1.0f);
  once("Punch", 1.4f);
  once("Kick", 0.9f);
  once("Kick2", 0.9f);
  loop("Dance", 1.0f);
  loop("Swim", 1.6f);
  loop("Bicep", 2.0f);
  loop("Weight", 2.4f);
  loop("Running", 0.7f);
  once("Fall", 1.2f);
  loop("Attack", 1.4f);
  once("Drive Car", 0.3f);
  once("Car Open Door", 1.0f);
  once("Car Get In", 1.2f);
  once("Car Close Door In", 0.8f);
  loop("Car Sit", 2.0f);
  once("Car Get Out", 1.2f);
  once("Car Close Door Out", 0.8f);
  once("Drive Bike", 0.3f);
  once("Bike Get On", 1.0f);
  loop("Bike Sit", 2.0f);
  once("Bike Get Off", 1.0f);
  c->defaultState = "Grounded";

  // From any state, in priority order (never while driving, and nothing but the fall once dead).
  const std::vector<AnimatorCondition> free = {WhenNot("isDead"), WhenNot("DriveCar"), WhenNot("DriveBike")};
  // Leaving out the from state makes the transition apply in any state. A guarded one also gets
  // the three conditions in free, so death or driving blocks it.
  auto any = [&](const char* to, std::vector<AnimatorCondition> when, bool guarded = true) {
    if (guarded) when.insert(when.end(), free.begin(), free.end());
    c->AddTransition({.to = to, .conditions = std::move(when)});
  };
  // Unguarded because free demands isDead off, which would contradict the condition here, and the
  // fall could never start. It also lets a driver fall.
  any("Fall", {When("isDead")}, false);
  any("Swim", {When("isSwimming")});
  any("Punch", {When("isPunch"), WhenNot("isSwimming")});
  any("Kick", {When("isKick"), WhenNot("isSwimming")});
  any("Kick2", {When("isKick2"), WhenNot("isSwimming")});
  any("Dance", {When("isDance"), WhenNot("isSwimming")});
  any("Bicep", {When("exbicep")});
  any("Weight", {When("exweight")});
  any("Running", {When("exrunning")});
  any("Attack", {When("isAttack"), WhenNot("isRun"), WhenNot("isShooter"), WhenNot("isSwimming")});

  auto edge = [&](const char* from, const char* to, std::vector<AnimatorCondition> when, float fade = 0.15f) {
    c->AddTransition({.from = from, .to = to, .conditions = std::move(when), .duration = fade});
  };
  // Has no conditions: exit time 1 means a full pass of the clip, so the state leaves by itself
  // once played through.
  auto atEnd = [&](const char* from, const char* to) {
    c->AddTransition({.from = from, .to = to, .hasExitTime = true, .exitTime = 1, .duration = 0.2f});
  };
  edge("Grounded", "Airborne", {WhenNot("OnGround")}, 0.1f);
  edge("Grounded", "Crouching", {When("Crouch")}, 0.25f);
  edge("Crouching", "Grounded", {WhenNot("Crouch")}, 0.25f);
  edge("Crouching", "Airborne", {WhenNot("OnGround")}, 0.1f);
  edge("Airborne", "Grounded", {When("OnGround")}, 0.1f);
  // Punch and the kicks have no atEnd edge, so a finished clip does not return to Grounded until
  // its flag is cleared.
  edge("Punch", "Grounded", {WhenNot("isPunch")});
  edge("Kick", "Grounded", {WhenNot("isKick")});
  edge("Kick2", "Grounded", {WhenNot("isKick2")});
  edge("Dance", "Grounded", {WhenNot("isDance")}, 0.3f);
  edge("Swim", "Grounded", {WhenNot("isSwimming")}, 0.3f);
  edge("Bicep", "Grounded", {WhenNot("exbicep")}, 0.3f);
  edge("Weight", "Grounded", {WhenNot("exweight")}, 0.3f);
  edge("Running", "Grounded", {WhenNot("exrunning")}, 0.3f);
  edge("Fall", "Grounded", {WhenNot("isDead")}, 0.4f);
  // Conditions in one transition must all hold, so three separate reasons to stop need three
  // edges. They mirror the entry conditions of Attack: without the isRun edge, a character who
  // starts running would stay in the attack.
  edge("Attack", "Grounded", {WhenNot("isAttack")});
  edge("Attack", "Grounded", {When("isRun")});
  edge("Attack", "Grounded", {When("isShooter")});

  // Cars: "CarStatus" names each step; people reach the door walking ("walk" off).
  const char* car[] = {"Car Open Door", "Car Get In", "Car Close Door In", "Car Sit", "Car Get Out", "Car Close Door Out"};
  // No transition leads into Drive Car, so that state has to be played directly; from there status
  // 1 opens the door.
  edge("Drive Car", car[0], {Equal("CarStatus", 1)}, 0.1f);
  edge("Grounded", car[0], {Equal("CarStatus", 1), WhenNot("walk"), WhenNot("DriveCar")}, 0.2f);
  // Status n names car[n - 1]: 2 leads from opening the door to getting in, 6 from getting out to
  // closing it. Each edge reaches only the next step, so CarStatus has to pass through the values
  // in order. The 6 in the loop is the array's length and must follow it.
  for (int i = 0; i + 1 < 6; ++i) edge(car[i], car[i + 1], {Equal("CarStatus", static_cast<float>(i + 2))}, 0.1f);
  // A driver in the car's steps jumps to the step its status names (the sit can be left
  // at any time, and a car in water throws the driver out).
  edge("Car Sit", car[4], {Equal("CarStatus", 5)}, 0.1f);
  edge(car[5], "Grounded", {WhenNot("DriveCar")}, 0.2f);
  // Needs no flag, so the last step also returns to Grounded when its 0.8 s are over with DriveCar
  // still set.
  atEnd(car[5], "Grounded");

  const char* bike[] = {"Bike Get On", "Bike Sit", "Bike Get Off"};
  edge("Drive Bike", bike[0], {Equal("BikeStatus", 1)}, 0.1f);
  // The same numbering as the car's: BikeStatus 2 sits and 3 gets off.
  for (int i = 0; i + 1 < 3; ++i) edge(bike[i], bike[i + 1], {Equal("BikeStatus", static_cast<float>(i + 2))}, 0.1f);
  atEnd(bike[2], "Grounded");
  return c;
}

void AddHeadLook(GameObject& root, HumanoidRig& rig) {
  auto& look = root.AddComponent<HeadLookController>();
  BendingSegment spine;
  spine.firstTransform = rig.bone(B::Spine);
  spine.lastTransform = rig.bone(B::Chest);
  spine.bendingMultiplier = 0.3f;
  spine.maxAngleDifference = 90;
  spine.maxBendingAngle = 20;
  spine.responsiveness = 3;
  BendingSegment neck;
  neck.firstTransform = rig.bone(B::Neck);
  neck.lastTransform = rig.bone(B::Head);
  neck.bendingMultiplier = 0.7f;
  neck.maxAngleDifference = 30;
  neck.maxBendingAngle = 70;
  neck.responsiveness = 5;
  look.segments = {spine, neck};
  // The arms keep most of their swing when the chest turns.
  look.nonAffectedJoints = {{rig.bone(B::LeftUpperArm), 0.6f}, {rig.bone(B::RightUpperArm), 0.6f}};
}

}  // namespace

// Built on the first call; later calls return the same object, so a change made through it reaches
// every character that uses it.
AnimatorControllerPtr CharacterController() {
  static const AnimatorControllerPtr controller = MakeController();
  return controller;
}

// In "rig7/head" the digits between "rig" and the slash pick outfit 7 and the rest is the part.
// False means the name has another form or the part is unknown, and out is then left as it was.
bool BuildRigPartMesh(std::string_view name, MeshData& out) {
  if (name.substr(0, 3) != "rig") return false;
  const size_t slash = name.find('/');
  // A slash at index 3, as in "rig/head", means no digits, which would otherwise pass as outfit 0.
  if (slash == std::string_view::npos || slash == 3) return false;
  int variant = 0;
  for (char ch : name.substr(3, slash - 3)) {
    if (ch < '0' || ch > '9') return false;
    variant = variant * 10 + (ch - '0');
    // Checked after each digit, so variant never exceeds 1000 * 10 + 9 = 10009 and a long run of
    // digits can't overflow it.
    if (variant > 1000) return false;
  }
  return MakePart(kOutfits[variant % kRigOutfitCount], name.substr(slash + 1), out);
}

// Run it once per root: an Animator already there is reused, but the look controller is added on
// each call.
HumanoidRig& BuildRiggedCharacter(GameObject& root, int variant, float height) {
  HumanoidRig& rig = BuildHumanoidSkeleton(root, height);
  // % keeps the sign of variant, so adding the count and taking the remainder again brings
  // negatives into range: -1 gives the last outfit.
  const int outfit = ((variant % kRigOutfitCount) + kRigOutfitCount) % kRigOutfitCount;
  const std::string prefix = "rig" + std::to_string(outfit) + "/";
  for (const PartSlot& slot : kSlots) {
    GameObject* bone = rig.bone(slot.bone);
    // A rig without this bone is still built, only without that part's mesh.
    if (!bone) continue;
    Model model = GetModel(prefix + slot.part);
    bone->AddComponent<MeshRenderer>(model.mesh, model.material);
  }
  Animator* animator = root.GetComponent<Animator>();
  if (!animator) animator = &root.AddComponent<Animator>();
  // A controller set beforehand is kept, so a root can arrive with its own state graph.
  if (!animator->controller()) animator->SetController(CharacterController());
  rig.animator = animator;
  AddHeadLook(root, rig);
  return rig;
}

}  // namespace sky::content
