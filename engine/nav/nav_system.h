// The navigation part of the frame: holds the scene's navigation mesh and the crowd of
// agents and obstacles on it. Each physics step, after the physics world, it feeds the
// crowd the objects' positions, advances it by the step and moves the agents' objects.
// One system is active at a time (the last made); agents and obstacles join it when they
// are enabled. A scene switch drops the mesh: the next scene's builder sets its own.
// Building or loading the held mesh again is noticed: every member is placed anew.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/vec.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/scene_system.h"

namespace sky {

class NavMeshAgent;
class NavMeshObstacle;
class NavCrowd;

class NavSystem : public SceneSystem {
 public:
  // `maxAgents` bounds the crowd (agents and obstacles together); more are refused with
  // a warning and stay off the mesh.
  explicit NavSystem(int maxAgents = 256);
  ~NavSystem() override;
  NavSystem(const NavSystem&) = delete;
  NavSystem& operator=(const NavSystem&) = delete;

  static NavSystem* active() { return active_; }

  // The scene's mesh (null removes it). Agents and obstacles already enabled are placed
  // on the new mesh at their objects' positions; their paths are planned again.
  void SetNavMesh(std::shared_ptr<NavMesh> mesh);
  NavMesh* navMesh() const { return mesh_.get(); }

  // SamplePosition on the active system's mesh; nothing when there is no mesh.
  static std::optional<NavMeshHit> SamplePosition(Vec3 point, float maxDistance, NavAreaMask areaMask);

  // Members placed in the crowd.
  int crowdCount() const;

  void OnPhysicsStep(float step) override;
  void OnSceneUnloading() override;

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;

  bool Ready();  // true with a crowd over the mesh's current tiles
  void Join(NavMeshAgent& agent);
  void Leave(NavMeshAgent& agent);
  void Join(NavMeshObstacle& obstacle);
  void Leave(NavMeshObstacle& obstacle);
  bool Place(NavMeshAgent& agent, Vec3 position);
  void Unplace(NavMeshAgent& agent);
  bool Plan(NavMeshAgent& agent, Vec3 target);
  bool Warp(NavMeshAgent& agent, Vec3 position);
  void ResetPath(NavMeshAgent& agent);
  void RefreshParams(NavMeshAgent& agent);
  void PlaceObstacle(NavMeshObstacle& obstacle);
  void BeforeStep(NavMeshAgent& agent);
  void AfterStep(NavMeshAgent& agent, float step);
  void StepObstacle(NavMeshObstacle& obstacle, float step);
  float RemainingDistance(const NavMeshAgent& agent);

  static NavSystem* active_;
  int maxAgents_;
  std::shared_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<NavMeshAgent*> agents_;        // joined, in join order
  std::vector<NavMeshObstacle*> obstacles_;  // joined, in join order
};

}  // namespace sky
