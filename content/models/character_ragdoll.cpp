#include "content/models/character_ragdoll.h"

#include "engine/core/log.h"
#include "engine/motor/ragdoll.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace sky::content {

namespace {

using B = HumanBone;

// Sizes in the bones' own frames (1.8 m units; the hips carry the person's scale), from
// the part meshes of character_rig.cpp: limbs hang along -y from their joint.
Rigidbody& Body(GameObject& bone, float mass) {
  auto& body = bone.AddComponent<Rigidbody>();
  body.setMass(mass);
  // Limp limbs lose their swing quickly, so a fallen body comes to rest.
  body.setDrag(0.2f);
  body.setAngularDrag(2.0f);
  return body;
}

void Capsule(GameObject& bone, float radius, float height, float down) {
  auto& c = bone.AddComponent<CapsuleCollider>();
  c.setRadius(radius);
  c.setHeight(height);
  c.setCenter({0, -down, 0});
}

void Box(GameObject& bone, Vec3 size, Vec3 centre) {
  auto& b = bone.AddComponent<BoxCollider>();
  b.setSize(size);
  b.setCenter(centre);
}

// A ball joint at the bone's own pivot, twisting about `twistAxis`.
void Ball(GameObject& bone, Rigidbody& parent, Vec3 twistAxis, Vec3 swingAxis, float swing1, float swing2,
          float twist) {
  auto& j = bone.AddComponent<ConeTwistJoint>();
  j.setAxis(twistAxis);
  j.setSwingAxis(swingAxis);
  j.setLimits(swing1, swing2, twist);
  j.setConnectedBody(&parent);
  j.TakeRestPose();  // the bones stand at rest now, whatever the rig does before the first step
}

// A hinge at the bone's own pivot about its x axis (positive turns its lower end back).
void Hinge(GameObject& bone, Rigidbody& parent, float minAngle, float maxAngle) {
  auto& j = bone.AddComponent<HingeJoint>();
  j.setAxis({1, 0, 0});
  j.setUseLimits(true);
  j.setLimits(minAngle, maxAngle);
  j.setConnectedBody(&parent);
  j.TakeRestPose();
}

}  // namespace

GameObject& BuildCharacterRagdoll(GameObject& root, HumanoidRig& rig, float mass) {
  const RagdollMassShares share;
  if (!(mass > 0)) {
    log::Warning("ragdoll of \"" + root.name() + "\": mass must be above 0; 70 kg used");
    mass = 70;
  }
  GameObject* bones[kHumanBoneCount] = {};
  for (int i = 0; i < kHumanBoneCount; ++i) bones[i] = rig.bone(static_cast<B>(i));
  GameObject* hips = bones[static_cast<int>(B::Hips)];
  if (!hips) {
    log::Warning("ragdoll of \"" + root.name() + "\": the rig has no hips; none built");
    return root;
  }
  for (GameObject* bone : bones) {
    if (!bone) {
      log::Warning("ragdoll of \"" + root.name() + "\": the rig misses a bone; none built");
      return *hips;
    }
  }
  auto bone = [&](B b) -> GameObject& { return *bones[static_cast<int>(b)]; };

  Rigidbody& pelvis = Body(*hips, mass * share.pelvis);
  Box(*hips, {0.34f, 0.24f, 0.22f}, {0, -0.02f, 0});

  // Belly and chest are one body on the spine; the chest and neck bones ride on it.
  Rigidbody& spine = Body(bone(B::Spine), mass * share.spine);
  Box(bone(B::Spine), {0.38f, 0.46f, 0.23f}, {0, 0.23f, 0});
  Ball(bone(B::Spine), pelvis, {0, 1, 0}, {1, 0, 0}, 30, 25, 20);

  Body(bone(B::Head), mass * share.head);
  auto& skull = bone(B::Head).AddComponent<SphereCollider>();
  skull.setRadius(0.12f);
  skull.setCenter({0, 0.11f, 0});
  Ball(bone(B::Head), spine, {0, 1, 0}, {1, 0, 0}, 40, 30, 45);

  for (bool left : {true, false}) {
    GameObject& upperArm = bone(left ? B::LeftUpperArm : B::RightUpperArm);
    GameObject& lowerArm = bone(left ? B::LeftLowerArm : B::RightLowerArm);
    GameObject& upperLeg = bone(left ? B::LeftUpperLeg : B::RightUpperLeg);
    GameObject& lowerLeg = bone(left ? B::LeftLowerLeg : B::RightLowerLeg);
    GameObject& foot = bone(left ? B::LeftFoot : B::RightFoot);

    Rigidbody& upperArmBody = Body(upperArm, mass * share.upperArm);
    Capsule(upperArm, 0.06f, 0.32f, 0.14f);
    Ball(upperArm, spine, {0, -1, 0}, {0, 0, 1}, 80, 80, 45);

    Body(lowerArm, mass * share.lowerArm);
    Capsule(lowerArm, 0.05f, 0.34f, 0.15f);  // the hand included
    Hinge(lowerArm, upperArmBody, -140, 0);   // the elbow bends forward only

    Rigidbody& upperLegBody = Body(upperLeg, mass * share.upperLeg);
    Capsule(upperLeg, 0.08f, 0.46f, 0.2f);
    Ball(upperLeg, pelvis, {0, -1, 0}, {1, 0, 0}, 70, 35, 20);

    Body(lowerLeg, mass * share.lowerLeg);
    Capsule(lowerLeg, 0.065f, 0.44f, 0.19f);
    Box(foot, {0.12f, 0.08f, 0.26f}, {0, -0.04f, 0.05f});  // on the lower leg's body
    Hinge(lowerLeg, upperLegBody, 0, 140);  // the knee bends back only
  }

  SetRagdollActive(*hips, false);
  IgnoreCollisionsWithin(root);
  return *hips;
}

}  // namespace sky::content
