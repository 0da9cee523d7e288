// The Bullet world behind PhysicsSystem and the bookkeeping that ties it to the scene:
// which shapes and bodies have joined, how each maps to a Bullet object, the fixed step
// (push placements, step once, pull placements, report touching pairs) and the queries.
// Structural changes (a shape or body joining, a size or kinematic switch) are applied
// lazily at the next step or query; leaving takes effect at once, so Bullet never holds a
// shape whose collider is gone. Main thread only.
#pragma once

#include <bullet/btBulletDynamicsCommon.h>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/collision.h"
#include "engine/physics/detail/contact_filter.h"
#include "engine/physics/detail/pair_tracker.h"
#include "engine/physics/detail/world_pose.h"
#include "engine/physics/physics_queries.h"

namespace sky {
class Collider;
class GameObject;
class Joint;
class Rigidbody;
}  // namespace sky

namespace sky::physics_detail {

struct BodyState;
struct ColliderState;

// The hit a ray from `origin` along unit `dir` over `length` makes on `collider` at
// `fraction` of the way, with Bullet's world `normal` and the mesh triangle (or -1).
RaycastHit MakeRaycastHit(Collider& collider, float fraction, const btVector3& normal, int triangle, Vec3 origin,
                          Vec3 dir, float length);

// Bullet's discrete world with two changes: it keeps the velocities of every moving body
// just before the solver runs (what contact events report), and it refreshes the boxes of
// moving objects only, without visiting the (many) static ones, which never move: a static
// shape that moves is made kinematic first.
class SteppingWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void solveConstraints(btContactSolverInfo& info) override;
  void updateAabbs() override;
  // The boxes of the moving bodies the solver moves (after a step, the kinematic ones are
  // where the step found them).
  void updateDynamicAabbs();
};

class World {
 public:
  // Contacts closer than this count as touching, metres (trigger pairs must overlap).
  static constexpr float kContactOffset = 0.01f;
  // A body-less solid shape still for this many steps rests: a full scan reads it, a step
  // that reads the transform journal only when the journal names it or an ancestor.
  static constexpr int kStepsToRest = 50;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- joining and leaving ---
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderShapeChanged(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void BodyStructureChanged(Rigidbody& b);
  void BodyPropertiesChanged(Rigidbody& b);
  // MovePosition / MoveRotation: the body is read at the next step.
  void BodyMoveRequested(Rigidbody& b) { NeedsCheck(b); }
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);
  void JointChanged(Joint& j);

  // --- the frame ---
  // Interpolation bookkeeping at the start of a frame (`frameTime` of game time).
  void BeginFrame(float frameTime);
  // `beforeWorldStep` (may be empty) runs once the scene's moves are in the world, just
  // before Bullet steps: what it casts sees this step's placements, what it adds acts now.
  void Step(float dt, const std::function<void(float)>& beforeWorldStep = {});
  // Applies structural changes and, with `pollTransforms`, pushes transform moves (of the
  // resting scenery only one slice, unless `everything`).
  void Sync(bool pollTransforms, bool everything = false);

  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);
  int64_t stepIndex() const { return stepIndex_; }
  float fixedStep() const { return fixedStep_; }
  btDiscreteDynamicsWorld& bullet() { return *world_; }

  // --- queries ---
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                    QueryTriggers triggers);
  // The nearest solid shape that is not one of `ignored`'s (triggers never hit).
  std::optional<RaycastHit> RaycastPastBody(const Rigidbody& ignored, Vec3 origin, Vec3 direction, float maxDistance,
                                            LayerMask mask);
  void RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
                  std::vector<RaycastHit>& out);
  void OverlapSphere(Vec3 centre, float radius, LayerMask mask, QueryTriggers triggers, std::vector<Collider*>& out);
  bool AnyBoundsOverlap(Vec3 min, Vec3 max, LayerMask mask, QueryTriggers triggers, const GameObject* except);

  // Gives every joined shape and body back (the world is going).
  void DetachAll();

 private:
  // --- structure ---
  Rigidbody* FindOwner(const Collider& c) const;
  void ResolveOwner(Collider& c);
  void SetRole(Collider& c);
  void LeaveRole(Collider& c);
  bool ChainChanged(const Collider& c) const;
  void EnsureShape(Collider& c, Vec3 scale);
  void BuildStandalone(Collider& c);
  void RemoveStandalone(Collider& c);
  void RebuildBody(Rigidbody& b);
  void MeasureReach(BodyState& s);
  void ApplyMassProperties(Rigidbody& b);
  void RemoveFromWorld(Actor& actor);
  void AddToWorld(Actor& actor);
  void MarkStructure() { structureDirty_ = true; }
  // Joints (world_joints.cpp): out of Bullet whenever a body of theirs leaves it, built
  // again at the structural pass.
  void DropJointsOf(const btRigidBody& object);
  void DropJoint(Joint& j);
  void BuildJoints();
  void BuildJoint(Joint& j);

  // --- per step ---
  void DetectChanges(bool everything);
  void ScanAll();                 // every shape and body
  void ReadJournal();             // what the transform change journal names, and below
  void CheckCollider(Collider& c);
  void NeedsCheck(Collider& c);   // read at the next step whatever the journal says
  void NeedsCheck(Rigidbody& b);
  void Watch(Collider& c);  // checked every step
  void Rest(Collider& c);   // resting scenery
  void PushBody(Rigidbody& body);
  void PushBodies();
  void PushStandalone();
  void PullBodies(bool lastStepOfFrame);
  void WriteInterpolated(float alpha);
  Pose CurrentObjectPose(const BodyState& s) const;
  void WritePose(Rigidbody& b, const Pose& pose);

  // --- events ---
  void CollectTouches();
  void DeliverEvents();
  void Deliver(const PairEvent& e);
  void CollectBodyTouches();
  void SendTrigger(PairEventKind kind, Collider& self, uint32_t selfGeneration, Collider& other,
                   uint32_t otherGeneration);
  void SendBodyTrigger(const BodyPairEvent& e);
  void SendContact(PairEventKind kind, Collider& self, uint32_t selfGeneration, Collider& other,
                   uint32_t otherGeneration, const Touch& t, bool selfIsA);

  // --- queries ---
  // Brings the broadphase up to date for a query. A query that can widen its search by
  // `sweep` metres (how far bodies moved in the step since the bounds were last set) passes
  // it and is spared refreshing the bounds of every moving body.
  void PrepareQueries(btScalar* sweep = nullptr);

  // Declared in the order they are needed; they go in reverse.
  BroadphaseFilter broadphaseFilter_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<FilteringDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<SteppingWorld> world_;

  std::vector<Collider*> colliders_;  // joined
  std::vector<Collider*> watched_;    // the joined shapes checked every step
  std::vector<Collider*> resting_;    // and the resting scenery
  std::vector<Collider*> changedLists_;  // scratch: shapes moving between the two
  std::vector<Rigidbody*> bodies_;
  std::vector<Joint*> joints_;

  // Reading the transform change journal instead of every shape each step. What is on
  // each object the world holds, by its transform (the walk below a changed transform
  // finds them there):
  struct Occupants {
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
  };
  std::unordered_map<const Transform*, Occupants> occupants_;
  uint64_t journalClears_ = ~uint64_t{0};  // the journal's clears after ours (none yet)
  bool journalRead_ = false;  // this step read the journal (else every body is pushed)
  std::vector<Collider*> checkColliders_;  // joined or changed shapes awaiting a read
  std::vector<Rigidbody*> checkBodies_;    // joined bodies or ones told to move
  std::vector<Collider*> due_;             // scratch: this step's shapes to read
  std::vector<Rigidbody*> dueBodies_;      // scratch: and bodies
  std::vector<const Transform*> walk_;     // scratch
  std::vector<Collider*> moved_;           // shapes whose placement this step read anew
  bool structureDirty_ = false;
  bool aabbsStale_ = false;
  // After a step the bounds trail the bodies by at most stepSweep_ metres.
  bool aabbsTrailStep_ = false;
  float stepSweep_ = 0;
  // Past this a query refreshes the bounds rather than widen its search.
  static constexpr float kMaxSweep = 1.0f;
  std::vector<const btDbvtNode*> boundsStack_;  // AnyBoundsOverlap's walk, kept between calls
  int64_t stepIndex_ = 0;
  float fixedStep_ = 0.02f;
  Vec3 gravity_{0, -9.81f, 0};

  // Interpolation: game time owed to steps not yet taken this frame.
  double accumulator_ = 0;
  int stepsLeftInFrame_ = 0;
  float interpolationAlpha_ = 1;

  PairTracker pairs_;
  std::vector<Touch> found_, touches_;           // this step's pairs as found, and sorted
  std::vector<std::pair<uint64_t, uint32_t>> order_;  // (pair key, index in found_)
  std::vector<ContactPoint> contactStore_;
  std::vector<PairEvent> events_;
  BodyPairTracker bodyPairs_;  // volumes and the bodies whose solid shapes are inside them
  std::vector<BodyTouch> bodyTouches_;
  std::vector<BodyPairEvent> bodyEvents_;
  std::vector<Rigidbody*> nestedBodies_;  // scratch: bodies with a parent, pulled after the roots
  Collision scratchCollision_;
};

}  // namespace sky::physics_detail
