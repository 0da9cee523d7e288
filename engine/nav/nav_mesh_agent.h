// A navigation agent on a scene object: given a destination it plans a path over the
// scene's navigation mesh and walks it with the crowd, steering around other agents and
// obstacles, and moves its object there every physics step (the agent alone moves the
// object: it sets the position, with y on the mesh, and turns it to face its movement).
//
// - While enabled (and its object shown) the agent is in the crowd, placed on the mesh
//   point nearest its object (within 2 m; farther off it waits until the object comes
//   near); disabling removes it and drops its path, enabling puts it back at the
//   object's position. Destroying the component removes it.
// - setDestination plans the whole path at once: hasPath is true and remainingDistance
//   finite right after it returns. pathPending is true only while a destination waits
//   for the agent to be placed on a mesh (no mesh yet, or the object too far from it).
// - remainingDistance is +infinity without a path; with one it is the length of the
//   path left (worked out at most once per step; for a path of more than 255 polygons,
//   the straight line stands in for the part beyond them).
// - The agent brakes so it comes to rest within stoppingDistance of the end (within
//   5 cm of the end it reads 0, so remainingDistance <= stoppingDistance holds at rest)
//   and keeps its path: hasPath stays true until ResetPath, a new destination or a
//   disable. Pushed more than 0.5 m beyond that, it walks back.
// - A position written to the object by someone else is taken over: a short move slides
//   along the surface, a jump of more than 2 m is a warp (the path is planned again).
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/vec.h"
#include "engine/nav/nav_areas.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/component.h"

namespace sky {

class NavSystem;

class NavMeshAgent : public Component {
 public:
  // Closer than this to the end of its path the agent is there, metres.
  static constexpr float kArriveTolerance = 0.05f;

  NavMeshAgent() = default;
  ~NavMeshAgent() override;

  // --- settings (take effect at once) ---
  float speed() const { return speed_; }
  void setSpeed(float metresPerSecond);
  float acceleration() const { return acceleration_; }
  void setAcceleration(float metresPerSecond2);
  float angularSpeed() const { return angularSpeed_; }
  void setAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond > 0 ? degreesPerSecond : 0; }
  float stoppingDistance() const { return stoppingDistance_; }
  void setStoppingDistance(float metres) { stoppingDistance_ = metres > 0 ? metres : 0; }
  float radius() const { return radius_; }
  void setRadius(float metres);
  float height() const { return height_; }
  void setHeight(float metres);
  // Areas the agent may walk (see nav_areas.h); a new mask plans the path again.
  NavAreaMask areaMask() const { return areaMask_; }
  void setAreaMask(NavAreaMask mask);
  // Whether the agent writes its object's position, and turns it to face its movement.
  bool updatePosition = true;
  bool updateRotation = true;

  // --- the path ---
  // Plans a path to the mesh point nearest `target` (searched within 50 m). False when
  // the agent is disabled (warning), or no mesh point is near the target (the old path
  // is kept then). Before the agent is on a mesh the request waits (pathPending).
  bool setDestination(Vec3 target);
  // The end the agent is heading to: the destination's mesh point (the reachable end of
  // a partial path), or the requested point while pending.
  Vec3 destination() const { return destination_; }
  float remainingDistance() const;
  bool hasPath() const;
  bool pathPending() const { return pending_; }
  NavPathStatus pathStatus() const { return pathStatus_; }
  // Drops the path; the agent slows to a halt where it is.
  void ResetPath();
  // Moves the agent (and, with updatePosition, its object) to the mesh point nearest
  // `position` at once, keeping its destination. False when no mesh point is near.
  bool Warp(Vec3 position);

  // --- state ---
  bool isOnNavMesh() const { return onMesh_; }
  // The velocity the agent wants this step, avoidance included (zero once it holds at
  // the end of its path), metres per second.
  Vec3 desiredVelocity() const { return desiredVelocity_; }
  // The velocity it moves with, metres per second.
  Vec3 velocity() const { return velocity_; }
  // Where the agent is on the mesh (the object's position too while updatePosition).
  Vec3 nextPosition() const { return position_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavSystem;
  void ClearPathState();

  // Settings.
  float speed_ = 3.5f;           // metres per second
  float acceleration_ = 8.0f;    // metres per second squared
  float angularSpeed_ = 120.0f;  // degrees per second
  float stoppingDistance_ = 0;   // metres
  float radius_ = 0.4f;          // metres
  float height_ = 1.8f;          // metres
  NavAreaMask areaMask_ = kAllAreas;

  // State the system keeps up to date.
  NavSystem* system_ = nullptr;  // set while joined
  int crowdIndex_ = -1;          // slot in the crowd, -1 when not placed
  int filterSlot_ = 0;           // the crowd's filter for areaMask_
  bool onMesh_ = false;
  bool pending_ = false;         // a destination waits for placement
  bool hasDestination_ = false;  // a path was asked for and not reset
  bool holding_ = false;         // stopped at the end of its path
  bool warnedDisabled_ = false;
  float brakedSpeed_ = -1;       // the speed the crowd was last given, metres per second
  NavPathStatus pathStatus_ = NavPathStatus::Invalid;
  Vec3 requested_;        // the point asked for, metres
  Vec3 destination_;      // the path's end on the mesh, metres
  Vec3 position_;         // on the mesh, metres
  Vec3 lastWritten_;      // the object position the agent last wrote
  Vec3 desiredVelocity_;  // metres per second
  Vec3 velocity_;         // metres per second
  // remainingDistance is worked out once between moves.
  mutable float remainingCache_ = 0;  // metres
  mutable bool remainingValid_ = false;
};

}  // namespace sky
