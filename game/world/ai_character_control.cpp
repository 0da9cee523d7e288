/*
 * Makes the decisions of a person in the city: walking about, fleeing, brawling, chasing or
 * shooting at the player. A routine runs DecisionStep at a fixed period, which picks the behaviour
 * from charaterAction and the flags isAttack and isPlayerInRange. The nav agent supplies the path
 * and a wished velocity, Drive stores that as a move, and FixedUpdate feeds it to the motor until
 * the next decision. Blows landing on the person's trigger lower its health and set the flags that
 * the next decision acts on. Animator bools are shared state too: the queries at the end read them
 * back to tell what the person is doing.
 */
#include "game/world/people_random.h"
#include "game/world/ai_character_control.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/motor/third_person_character.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/base/status_in_game.h"
#include "game/core/game_controller.h"
#include "game/core/sound_manger.h"
#include "game/player/weapon_controller.h"

namespace sky::game {

namespace {

// Closer than this to the player there is no direction to face (the same spot).
constexpr float kFaceEpsilon = 1e-4f;

bool IsPoliceKind(CharacterAction a) { return a == CharacterAction::PoliceManStatic || a == CharacterAction::PoliceMan; }

// These kinds get no walk destination when first enabled; they look up the player instead.
bool IsStaticKind(CharacterAction a) {
  return a == CharacterAction::PoliceManStatic || a == CharacterAction::ShooterManStatic ||
         a == CharacterAction::Gangster || a == CharacterAction::HeliEnemy;
}

}  // namespace

// One tally shared by all people, indexed by kind; as a local static it starts at zero on first
// use.
std::array<int, kCharacterActionCount>& AICharacterControl::deathsByKind() {
  static std::array<int, kCharacterActionCount> tally{};
  return tally;
}

void AICharacterControl::OnCreate() {
  // Invoke in OnTriggerEnter looks this method up by name, so both strings must stay the same.
  RegisterMethod("MoveControlAfterAttack", [this] { MoveControlAfterAttack(); });
}

void AICharacterControl::TakeReferences() {
  if (referencesTaken_) return;
  referencesTaken_ = true;
  if (IsPoliceKind(charaterAction) && !soundManger) soundManger = scene().FindObjectOfType<SoundManger>();
  animator_ = GetComponent<Animator>();
  agent_ = GetComponent<NavMeshAgent>();
  // The agent's own mask is read before UseRoads can widen it; read later, it could let walkers
  // keep to the roads for good.
  if (const NavMeshAgent* agent = agent_.get()) walkAreas_ = agent->areaMask();
  motor_ = GetComponent<ThirdPersonCharacter>();
  rig_ = GetComponent<HumanoidRig>();
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true))
    if (c->isTrigger() && c->gameObject().CompareTag("EnemyfightingOrgan")) fists_.emplace_back(c);
  if (!status) status = GetComponent<StatusInGame>();
}

void AICharacterControl::OnEnable() {
  // Must be read before TakeReferences, which sets the flag. Only the first showing gives a
  // starting goal; later ones just restart the routine.
  const bool first = !referencesTaken_;
  TakeReferences();
  if (dead_) return;
  isActive = true;
  if (first) {
    if (IsStaticKind(charaterAction)) {
      playerFind();
    } else if (NavMeshAgent* agent = agent_.get(); agent && agent->isActiveAndEnabled()) {
      UseRoads(false);
      agent->setDestination(RandomNavmeshLocation(200));
    }
  }
  // A routine stops when its object is hidden; showing the person again resumes its mind.
  StartRoutine(ChangePosition());
}

void AICharacterControl::OnDestroy() { isActive = false; }

// Decides at once, then once per period. DecisionStep clears isActive on death, and the second
// test then ends the routine without another wait.
Routine AICharacterControl::ChangePosition() {
  while (isActive) {
    DecisionStep();
    if (!isActive) break;
    co_await WaitForSeconds(kDecisionPeriod);
  }
}

// Picks a random point in a sphere around the person and moves it to the nav mesh within the same
// radius. When no mesh is found there the result is the world origin, so a caller can't tell
// failure from a real place.
Vec3 AICharacterControl::RandomNavmeshLocation(float radius) {
  const Vec3 point = PeopleRandom().InsideUnitSphere() * radius + transform().position();
  if (auto hit = NavSystem::SamplePosition(point, radius, 1)) return hit->position;
  return Vec3::zero();
}

// Starts a fresh walk. The mask goes back to the walker's own ground before the destination is
// set, so that the new path is sought there, and the held-up timer restarts for the new way.
void AICharacterControl::MuckAbout() {
  LeaveTheKerb();
  NavMeshAgent* agent = agent_.get();
  UseRoads(false);
  blockedFor_ = 0;
  if (agent && agent->isActiveAndEnabled()) agent->setDestination(RandomNavmeshLocation(200));
}

void AICharacterControl::UseRoads(bool anywhere) {
  // The player may stand in the road; walking about, people keep to their own ground.
  if (NavMeshAgent* agent = agent_.get()) agent->setAreaMask(anywhere ? kAllAreas : walkAreas_);
}

void AICharacterControl::playerFind() {
  // Without a gameplay controller (a test scene) the player given stays.
  if (const GameController* controller = GameController::Instance) player = controller->plyr.get();
}

// Looks the player up again when the reference is empty, so a player who appears later is still
// found on a later step.
bool AICharacterControl::HasPlayer() {
  if (!player) playerFind();
  return static_cast<bool>(player);
}

// Gives the origin without a player, so the decision code asks HasPlayer before it faces, chases
// or measures a distance.
Vec3 AICharacterControl::PlayerPosition() const { return player ? player->transform().position() : Vec3::zero(); }

void AICharacterControl::SetBool(const char* name, bool value) {
  if (Animator* a = animator_.get()) a->SetBool(name, value);
}

void AICharacterControl::SetAgentSpeed(float speed) {
  kerbWait_ = false;  // a speed given now outlasts the kerb's hold
  if (NavMeshAgent* agent = agent_.get()) agent->setSpeed(speed);
}

bool AICharacterControl::AgentArrived() const {
  const NavMeshAgent* agent = agent_.get();
  return agent && agent->remainingDistance() <= agent->stoppingDistance();
}

// An infinite remaining distance means that the length of the way isn't known; such an agent is
// not treated as having a path.
bool AICharacterControl::AgentHasPath() const {
  const NavMeshAgent* agent = agent_.get();
  return agent && std::isfinite(agent->remainingDistance());
}

// Attacking and running are opposites here: ending an attack also sets RunOnfire, which makes
// fleeing() true for a Fighter after its brawl.
void AICharacterControl::AttackAnimControl(bool attack) {
  SetBool("isAttack", attack);
  SetBool("isRun", !attack);
  SetBool("RunOnfire", !attack);
}

void AICharacterControl::ShowWeapon(bool shown) {
  if (GameObject* w = WeaponObj.get()) w->SetActive(shown);
}

void AICharacterControl::Fire() {
  if (WeaponController* w = weapon.get()) w->LaunchWeapon(0);
}

void AICharacterControl::Drive(Vec3 move) {
  // The motor takes a move of length 1 at most (a run); the decision step keeps it until
  // the next step and the motor applies it each physics step.
  if (move.sqrMagnitude() > 1) move = move.normalized();
  // For example a wished velocity of 3 halved by the caller is 1.5 and is cut to 1, while 1.2
  // halved is 0.6 and passes unchanged.
  move_ = move;
}

void AICharacterControl::FixedUpdate() {
  if (dead_) return;
  ThirdPersonCharacter* motor = motor_.get();
  if (motor && motor->enabled()) motor->Move(move_, false, false);
}

void AICharacterControl::MoveControlAfterAttack() {
  // This call comes delayed from a blow, and the person may have died in the meantime.
  if (dead_) return;
  GlobalConstant::isEnemyFight = false;
  if (ThirdPersonCharacter* m = motor_.get()) m->setEnabled(true);
  ShowWeapon(false);
  SetAgentSpeed(kFleeHitSpeed);
  isAttack = false;
  AttackAnimControl(false);
  if (NavMeshAgent* agent = agent_.get()) {
    agent->setEnabled(true);
    agent->ResetPath();
  }
  // Comes last because it sets a destination only on an enabled agent, and ResetPath above would
  // wipe one set earlier.
  MuckAbout();
}

// Runners and Fighters panic, but only while the player is on foot. Shooters fall through to the
// PoliceMan case and turn hostile; the static kinds don't react.
void AICharacterControl::RunOnFire() {
  if (dead_ || !status || status->hp <= 0) return;
  switch (charaterAction) {
    case CharacterAction::Fighter:
    case CharacterAction::Runner:
      if (!GlobalConstant::isOnVehicle) {
        SetBool("RunOnfire", true);
        SetAgentSpeed(kPanicSpeed);
      }
      break;
    case CharacterAction::Shooter:
      log::Debug("shooter");
      [[fallthrough]];
    case CharacterAction::PoliceMan:
      if (NavMeshAgent* agent = agent_.get()) agent->ResetPath();
      isAttack = true;
      SetBool("isShooter", true);
      SetBool("RunOnfire", false);
      break;
    default:
      break;
  }
}

// --- decision step ---

void AICharacterControl::WanderStep() {
  // Checks in order: arrived, held at the kerb, held up on the way, and only then walks on. Each
  // early return leaves the later timers untouched unless it resets them itself.
  NavMeshAgent* agent = agent_.get();
  if (!agent) return;
  if (AgentArrived()) {
    MuckAbout();
    return;
  }
  if (WaitAtTheKerb(*agent)) {
    // Not for good: a walker kept at the kerb turns away like one held up on the way.
    Drive(Vec3::zero());
    // Waiting at the kerb has its own timer, so it must not also count as being held up.
    blockedFor_ = 0;
    kerbFor_ += kDecisionPeriod;
    if (kerbFor_ >= kKerbPatience) MuckAbout();
    return;
  }
  kerbFor_ = 0;
  // Held up on the way (a car's nose over the crossing, a knot of people): after a moment
  // go somewhere else, so nobody stands in front of a car for good.
  if (agent->velocity().magnitude() < kBlockedSpeed) {
    // The time adds up only over consecutive slow steps, as one step at normal pace sets it back
    // to zero.
    blockedFor_ += kDecisionPeriod;
    if (blockedFor_ >= kGiveUpAfter) {
      MuckAbout();
      return;
    }
  } else {
    blockedFor_ = 0;
  }
  // Half the wished velocity gives a walk rather than a run, since the motor takes length 1 as a
  // run.
  Drive(agent->desiredVelocity() * 0.5f);
}

// Turns towards the player with pitch included. The share per call is ten times the frame time: a
// 0.02 s frame closes 0.2 of the gap.
void AICharacterControl::FacePlayerFull() {
  Vec3 to = PlayerPosition() - transform().position();
  if (to.sqrMagnitude() < kFaceEpsilon * kFaceEpsilon) return;
  const Quat target = Quat::LookRotation(to);
  transform().setRotation(Lerp(transform().rotation(), target, Clamp01(Time::deltaTime() * 10)));
}

void AICharacterControl::FacePlayerLevel() {
  Vec3 to = PlayerPosition() - transform().position();
  if (to.sqrMagnitude() < kFaceEpsilon * kFaceEpsilon) return;
  Quat target = Quat::LookRotation(to);
  // Dropping x and z keeps only the turn about the vertical. A player level and to the right gives
  // y and w of about 0.707 and stays as it is; with a height difference the rest is shorter than
  // 1, hence the normalising below.
  target.x = 0;
  target.z = 0;
  // Straight above or below there is no turn about the vertical left to take.
  if (target.y * target.y + target.w * target.w < 1e-8f) return;
  // With the factor 100, a frame of 0.01 s or longer turns the person all the way at once.
  transform().setRotation(Lerp(transform().rotation(), target.normalized(), Clamp01(Time::deltaTime() * 100)));
}

void AICharacterControl::AimAndFire() {
  SetBool("isShooter", true);
  ShowWeapon(true);
  GlobalConstant::isEnemyFight = false;
  SetBool("StartFight", false);
  SetBool("weaponOn", true);
  Fire();
}

// Chooses fists or gun once the agent has arrived. A distance equal to fightrangeDistance still
// means fists. StartFight carries the choice on to fighting(), and so to ArmFists.
void AICharacterControl::CloseRangeCheck() {
  if (Distance(transform().position(), PlayerPosition()) <= fightrangeDistance) {
    GlobalConstant::isEnemyFight = true;
    SetBool("StartFight", true);
    ShowWeapon(false);
  } else {
    ShowWeapon(true);
    GlobalConstant::isEnemyFight = false;
    SetBool("StartFight", false);
    SetBool("weaponOn", true);
    Fire();
  }
}

void AICharacterControl::Chase() {
  ShowWeapon(false);
  SetBool("weaponOn", false);
  SetAgentSpeed(kPanicSpeed);
  // Arriving switches the motor off, and FixedUpdate skips a disabled motor, so without this the
  // person would not follow a player who walks away.
  if (ThirdPersonCharacter* m = motor_.get()) m->setEnabled(true);
  if (NavMeshAgent* agent = agent_.get()) Drive(agent->desiredVelocity() * 0.5f);
}

// Runs after the step's action, so the step that sees the game over still acts; the next one finds
// isAttack false and wanders.
void AICharacterControl::GameOverCheck() {
  if (!GlobalConstant::isGameOver) return;
  isAttack = false;
  SetBool("onGameOver", true);
}

// Three stages share isPlayerInRange: the first wakes the person once, the second pursues on every
// step, the third stands down at game over. A person woken by the first goes through the second in
// the same call, because the flag is already set.
void AICharacterControl::StaticStep(bool sound) {
  NavMeshAgent* agent = agent_.get();
  SoundManger* voice = sound ? soundManger.get() : nullptr;
  if (activeEnemy && !isPlayerInRange && !GlobalConstant::isGameOver && HasPlayer()) {
    isPlayerInRange = true;
    if (agent && !agent->enabled()) agent->setEnabled(true);
    SetAgentSpeed(kPanicSpeed);
    if (agent) {
      // The agent may have been off until now, so it is placed where the person stands before it
      // gets a destination.
      agent->Warp(transform().position());
      UseRoads(true);
      agent->setDestination(PlayerPosition());
    }
    FacePlayerLevel();
    AimAndFire();
    if (!AgentArrived() && AgentHasPath()) {
      if (voice) voice->HandsUpSoundStop();
      Chase();
    }
  }
  if (isPlayerInRange && HasPlayer()) {
    UseRoads(true);
    if (agent && agent->isActiveAndEnabled()) agent->setDestination(PlayerPosition());
    FacePlayerLevel();
    if (AgentArrived()) {
      if (voice) voice->HandsUpSoundPlay();
      if (ThirdPersonCharacter* m = motor_.get()) m->setEnabled(false);
      CloseRangeCheck();
    } else if (AgentHasPath()) {
      if (voice) voice->HandsUpSoundStop();
      Chase();
    }
  }
  if (isPlayerInRange && GlobalConstant::isGameOver) {
    if (AgentArrived())
      MuckAbout();
    else if (agent)
      Drive(agent->desiredVelocity() * 0.5f);
    SetBool("onGameOver", true);
    // Ends the pursuit. The waking stage asks for no game over, so it can't set the flag again
    // while that lasts.
    isPlayerInRange = false;
  }
}

// One decision: settle the kerb hold, handle death, act by kind, then set the fists. Death ends
// the step early and clears isActive, which stops the routine.
void AICharacterControl::DecisionStep() {
  // A hold at the kerb lasts while the walk goes on: anything else the person turns to
  // gets its speed back.
  if (!kerbWaitRenewed_) LeaveTheKerb();
  kerbWaitRenewed_ = false;
  if (dead_) {
    isActive = false;
    return;
  }
  // Health can also be lowered without a blow passing through OnTriggerEnter; such a death is
  // noticed here, at the next decision.
  if (status && status->hp <= 0) {
    Dead();
    isActive = false;
    return;
  }
  if (isAttack && !player) playerFind();
  PaceTheRig();
  NavMeshAgent* agent = agent_.get();
  auto headForPlayer = [&] {
    // The agent may use any area before it gets this destination, since the player may be standing
    // where walkers don't go.
    UseRoads(true);
    if (agent && agent->isActiveAndEnabled()) agent->setDestination(PlayerPosition());
  };
  // Engaged kinds go after the player only while there is one: one blown up with a car
  // leaves them holding where they are.
  const bool engaged = isAttack && HasPlayer();
  switch (charaterAction) {
    case CharacterAction::Fighter:
      if (isAttack) {
        if (!engaged) {
          // FixedUpdate repeats the stored move, so it has to be zeroed or the Fighter would keep
          // walking without a goal.
          Drive(Vec3::zero());
          // Leaves only the switch, so the fists are still updated below.
          break;
        }
        headForPlayer();
        FacePlayerFull();
        ThirdPersonCharacter* m = motor_.get();
        const bool there = AgentArrived();
        // The motor is off while the Fighter stands at the player and on again as soon as the
        // player moves out of reach.
        if (m) m->setEnabled(!there);
        SetBool("walkInAttack", !there);
        Drive(there || !agent ? Vec3::zero() : agent->desiredVelocity() * 0.5f);
      } else {
        WanderStep();
      }
      break;
    case CharacterAction::Runner:
      WanderStep();
      break;
    case CharacterAction::Shooter:
      if (engaged) {
        headForPlayer();
        FacePlayerFull();
        if (AgentArrived())
          CloseRangeCheck();
        else if (AgentHasPath())
          Chase();
      } else if (!isAttack) {
        WanderStep();
      } else {
        // Still hostile but with no player to be found: stand still, neither wandering nor
        // chasing.
        Drive(Vec3::zero());
      }
      GameOverCheck();
      break;
    case CharacterAction::PoliceMan:
      // As for the Shooter, but the officer turns only about the vertical, and the hands-up call
      // plays on arrival and stops in the chase.
      if (engaged) {
        headForPlayer();
        FacePlayerLevel();
        if (AgentArrived()) {
          if (SoundManger* s = soundManger.get()) s->HandsUpSoundPlay();
          if (ThirdPersonCharacter* m = motor_.get()) m->setEnabled(false);
          CloseRangeCheck();
        } else if (AgentHasPath()) {
          if (SoundManger* s = soundManger.get()) s->HandsUpSoundStop();
          Chase();
        }
      } else if (!isAttack) {
        WanderStep();
      } else {
        Drive(Vec3::zero());
      }
      GameOverCheck();
      break;
    case CharacterAction::PoliceManStatic:
      StaticStep(true);
      break;
    case CharacterAction::ShooterManStatic:
      StaticStep(false);
      break;
    case CharacterAction::HeliEnemy:
      // Has no movement of its own: each step turns it to the player and fires, for as long as
      // activeEnemy is set.
      if (activeEnemy && !GlobalConstant::isGameOver && HasPlayer()) {
        FacePlayerLevel();
        AimAndFire();
      }
      break;
    case CharacterAction::Gangster:
      break;
  }
  // Has to follow the switch, because fighting() reads the flags and the StartFight bool that the
  // switch may just have changed.
  ArmFists(fighting());
}

void AICharacterControl::ArmFists(bool armed) {
  // Off, they are no moving volumes for the physics to carry about with the arms' swing,
  // and a passer-by's swinging arm never counts as a blow in someone else's fight.
  for (const Ref<Collider>& fist : fists_)
    if (Collider* c = fist.get(); c && c->enabled() != armed) c->setEnabled(armed);
}

void AICharacterControl::PaceTheRig() {
  HumanoidRig* rig = rig_.get();
  if (!rig) return;
  const Camera* camera = Camera::main();
  // Without a main camera the distance counts as 0, which gives a pose every frame.
  const float d = camera ? Distance(camera->transform().position(), transform().position()) : 0;
  // Far people are posed less often: at 60 frames a second, every fourth frame makes 15 poses a
  // second.
  rig->poseEveryFrames = d > kQuarterRateRig ? 4 : d > kHalfRateRig ? 2 : 1;
}

// --- melee ---

void AICharacterControl::OnTriggerEnter(Collider& other) {
  // Only the player's striking limbs count, and only during an attack, so brushing against them
  // does no harm.
  if (dead_ || !other.gameObject().CompareTag("fightingOrgan") || !GlobalConstant::isAttack) return;
  StatusInGame* hp = status.get();
  if (!hp) return;
  // Comes before the switch, so kinds that don't react below still lose health. With 100 health
  // and blows of 40 it goes 60, 20, -20, and the third blow kills.
  hp->hp -= GlobalConstant::hitPower;
  if (hp->hp <= 0) {
    GlobalConstant::isEnemyFight = false;
    Dead();
    return;
  }
  NavMeshAgent* agent = agent_.get();
  switch (charaterAction) {
    case CharacterAction::Fighter:
      ShowWeapon(true);
      isAttack = true;
      AttackAnimControl(true);
      GlobalConstant::isEnemyFight = true;
      // The brawl is timed: after this delay the Fighter lets go and walks off, whether or not
      // more blows landed.
      Invoke("MoveControlAfterAttack", kFightSeconds);
      break;
    case CharacterAction::Runner:
      isAttack = true;
      SetBool("isRun", true);
      SetBool("isAttack", true);
      SetBool("RunOnfire", false);
      SetAgentSpeed(kFleeHitSpeed);
      break;
    case CharacterAction::Shooter:
    case CharacterAction::PoliceMan:
      // Drops the walk's goal; the next decision heads for the player instead.
      if (agent) agent->ResetPath();
      isAttack = true;
      SetBool("isShooter", true);
      SetBool("RunOnfire", false);
      GlobalConstant::isEnemyFight = true;
      break;
    default:
      break;
  }
}

// --- what the report reads ---

bool AICharacterControl::fleeing() const {
  if (dead_ || !animator_) return false;
  const bool runner = charaterAction == CharacterAction::Runner || charaterAction == CharacterAction::Fighter;
  // A Runner that was hit has RunOnfire cleared, so isAttack has to stand in for it; for a Fighter
  // the same flag means fighting back.
  return runner && (animator_->GetBool("RunOnfire") || (charaterAction == CharacterAction::Runner && isAttack));
}

bool AICharacterControl::fighting() const {
  if (dead_) return false;
  if (charaterAction == CharacterAction::Fighter) return isAttack;
  // The other kinds count as fighting only once CloseRangeCheck has chosen fists; being hostile is
  // not enough.
  return (isAttack || isPlayerInRange) && animator_ && animator_->GetBool("StartFight");
}

bool AICharacterControl::pursuing() const {
  if (dead_) return false;
  switch (charaterAction) {
    case CharacterAction::Shooter:
    case CharacterAction::PoliceMan:
      return isAttack;
    case CharacterAction::PoliceManStatic:
    case CharacterAction::ShooterManStatic:
      return isPlayerInRange;
    default:
      return false;
  }
}

bool AICharacterControl::shooting() const {
  if (dead_ || !animator_) return false;
  const bool engaged = isAttack || isPlayerInRange || (charaterAction == CharacterAction::HeliEnemy && activeEnemy);
  // CloseRangeCheck leaves weaponOn set when it changes to fists, so StartFight must be ruled out
  // as well.
  return engaged && animator_->GetBool("weaponOn") && !animator_->GetBool("StartFight");
}

}  // namespace sky::game
