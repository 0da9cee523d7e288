// The traffic record on every car and bike: who drives it (its vehicle status) and, while
// the AI drives, the driving along the waypoints: heading for the next waypoint with a
// lane offset, choosing a branch at every junction, stopping at lights that are not green,
// six obstacle rays (braking for the player, steering round what is beside it, honking,
// waiting and reversing out of a jam) and throttle, steering and brake handed to the drive
// controller. It also shows the vehicle's damage (smoke, fire) and destroys it at 0 hit
// points (explosion, wreck, kill count, the end of the play for the player's own car).
// The drive controller hands back the speed and gauge data for the HUD.
//
// Files: ai_vehicle.cpp (start, frame, damage), ai_vehicle_route.cpp (waypoints, junction
// choice, lane offset), ai_vehicle_junction.cpp (waiting for a busy junction). Main thread only.
#pragma once

#include <array>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics/physics_queries.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"
#include "game/base/status_in_game.h"
#include "game/world/node.h"
#include "game/world/ways_control.h"

namespace sky::game {

enum class VehicleStatus : int { EmptyOff = 0, EmptyOn = 1, AI = 2, Player = 3 };
// Which way along the waypoint links the vehicle travels: Right follows nextNode, Left
// previousNode, Center stays.
enum class WayMove : int { Center = 1, Right = 2, Left = 3 };

class AIVehicle : public Component {
 public:
  // One obstacle ray, in `raycastPoint`'s frame: sideways spread (x rayCastAngle) and
  // length (x rayCastLentgh; negative looks backwards).
  struct RaySpec {
    float spread;
    float length;
  };
  static constexpr std::array<RaySpec, 6> kRays{{{-1, 7}, {0, 10}, {1, 7}, {-3, 6}, {0, -1}, {3, 6}}};
  static constexpr float kReverseAfter = 3.0f;  // s of braking against an obstacle before reversing
  static constexpr float kClearAfter = 1.0f;    // s with nothing hit that ends the reversing
  // A car under throttle that has not moved for this long is stuck (against a kerb, a
  // car its rays pass over, a wreck) and reverses out.
  static constexpr float kStuckAfter = 2.5f;    // s
  static constexpr float kStuckSpeed = 1.0f;    // display speed
  static constexpr float kMinReverse = 1.5f;    // s of reversing at least, once begun
  // Following another traffic car the same way (forward axes' dot above kSameWay), the
  // car brakes within kFollowGap plus its braking distance at kBrakeDecel.
  static constexpr float kSameWay = 0.7f;
  static constexpr float kFollowGap = 4.0f;     // m
  static constexpr float kBrakeDecel = 4.0f;    // m/s^2, what the hand brake gives at least
  // A traffic car ahead that crosses or comes towards this one (in a junction, turning
  // across) is yielded to: the car brakes and waits, no honking, for up to kYieldPatience
  // before it treats the block as a jam.
  static constexpr float kYieldPatience = 3.0f;  // s
  static constexpr float kUnderWay = 8.0f;       // display speed that renews the patience
  // Once jammed, only what is this close counts as still in the way, so the manoeuvre
  // ends when the car's own path is clear rather than when the whole street is.
  static constexpr float kBlockedAhead = 5.0f;   // m, ahead
  static constexpr float kBlockedSide = 1.0f;    // m, the angled rays
  static constexpr float kMaxReverse = 4.0f;     // s of reversing at most
  // People: a car brakes for a person in its own lane close ahead (one on the pavement
  // or beside the lane is no reason to stop or swerve) and waits for them to pass with no
  // honking; one that stays in the way longer than kPersonPatience is a jam like any other.
  static constexpr float kPersonLane = 1.2f;      // m either side of the car's middle
  static constexpr float kPersonBrake = 6.0f;     // m ahead
  static constexpr float kPersonPatience = 4.0f;  // s
  // A junction's box: the radius (m) round its waypoint, and the depth (m) of its mouth
  // outside that where a car waits for the box to clear of crossing traffic.
  static constexpr float kJunctionRadius = 12.0f;
  static constexpr float kJunctionMouth = 6.0f;
  // The player's car loses kKnockDamage hit points per knock against a building or a car:
  // a contact met at kKnockSpeed m/s or more into the surface, at most one per kKnockInterval.
  static constexpr float kKnockDamage = 10.0f;
  static constexpr float kKnockSpeed = 2.5f;     // m/s
  static constexpr float kKnockInterval = 0.5f;  // s

  VehicleStatus vehicleStatus = VehicleStatus::Player;  // who drives

  // --- driving settings (scene data) ---
  float forwardSpeed = 1;        // cruising throttle x 50
  float steerSpeed = 1;          // steering responsiveness (3 is full)
  float nextNodeDistance = 10;   // m at which a waypoint counts as reached
  float rayCastLentgh = 1;       // m: length unit of the obstacle rays
  float rayCastBackLentgh = 1;   // length of the backward ray, in ray units
  float rayCastAngle = 1;        // sideways spread of the angled rays
  float cruiseSpeed = 40;        // display speed above which the AI lets off the throttle
  float turnSlowAngle = 20;      // degrees of heading error beyond which it slows
  float turnThrottle = 0.3f;     // share of the cruising throttle kept through such a turn
  // Degrees of heading error met with full steering (two thirds of it reversing). A
  // vehicle that turns sharper for the same steering (a short bike) takes a wider one, so
  // that it bends back into its lane rather than weaving across it.
  float fullSteerAngle = 60;
  Ref<GameObject> raycastPoint;  // origin and frame of the rays and waypoint distances
  LayerMask layerMask = layers::kDefaultRaycastLayers;  // what the rays hit
  Ref<StatusInGame> status;      // the hit points, found at start
  const Template* explosion = nullptr;  // explosion effect
  Ref<GameObject> explosionCarObj;  // the wreck, shown and detached on destruction
  Ref<GameObject> carBody;       // the intact body, hidden on destruction
  Ref<GameObject> fire;          // flames below 20 hit points
  Ref<GameObject> Smoke;         // smoke while damaged above 50 hit points
  Ref<GameObject> drive;         // the NPC driver model
  bool isAutoCar = false;        // does not take the manager's player
  bool isKillCountCar = false;   // its destruction counts as a kill
  bool isBike = false;           // the vehicle is a motorbike

  // --- route state ---
  bool trafficStop = false;      // stopped by a light this frame
  bool AIActive = true;          // the AI drives (kept in line by the drive controller)
  Ref<GameObject> currentNode, lastNode, nextNode;
  WayMove wayMove = WayMove::Center;
  std::string myStatue;          // "NextPoint" or "PreviousPoint": the travel direction label
  bool oneWay = false;           // the current road is one-way
  float widthDistance = 0;       // m right of the waypoint line the vehicle keeps to
  float minWidthDistance = 0, maxWidthDistance = 0;  // m: lane offset bounds
  int randomWays = 0;            // last branch drawn at a junction
  bool wayActive = false, waysActive = false;  // junction choice running / made
  Ref<Node> nodeComponenet;      // the current waypoint's record
  Ref<WaysControl> waysControl;  // junction at the current waypoint
  Ref<GameObject> player;        // the player, from the manager at start

  // --- AI outputs, read by the drive controller while the status is AI ---
  float AIAccel = 0;     // throttle, -1..1
  float AISteer = 0;     // steering, -1..1
  bool AIBrake = false;  // hand brake

  // --- obstacle and jam state ---
  float waitingTime = 0;     // s of honk-and-wait left
  float raycastSteer = 0;    // degrees of steering correction from the side rays
  float currentFwdSpeed = 0; // throttle x 50 for this frame
  float stopTimer = 0;       // s, 0..3; at 3 the vehicle reverses
  float targetAngle = 0;     // degrees: heading to the next waypoint
  bool RearGear = false;     // in the honk-wait-reverse manoeuvre
  float hittingTimer = 0;    // s since the last ray hit while reversing, up to 1
  bool obstacleHit = false;  // a ray hit something this frame
  bool playerAhead = false;  // a ray met the player this frame
  bool personAhead = false;  // a person stands in the lane close ahead this frame
  float personWait = 0;      // s braked for people in the way
  float stuckTimer = 0;      // s under throttle without moving
  float reverseTime = 0;     // s spent reversing in this manoeuvre
  bool pathBlocked = false;  // a ray met something within the blocking distances
  bool backBlocked = false;  // the backward ray met something
  float yieldTimer = 0;      // s spent yielding to a crossing or oncoming car
  const AIVehicle* yieldTo = nullptr;  // the car yielded to this frame (compared, never read)

  // --- damage ---
  float startHp = 0;         // hit points at start; smoke only below them
  bool isExplosion = false;  // destroyed already
  bool isSmoke = false;      // smoke shown once
  bool fireScheduled = false;  // FireTimeOut is pending
  Ref<GameObject> playerFind;  // the player, hidden when the player's vehicle explodes
  double lastKnockTime = -1e9;  // level time of the last knock that cost hit points

  // --- written by the drive controller ---
  float vehicleSpeed = 0;        // display speed (body m/s x 2.7)
  Ref<AudioSource> horn;         // the car's horn, handed over at its creation
  // Gauge data for the HUD while the player drives.
  bool automaticGear = true;
  bool neutralGear = false;
  int currentGear = 0;           // 0 reverse, 1.. forward
  float motorRPM = 0;            // engine revolutions per minute
  float powerShift = 100;        // boost reserve, 0..100

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnContactEnter(const Collision& contact) override;

  // One frame of AI driving after the damage step, `dt` seconds long.
  void Drive(float dt);
  // Route step: reaching waypoints, junction choice, lights, advancing.
  void AIControl();
  // The branch of the current junction to head for; keeps `next` when no other branch
  // is open.
  Ref<GameObject> RandomWay(Ref<GameObject> next, int ways);
  // A fresh lane offset for the road of `node`.
  void widthDistanceRefrash(Node* node);
  // Sets the hit points to 0 (the fire's end).
  void FireTimeOut();
  // The player's car knocking into a building or a car: true when it cost hit points.
  bool Knock(const Collision& contact);
  // Puts everyone sitting in or getting into the vehicle back on foot, outside it.
  void EjectRiders();

 private:
  void Damage();
  void CastRays(float& leftPush, float& rightPush);
  // A person's shape: the body of one walking, or a bone of one fallen.
  static bool PartOfAPerson(const Collider& shape);
  void StartWait(float minSeconds, float maxSeconds);
  Vec3 RayOrigin() const;
  // The traffic car the hit belongs to when it drives the same way (a queue, not a jam).
  const AIVehicle* QueueAhead(const RaycastHit& hit) const;
  // The traffic car the hit belongs to when it crosses or faces this one.
  const AIVehicle* CrossingAhead(const RaycastHit& hit) const;
  // Another traffic car is crossing the junction this car is about to enter.
  bool JunctionBusy() const;
  // m from a junction's waypoint within which the car must decide to wait: the box, its
  // mouth and the braking distance at the car's speed.
  float JunctionMouth() const;
  // Yields to `other` unless it is yielding to this car and this one goes first.
  bool Yield(const AIVehicle& other);
  float FollowDistance() const;  // m
};

}  // namespace sky::game
