// An AI character of the city: a pedestrian, brawler, gunman, police officer, guard or
// helicopter gunman. It sits on the person's root beside a NavMeshAgent (which walks the
// person over the navigation mesh and carries its position, so people keep to walkable
// ground and out of walls), the character motor (which turns the body towards the move
// and drives the walk and run animation; the root body is kinematic while alive), an
// Animator, a StatusInGame, an AudioSource and a melee trigger volume.
//
// One decision step every 0.1 s (`ChangePosition`) does what `charaterAction` says:
// wander, fight back, flee, pursue, brawl up close and shoot from farther away, stand
// guard until `activeEnemy`, or keep firing from a helicopter. A player's fist or foot
// ("fightingOrgan") entering the trigger volume during an attack costs `hitPower`; gunfire
// nearby arrives through RunOnFire. Death (Dead), the ragdoll switch (DisableRagdoll) and
// the reaction to a vehicle running into the person are in ai_character_death.cpp.
//
// Death runs once: a second blow, shot or car in the same frame finds the person dead and
// does nothing, so there is one drop, one death sound and one count. Pursuit needs the
// player: while the player is gone (destroyed with an exploding car) the pursuers hold.
// Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/nav/nav_areas.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"
#include "game/world/character_action.h"

namespace sky {
class Animator;
class HumanoidRig;
class Collider;
class NavMeshAgent;
class ThirdPersonCharacter;
class AudioSource;
class Rigidbody;
}  // namespace sky

namespace sky::game {

class StatusInGame;
class SoundManger;
class WeaponController;

class AICharacterControl : public Component {
 public:
  static constexpr float kDecisionPeriod = 0.1f;  // s between decision steps
  static constexpr float kBlockedSpeed = 0.2f;     // m/s below which a walker is held up
  static constexpr float kGiveUpAfter = 2.0f;      // s held up before heading elsewhere
  static constexpr float kFightSeconds = 8.0f;    // a Fighter's fight after each hit, s
  static constexpr float kFleeHitSpeed = 7.0f;    // m/s of a Runner that was hit
  static constexpr float kPanicSpeed = 6.0f;      // m/s on gunfire nearby, and of pursuers
  static constexpr float kCorpseSeconds = 5.0f;   // a dead body lingers this long
  static constexpr float kVehicleKillSpeed = 4.0f;  // m/s a vehicle must beat to knock a person down
  // Farther than these from the camera, m, the rig poses on every second, then every
  // fourth frame (limbs a few pixels long); nearer, or with no camera, on every frame.
  static constexpr float kHalfRateRig = 20.0f;
  static constexpr float kQuarterRateRig = 40.0f;
  static constexpr float kTrafficLook = 40.0f;  // m up and down the road a walker at the kerb looks
  static constexpr float kKerbPatience = 6.0f;  // s a walker waits at the kerb before heading elsewhere
  static constexpr float kSideStepSpeed = 1.5f;  // m/s, on top of a slow vehicle's, out of its way

  CharacterAction charaterAction = CharacterAction::Fighter;
  Ref<GameObject> playerRoot;                 // root of the ragdoll bones (the hips)
  std::vector<AudioClipPtr> deathSoundClips;  // one plays at random on death
  Ref<GameObject> player;                     // the player's position node
  Ref<StatusInGame> status;                   // the character's own hit points
  float fightrangeDistance = 1;               // m: fists within this, guns beyond
  Ref<WeaponController> weapon;               // fired with weapon index 0
  Ref<GameObject> WeaponObj;                  // the visible weapon model
  std::vector<const Template*> PickupItems;   // [0] the common drop, [1..] the rare ones
  Ref<SoundManger> soundManger;               // the hands-up voice (police kinds)
  bool activeEnemy = false;                   // static kinds and HeliEnemy act only while set
  const Template* blood = nullptr;            // blood effect of a vehicle hit
  bool isAttack = false;                      // engaged with the player
  bool isActive = false;                      // the decision routine runs while set
  bool isPlayerInRange = false;               // a static kind has engaged the player

  // A random navigable point (area mask 1) within `radius` of the character; the zero
  // vector when the mesh has none there.
  Vec3 RandomNavmeshLocation(float radius);
  // Lets the agent onto the roads (going after the player) or keeps it to its own areas.
  void UseRoads(bool anywhere);
  virtual void MuckAbout();
  void playerFind();
  void AttackAnimControl(bool attack);
  void MoveControlAfterAttack();
  void RunOnFire();
  // The death sequence: ragdoll, death sound, drop, gone after kCorpseSeconds. Once.
  void Dead();
  // active: the bones fall freely (bodies dynamic, shapes on); false: animated.
  void DisableRagdoll(bool active);
  // One decision step (the routine runs it every kDecisionPeriod).
  void DecisionStep();

  // What the state report and tests read.
  bool dead() const { return dead_; }
  bool fleeing() const;   // running in panic or away from a blow
  bool fighting() const;  // fists up at the player
  bool pursuing() const;  // going after the player
  bool shooting() const;  // weapon out and firing
  // Deaths by kind since the population manager was made (the component is gone with
  // its character, so the tally lives here).
  static std::array<int, kCharacterActionCount>& deathsByKind();

  void OnCreate() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void OnContactEnter(const Collision& contact) override;
  // A vehicle's shape in the person's hit volume (PersonHitVolume), every step it stays:
  // once it reaches the body, knocked down above kVehicleKillSpeed, else pushed aside.
  void VehicleTouches(Collider& shape);

 private:
  Routine ChangePosition();
  void TakeReferences();
  bool HasPlayer();
  Vec3 PlayerPosition() const;
  void Drive(Vec3 move);
  void WanderStep();
  void FacePlayerFull();
  void FacePlayerLevel();
  void AimAndFire();
  void CloseRangeCheck();
  void Chase();
  void GameOverCheck();
  void StaticStep(bool sound);
  void ShowWeapon(bool shown);
  void Fire();
  void SetBool(const char* name, bool value);
  void SetAgentSpeed(float speed);
  bool AgentArrived() const;   // remaining <= stopping
  bool AgentHasPath() const;   // remaining distance finite
  void DropLoot();
  // The look both ways before a crossing (ai_character_kerb.cpp): whether `heading` takes
  // the person off the pavement a step ahead (`step`), whether a car is coming there,
  // and the hold itself (the agent's speed is kept and given back).
  bool AtTheKerb(Vec3 heading, Vec3& step) const;
  bool CarComing(Vec3 step) const;
  bool WaitAtTheKerb(NavMeshAgent& agent);
  void LeaveTheKerb();
  void HitByVehicle(const Collision& contact);
  void PaceTheRig();
  // The fists ("EnemyfightingOrgan" volumes) are on while the person fights, off else.
  void ArmFists(bool armed);
  void LetTheVehicleThrough(const Collision& contact);
  void StepAside(const Rigidbody& vehicle);
  bool BodyReached(const Collider& shape);

  Ref<Animator> animator_;
  Ref<NavMeshAgent> agent_;
  NavAreaMask walkAreas_ = kAllAreas;  // the agent's own areas, for walking about
  float blockedFor_ = 0;               // s a walker has hardly moved on its way
  bool kerbWait_ = false;              // held at the kerb for a car coming
  bool kerbWaitRenewed_ = false;       // the last decision step kept the hold
  float kerbFor_ = 0;                  // s held at the kerb so far
  Vec3 kerbHeading_;                   // the way across it was about to go
  float kerbSpeed_ = 0;                // the agent's speed before the hold
  Ref<ThirdPersonCharacter> motor_;
  Ref<HumanoidRig> rig_;
  std::vector<Ref<Collider>> fists_;
  bool referencesTaken_ = false;
  bool dead_ = false;
  bool motorOn_ = true;
  Vec3 move_;                 // the motor's move vector, kept between decision steps
  bool routineRunning_ = false;
};

}  // namespace sky::game
