/*
 * Runs the crowd that moves agents and obstacles over one navigation mesh. Components join and
 * stay listed until they leave, while their crowd slot comes and goes with the mesh; a member
 * without a slot is tried again on each physics step. A step first takes in moves made to the
 * objects and sets braking speeds and obstacle velocities, then updates the crowd, then copies
 * results back to agents and their objects. Planning writes a full path straight into the crowd's
 * agent, so it can be used at once. Slots belong to one crowd, so replacing the mesh resets them
 * all.
 */
#include "engine/nav/nav_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/math/quat.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/scene/game_object.h"

namespace sky {

namespace {
constexpr float kPlaceSearch = 2.0f;         // metres an object may stand off the mesh and be placed
constexpr float kDestinationSearch = 50.0f;  // metres a destination may lie off the mesh
constexpr float kWarpSearch = 5.0f;          // metres a warp target may lie off the mesh
constexpr float kArriveTolerance = NavMeshAgent::kArriveTolerance;
constexpr float kResumeMargin = 0.5f;        // metres pushed off a held end before walking back
constexpr float kJumpDistance = 2.0f;        // metres: a longer move by someone else is a warp
constexpr float kMovedEpsilon = 1e-3f;       // metres: smaller differences are our own rounding
// One below the buffer size, which leaves room for the corridor to gain a polygon as the agent
// moves.
constexpr int kMaxCorridor = 255;            // polygons a crowd corridor holds (its buffer is 256)
constexpr int kMaxSearch = 2048;             // polygons of a planned path
constexpr int kMaxStraight = 300;            // corners of a corridor's straight path

float HorizontalDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Distance from the agent through the corners the crowd steers by.
float CornerDistance(const dtCrowdAgent& ag) {
  // The crowd keeps only the next few corners, so this is the whole way left only when EndInSight
  // holds. With no corners it gives 0, which would read as arrived; callers therefore test
  // EndInSight first.
  float d = 0;
  const float* from = ag.npos;
  for (int i = 0; i < ag.ncorners; ++i) {
    d += dtVdist(from, &ag.cornerVerts[i * 3]);
    from = &ag.cornerVerts[i * 3];
  }
  return d;
}

bool EndInSight(const dtCrowdAgent& ag) {
  // The corner count is tested before the flags are read, since zero corners would index slot -1.
  return ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.ncorners > 0 &&
         (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
}

dtCrowdAgentParams AgentParams(const NavMeshAgent& a, float maxSpeed, int filterSlot) {
  dtCrowdAgentParams p{};
  p.radius = a.radius();
  p.height = a.height();
  p.maxAcceleration = a.acceleration();
  p.maxSpeed = maxSpeed;
  // Both ranges grow with the agent but have a floor: a radius of 0.4 looks 4.8 m around for
  // neighbours and 12 m ahead for shortcuts, while a radius of 0.1 gets 2 m and 5 m.
  p.collisionQueryRange = std::max(2.0f, a.radius() * 12.0f);
  p.pathOptimizationRange = std::max(5.0f, a.radius() * 30.0f);
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = static_cast<unsigned char>(filterSlot);
  return p;
}

// An obstacle follows its object with whatever velocity that takes; it steers by nothing.
dtCrowdAgentParams ObstacleParams(const NavMeshObstacle& o) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.05f, o.radius);
  p.height = std::max(0.1f, o.height);
  // These limits are high so the crowd does not hold the obstacle back from its object: at a 0.02
  // s step, 1e4 lets the velocity change by 200 m/s.
  p.maxAcceleration = 1e4f;
  p.maxSpeed = 1e3f;
  p.collisionQueryRange = p.radius * 4.0f;
  p.pathOptimizationRange = 1.0f;
  p.separationWeight = 0;
  p.updateFlags = 0;
  return p;
}
}  // namespace

NavSystem* NavSystem::active_ = nullptr;

// The system constructed last becomes the active one that components join when enabled.
NavSystem::NavSystem(int maxAgents) : maxAgents_(std::clamp(maxAgents, 1, 4096)) { active_ = this; }

NavSystem::~NavSystem() {
  // Components can outlive the system, and their destructors call Leave through system_, so each
  // pointer is cleared here.
  for (NavMeshAgent* a : agents_) {
    a->system_ = nullptr;
    a->crowdIndex_ = -1;
    a->onMesh_ = false;
    a->ClearPathState();
  }
  for (NavMeshObstacle* o : obstacles_) {
    o->system_ = nullptr;
    o->crowdIndex_ = -1;
  }
  crowd_.reset();
  // A newer system may have taken over as active, and it must stay so.
  if (active_ == this) active_ = nullptr;
}

// Drops the old crowd and places all members again on the new mesh. Destinations survive as
// pending requests, which Place turns into paths; members that find no mesh nearby stay listed for
// later steps. A null mesh leaves everyone unplaced.
void NavSystem::SetNavMesh(std::shared_ptr<NavMesh> mesh) {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->onMesh_ = false;
    if (a->hasDestination_) a->pending_ = true;
  }
  for (NavMeshObstacle* o : obstacles_) o->crowdIndex_ = -1;
  // The crowd works on the mesh's data, so it goes first; the assignment below may free the old
  // mesh.
  crowd_.reset();
  mesh_ = std::move(mesh);
  if (mesh_ && !mesh_->built()) log::Warning("navigation: the scene's mesh is not built; agents stay off it");
  if (mesh_ && mesh_->built()) {
    auto crowd = std::make_unique<NavCrowd>();
    // If the crowd cannot be made, crowd_ stays null and Place does nothing.
    if (crowd->Init(*mesh_, maxAgents_)) crowd_ = std::move(crowd);
  }
  for (NavMeshAgent* a : agents_) Place(*a, a->transform().position());
  for (NavMeshObstacle* o : obstacles_) PlaceObstacle(*o);
}

std::optional<NavMeshHit> NavSystem::SamplePosition(Vec3 point, float maxDistance, NavAreaMask areaMask) {
  if (!active_ || !active_->mesh_) return std::nullopt;
  return active_->mesh_->SamplePosition(point, maxDistance, areaMask);
}

int NavSystem::crowdCount() const {
  int n = 0;
  for (const NavMeshAgent* a : agents_) n += a->crowdIndex_ >= 0;
  for (const NavMeshObstacle* o : obstacles_) n += o->crowdIndex_ >= 0;
  return n;
}

// Members stay joined, so destinations wait as pending until another mesh is set.
void NavSystem::OnSceneUnloading() { SetNavMesh(nullptr); }

// Replacing a stale crowd gives members new slots, so callers read crowdIndex_, and anything
// fetched from the crowd, only after this returns.
bool NavSystem::Ready() {
  // The mesh got new tiles (built or loaded again) or was built after it was handed over.
  if ((crowd_ && crowd_->Stale()) || (!crowd_ && mesh_ && mesh_->built())) {
    log::Info("navigation: the scene's mesh changed; agents are placed on it again");
    SetNavMesh(mesh_);
  }
  return crowd_ != nullptr;
}

// --- agents joining and leaving ---

void NavSystem::Join(NavMeshAgent& agent) {
  if (agent.system_ == this) return;
  // Listed even if it cannot be placed now, since OnPhysicsStep goes through this list to try
  // again.
  agents_.push_back(&agent);
  agent.system_ = this;
  if (Ready()) Place(agent, agent.transform().position());
}

void NavSystem::Leave(NavMeshAgent& agent) {
  Unplace(agent);
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
  agent.system_ = nullptr;
}

// Puts the agent in the crowd at the nearest mesh point its area mask allows, moves the object
// there and plans any destination it has. False means it got no slot: no crowd, no mesh within 2
// m, or the crowd is full. A failed plan does not change the result.
bool NavSystem::Place(NavMeshAgent& agent, Vec3 position) {
  if (!crowd_) return false;
  const int slot = crowd_->FilterSlot(agent.areaMask_);
  Vec3 nearest;
  float distance = 0;
  if (!crowd_->mesh().Nearest(position, kPlaceSearch, crowd_->filter(slot), nearest, distance)) return false;
  const dtCrowdAgentParams params = AgentParams(agent, agent.speed_, slot);
  const int index = crowd_->crowd().addAgent(F3(nearest), &params);
  if (index < 0) {
    static bool warnedFull = false;
    if (!warnedFull)
      log::Warning("navigation: the crowd is full (" + std::to_string(maxAgents_) + "); more agents stay off the mesh");
    warnedFull = true;
    return false;
  }
  agent.crowdIndex_ = index;
  agent.filterSlot_ = slot;
  agent.onMesh_ = true;
  agent.brakedSpeed_ = agent.speed_;
  agent.position_ = nearest;
  agent.velocity_ = agent.desiredVelocity_ = Vec3::zero();
  if (agent.updatePosition) agent.transform().setPosition(nearest);
  // Read back after the write, so rounding in the transform is not mistaken for a move by someone
  // else in BeforeStep.
  agent.lastWritten_ = agent.transform().position();
  agent.remainingValid_ = false;
  // Plans from the point first asked for, because destination_ may be an end point snapped to an
  // earlier mesh.
  if (agent.pending_ || agent.hasDestination_) Plan(agent, agent.requested_);
  return true;
}

// Gives up the slot only. Unlike Leave, it keeps the agent listed and its destination set, so a
// later step can place it again.
void NavSystem::Unplace(NavMeshAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->crowd().removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.onMesh_ = false;
}

// --- paths ---

bool NavSystem::Plan(NavMeshAgent& agent, Vec3 target) {
  agent.remainingValid_ = false;
  if (!Ready() || agent.crowdIndex_ < 0) {
    // Planned once the agent is placed.
    agent.requested_ = target;
    // Until a path exists, destination() reports the raw request.
    agent.destination_ = target;
    agent.pending_ = true;
    return true;
  }
  dtCrowdAgent* ag = crowd_->crowd().getEditableAgent(agent.crowdIndex_);
  const dtQueryFilter& filter = crowd_->filter(agent.filterSlot_);
  dtNavMeshQuery& query = crowd_->query();
  Vec3 goal;
  float distance = 0;
  const dtPolyRef goalRef = crowd_->mesh().Nearest(target, kDestinationSearch, filter, goal, distance);
  if (!goalRef) {
    agent.pending_ = false;
    return false;
  }
  std::vector<dtPolyRef>& path = crowd_->pathScratch;
  path.resize(kMaxSearch);
  int count = 0;
  const F3 goalF(goal);
  // Starts from the polygon the crowd has the agent on, so the new corridor begins exactly where
  // the agent stands.
  if (dtStatusFailed(query.findPath(ag->corridor.getFirstPoly(), goalRef, ag->npos, goalF, &filter, path.data(),
                                    &count, kMaxSearch)) ||
      count == 0) {
    agent.pending_ = false;
    return false;
  }
  const bool reached = path[static_cast<size_t>(count) - 1] == goalRef;
  F3 end(goal);
  // For a partial path the end becomes the point of the last reachable polygon closest to the
  // goal.
  if (!reached) query.closestPointOnPoly(path[static_cast<size_t>(count) - 1], goalF, end, nullptr);
  // A corridor holds the first stretch of a very long path; the crowd plans the rest
  // when the agent gets near its end.
  const int keep = std::min(count, kMaxCorridor);
  F3 corridorEnd = end;
  if (keep < count) query.closestPointOnPoly(path[static_cast<size_t>(keep) - 1], end, corridorEnd, nullptr);
  ag->corridor.setCorridor(corridorEnd, path.data(), keep);
  // The cached walls around the agent were gathered for the old path and have to be collected
  // again.
  ag->boundary.reset();
  ag->partial = !reached;
  // Marking the target valid skips the crowd's own request queue, which would spread the search
  // over later updates.
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  ag->targetRef = path[static_cast<size_t>(count) - 1];
  dtVcopy(ag->targetPos, end);
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0;
  // BeforeStep measures its braking distance from these corners before the crowd updates, so
  // without this it would brake for the old path.
  ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys,
                                          DT_CROWDAGENT_MAX_CORNERS, &query, &filter);

  agent.requested_ = target;
  agent.destination_ = ToVec3(end);
  agent.hasDestination_ = true;
  agent.pending_ = false;
  agent.holding_ = false;
  agent.pathStatus_ = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
  return true;
}

void NavSystem::ResetPath(NavMeshAgent& agent) {
  // Cleared before Ready, which may rebuild the crowd and would otherwise plan the dropped
  // destination again.
  agent.ClearPathState();
  if (Ready() && agent.crowdIndex_ >= 0) {
    const float zero[3] = {0, 0, 0};
    // A velocity request replaces the path target, so the agent slows within its acceleration
    // limit instead of stopping dead.
    crowd_->crowd().requestMoveVelocity(agent.crowdIndex_, zero);
  }
}

bool NavSystem::Warp(NavMeshAgent& agent, Vec3 position) {
  if (!Ready()) return false;
  Vec3 nearest;
  float distance = 0;
  // Searched before the slot is given up, so a warp with no mesh within 5 m leaves the agent and
  // its path as they were.
  if (!crowd_->mesh().Nearest(position, kWarpSearch, crowd_->filter(crowd_->FilterSlot(agent.areaMask_)), nearest,
                              distance))
    return false;
  Unplace(agent);
  // The point is already on the mesh, so Place's shorter search finds it; a kept destination is
  // planned again from there.
  return Place(agent, nearest);
}

void NavSystem::RefreshParams(NavMeshAgent& agent) {
  if (!Ready() || agent.crowdIndex_ < 0) return;
  agent.filterSlot_ = crowd_->FilterSlot(agent.areaMask_);
  const dtCrowdAgentParams params = AgentParams(agent, agent.speed_, agent.filterSlot_);
  crowd_->crowd().updateAgentParameters(agent.crowdIndex_, &params);
  // This lifts any braking limit; recording the full speed lets the next BeforeStep see the
  // difference and brake again.
  agent.brakedSpeed_ = agent.speed_;
}

float NavSystem::RemainingDistance(const NavMeshAgent& agent) {
  // Without a slot or corridor there is nothing to walk along, so the straight line stands in.
  if (!Ready() || agent.crowdIndex_ < 0) return Distance(agent.position_, agent.destination_);
  const dtCrowdAgent* ag = crowd_->crowd().getAgent(agent.crowdIndex_);
  const dtPathCorridor& c = ag->corridor;
  if (c.getPathCount() == 0) return Distance(agent.position_, agent.destination_);
  crowd_->cornerScratch.resize(static_cast<size_t>(kMaxStraight) * 3);
  int n = 0;
  crowd_->query().findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), crowd_->cornerScratch.data(),
                                   nullptr, nullptr, &n, kMaxStraight);
  float d = 0;
  const float* from = c.getPos();
  for (int i = 0; i < n; ++i) {
    const float* corner = &crowd_->cornerScratch[static_cast<size_t>(i) * 3];
    d += dtVdist(from, corner);
    from = corner;
  }
  // The corridor may hold only the first stretch of the path.
  return d + Distance(ToVec3(c.getTarget()), agent.destination_);
}

// --- the step ---

void NavSystem::OnPhysicsStep(float step) {
  // A step of zero would divide by zero in StepObstacle.
  if (!Ready() || step <= 0) return;
  crowd_->RefreshFilters();
  for (NavMeshAgent* a : agents_) {
    // An agent placed here starts at full speed and first goes through BeforeStep on the next
    // step.
    if (a->crowdIndex_ < 0)
      Place(*a, a->transform().position());
    else
      BeforeStep(*a);
  }
  // Obstacle velocities must be set before the update, so agents steer by this step's motion and
  // not the last one's.
  for (NavMeshObstacle* o : obstacles_) StepObstacle(*o, step);
  crowd_->crowd().update(step, nullptr);
  for (NavMeshAgent* a : agents_) AfterStep(*a, step);
}

void NavSystem::BeforeStep(NavMeshAgent& agent) {
  dtCrowdAgent* ag = crowd_->crowd().getEditableAgent(agent.crowdIndex_);
  // Someone else moved the object: slide the agent there over the surface, or warp it.
  if (agent.updatePosition) {
    const Vec3 now = agent.transform().position();
    if ((now - agent.lastWritten_).sqrMagnitude() > kMovedEpsilon * kMovedEpsilon) {
      // Height is left out, so an object lifted straight up is put back on the surface and not
      // warped. The distance is taken from the crowd's position, not from the last written one.
      if (HorizontalDistance(now, ToVec3(ag->npos)) > kJumpDistance) {
        if (!Warp(agent, now)) {
          // With no mesh near its new place the agent leaves the crowd and its object stays put;
          // the destination waits until the object is within reach of the mesh.
          Unplace(agent);
          if (agent.hasDestination_) agent.pending_ = true;
        }
        return;
      }
      ag->corridor.movePosition(F3(now), &crowd_->query(), &crowd_->filter(agent.filterSlot_));
      // The crowd moves agents from npos, so it has to match the corridor or the slide would be
      // lost in the update.
      dtVcopy(ag->npos, ag->corridor.getPos());
      agent.position_ = ToVec3(ag->npos);
      agent.lastWritten_ = now;
      agent.remainingValid_ = false;
    }
  }
  // Brake so the agent comes to rest within its stopping distance. The braking curve
  // asks for half the agent's acceleration, so its velocity keeps up with the curve.
  float speed = agent.speed_;
  if (agent.hasDestination_ && !agent.holding_ && EndInSight(*ag)) {
    // Aims 5 cm inside the stopping distance, so the agent crosses the arrival limit tested in
    // AfterStep and does not creep up to it.
    const float rest = std::max(agent.stoppingDistance_ - kArriveTolerance, 0.0f);
    const float left = std::max(CornerDistance(*ag) - rest, 0.0f);
    // From v * v = 2 * (a / 2) * left. With acceleration 8, stopping distance 2 and 3 m to go,
    // rest is 1.95, left is 1.05 and the speed limit is about 2.9 m/s. At a speed of 3.5 braking
    // begins when left falls below about 1.53 m.
    speed = std::min(speed, std::sqrt(agent.acceleration_ * left));
  }
  if (speed != agent.brakedSpeed_) {
    // Copies the current parameters so only the top speed changes.
    dtCrowdAgentParams params = ag->params;
    params.maxSpeed = speed;
    crowd_->crowd().updateAgentParameters(agent.crowdIndex_, &params);
    agent.brakedSpeed_ = speed;
  }
}

void NavSystem::AfterStep(NavMeshAgent& agent, float step) {
  if (agent.crowdIndex_ < 0) return;
  const dtCrowdAgent* ag = crowd_->crowd().getAgent(agent.crowdIndex_);
  agent.remainingValid_ = false;
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
    // The mesh under it is gone: placed again when it can be.
    Unplace(agent);
    if (agent.hasDestination_) agent.pending_ = true;
    return;
  }
  agent.position_ = ToVec3(ag->npos);
  agent.velocity_ = ToVec3(ag->vel);
  // While holding, the crowd may still work out a velocity from its neighbours, but the agent
  // itself wants none.
  agent.desiredVelocity_ = agent.holding_ ? Vec3::zero() : ToVec3(ag->nvel);

  if (agent.hasDestination_ && !agent.holding_) {
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED || ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
      // The crowd lost the way (its own search is small): plan again with the mesh's.
      if (!Plan(agent, agent.requested_)) agent.ClearPathState();
    } else if (EndInSight(*ag) &&
               CornerDistance(*ag) <= std::max(agent.stoppingDistance_, kArriveTolerance)) {
      // The destination stays set, so hasPath remains true at rest. The zero velocity below ends
      // path following, and only a push beyond the margin starts it again.
      agent.holding_ = true;
      agent.desiredVelocity_ = Vec3::zero();
      const float zero[3] = {0, 0, 0};
      crowd_->crowd().requestMoveVelocity(agent.crowdIndex_, zero);
    }
  } else if (agent.holding_ &&
             Distance(agent.position_, agent.destination_) >
                 std::max(agent.stoppingDistance_, kArriveTolerance) + kResumeMargin) {
    // With a stopping distance of 0 this happens beyond 0.55 m. The gap between stopping and
    // resuming keeps small nudges from setting the agent walking again.
    Plan(agent, agent.requested_);  // pushed away from the end: walk back
  }

  Transform& t = agent.transform();
  if (agent.updatePosition) {
    t.setPosition(agent.position_);
    agent.lastWritten_ = t.position();
  }
  if (agent.updateRotation) {
    // Dropping y keeps the object upright on slopes. The test below is on squared speed, so under
    // 0.1 m/s the agent keeps its facing and does not turn with jitter. At 120 degrees per second
    // and a 0.02 s step it turns at most 2.4 degrees.
    const Vec3 flat{agent.velocity_.x, 0, agent.velocity_.z};
    if (flat.sqrMagnitude() > 0.01f)
      t.setRotation(RotateTowards(t.rotation(), Quat::LookRotation(flat), agent.angularSpeed_ * step));
  }
}

// --- obstacles ---

void NavSystem::Join(NavMeshObstacle& obstacle) {
  if (obstacle.system_ == this) return;
  obstacles_.push_back(&obstacle);
  obstacle.system_ = this;
  if (Ready()) PlaceObstacle(obstacle);
}

void NavSystem::Leave(NavMeshObstacle& obstacle) {
  if (crowd_ && obstacle.crowdIndex_ >= 0) crowd_->crowd().removeAgent(obstacle.crowdIndex_);
  obstacle.crowdIndex_ = -1;
  obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), &obstacle), obstacles_.end());
  obstacle.system_ = nullptr;
}

void NavSystem::PlaceObstacle(NavMeshObstacle& obstacle) {
  if (!crowd_) return;
  Vec3 nearest;
  float distance = 0;
  if (!crowd_->mesh().Nearest(obstacle.transform().position(), kPlaceSearch, crowd_->filter(0), nearest, distance))
    return;
  const dtCrowdAgentParams params = ObstacleParams(obstacle);
  // A full crowd gives a negative index, which reads as not placed, so StepObstacle tries again.
  obstacle.crowdIndex_ = crowd_->crowd().addAgent(F3(nearest), &params);
}

void NavSystem::StepObstacle(NavMeshObstacle& obstacle, float step) {
  if (obstacle.crowdIndex_ < 0) {
    PlaceObstacle(obstacle);
    return;
  }
  dtCrowd& crowd = crowd_->crowd();
  const dtCrowdAgent* ag = crowd.getAgent(obstacle.crowdIndex_);
  const Vec3 now = obstacle.transform().position();
  // A jump is handled by taking a new slot, because covering it in one step would show agents a
  // huge velocity. If no mesh is near, the obstacle stays out of the crowd until one is.
  if (ag->state == DT_CROWDAGENT_STATE_INVALID || HorizontalDistance(now, ToVec3(ag->npos)) > kJumpDistance) {
    crowd.removeAgent(obstacle.crowdIndex_);
    obstacle.crowdIndex_ = -1;
    PlaceObstacle(obstacle);
    return;
  }
  // Radius and height are public fields with no setter to report a change, so they are sent on
  // each step.
  const dtCrowdAgentParams params = ObstacleParams(obstacle);
  crowd.updateAgentParameters(obstacle.crowdIndex_, &params);
  // The velocity that closes the gap to the object in one step: 0.1 m in 0.02 s is 5 m/s. Vertical
  // motion is left at zero because the crowd keeps its members on the surface.
  const float velocity[3] = {(now.x - ag->npos[0]) / step, 0, (now.z - ag->npos[2]) / step};
  crowd.requestMoveVelocity(obstacle.crowdIndex_, velocity);
}

}  // namespace sky
