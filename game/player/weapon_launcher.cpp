/*
 * Turns a shot attempt into projectiles, effects and spent ammunition, and between shots runs the
 * barrel spin, the seeker's lock and the reload. Shoot first goes through its refusals, then
 * spends the round, picks an outlet, and for each projectile gets a direction and spawns it with
 * owner, tags and locked target handed over. Update works only for the active gun and once a
 * camera is known; refilling an empty clip is left to it, so Shoot just refuses. OnGUI draws the
 * target Update has locked and the ones it could lock.
 */
#include "game/player/weapon_launcher.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/gui.h"
#include "game/base/global_constant.h"
#include "game/base/weapon_system.h"
#include "game/player/camera_effects.h"
#include "game/player/damage.h"
#include "game/player/effect_spawn.h"
#include "game/player/enemy_finder.h"

namespace sky::game {

namespace {

constexpr float kMinAimDistance = 0.00001f;  // metres: a target this close has no direction
constexpr float kPlayerBloodSeconds = 1;
constexpr float kCrosshairFollow = 5;         // the crosshair closes 1/5 of its gap per pass
constexpr float kMarkerInFront = 0.5f;        // cosine to the camera's forward a marker needs
const Rect kLabelSize{0, 0, 200, 30};
constexpr float kLabelGap = 40;               // pixels right of the marker

// The middle of a picked target's solid shapes: a car's origin is on the street under it,
// where shots aimed at it would strike the road. A target without one: its origin.
Vec3 BodyCentre(const GameObject& target) {
  Bounds all;
  for (const Collider* c : target.GetComponentsInChildren<Collider>())
    if (c->enabled() && !c->isTrigger()) all.Encapsulate(c->bounds());
  return all.empty() ? target.transform().position() : all.center();
}

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

// 1 is straight ahead, 0 to the side, negative behind; the default AimDirection of 0.8 makes a
// cone of about 37 degrees around forward.
float CosineTo(const Transform& from, Vec3 point) {
  const Vec3 d = (point - from.position()).normalized();
  return Dot(from.forward(), d);
}

}  // namespace

void WeaponLauncher::Start() {
  GlobalConstant::isReloadingTime = false;
  if (isAIWeapon) EnemyTarget();
  if (!Owner) Owner = &transform().root().gameObject();
  audioSource = GetComponent<AudioSource>();
  if (!audioSource) audioSource = &gameObject().AddComponent<AudioSource>();
  // Play goes on without it: projectiles are spawned straight into the scene when there is no
  // pool, and a seeker without a finder gets no lock.
  if (!WeaponSystem::Finder)
    log::Warning("WeaponLauncher " + gameObject().name() + ": the scene has no WeaponSystem object (pool and finder)");
}

GameObject* WeaponLauncher::EnemyTarget() {
  // Looked for again whenever it is gone: the player may spawn after the enemy, or ride
  // off in a vehicle that is then destroyed.
  if (!AITargetFinder && !TargetTag.empty()) AITargetFinder = scene().FindWithTag(TargetTag.front());
  return AITargetFinder.get();
}

void WeaponLauncher::Shoot() {
  // Each attempt takes a frame's time off the shared countdown, even one refused below. A player
  // gun waits until it is below zero: with 0.05 s left and frames of 0.02 s, the third attempt
  // passes.
  GlobalConstant::firtFireTime -= Time::deltaTime();
  if (InfinityAmmo) Ammo = 1;
  if (Ammo < 1) return;  // the per-frame routine reloads
  if (IsPlayerGun()) {
    if (!isLuncher && GlobalConstant::ammoCount < 1) {
      log::Info("isnotLuncher");
      GlobalConstant::isAmmoOut = true;
      return;
    }
    if (isLuncher && GlobalConstant::luncerAmo < 1) {
      GlobalConstant::isAmmoOut = true;
      return;
    }
    if (GlobalConstant::firtFireTime >= 0) return;
    // Set before the fire-rate gate, so attempts between two shots raise it too.
    GlobalConstant::runOnFire = true;
  }
  const double now = Time::time();
  // nextFireTime is set to the shot's time and raised by FireRate at the shot's end. With FireRate
  // 0.1, a shot at 10.0 leaves it at 10.1, so the next must come after 10.2.
  if (!(now > nextFireTime + FireRate)) return;
  GameObject* enemyTarget = isAIWeapon ? EnemyTarget() : nullptr;
  if (isAIWeapon && !enemyTarget) return;  // nothing to shoot at

  // All refusals lie above: an attempt turned down has cost no round and has not moved the gate.
  CameraEffects::Shake(ShakeForce, transform().position());
  torqueTemp = TorqueSpeedAxis;
  nextFireTime = now;
  Ammo -= 1;
  ++shots_;
  if (IsPlayerGun()) {
    if (isLuncher) {
      GlobalConstant::luncerAmo -= 1;
    } else {
      // Only a gun in the player's hands is settled by the camera's aim test; a helicopter
      // gun's shot would wait there for the next person under the crosshair.
      if (!isPlayerHeli && !GlobalConstant::IsPlayerInHeli && !GlobalConstant::isOnVehicle) GlobalConstant::isFireing = true;
      GlobalConstant::ammoCount -= 1;
    }
  }

  Vec3 spawnAt = transform().position();
  if (!MissileOuter.empty()) {
    // Wrapped before use, so an index beyond a shortened list still lands inside it; three outlets
    // go 0, 1, 2, 0. An empty entry fires from the launcher's own position and still uses up its
    // turn.
    currentOuter %= static_cast<int>(MissileOuter.size());
    if (GameObject* outlet = MissileOuter[currentOuter].get()) spawnAt = outlet->transform().position();
    currentOuter = (currentOuter + 1) % static_cast<int>(MissileOuter.size());
  }

  if (Muzzle) {
    if (now > nextMuzzleTime + FireRate) {
      nextMuzzleTime = now;
      Show(Muzzle, true);
    } else {
      Show(Muzzle, false);
    }
  }

  std::vector<GameObject*> fired;
  for (int i = 0; i < NumBullet; ++i) {
    const Vec3 direction = ShotDirection(enemyTarget, spawnAt);
    if (Missile)
      if (GameObject* projectile = SpawnProjectile(spawnAt, direction)) fired.push_back(projectile);
    // Counted per projectile of the shot, whether or not one was spawned or hits: with NumBullet
    // 3, HpDecRatioPlayer is taken up to three times.
    if (isAIWeapon && !isAIheliWeapon && enemyTarget && enemyTarget->CompareTag("Player")) HurtPlayer(*enemyTarget);
  }
  EjectShell(fired);
  if (!SoundGun.empty()) PlaySound(SoundGun[static_cast<size_t>(Random::Range(0, static_cast<int>(SoundGun.size())))]);
  nextFireTime += FireRate;
}

Vec3 WeaponLauncher::ShotDirection(GameObject* enemyTarget, Vec3 from) const {
  // Three draws every projectile, aimed or not, so the random sequence does not depend
  // on who is aimed at.
  const Vec3 jitter{Random::Range(-Spread, Spread), Random::Range(-Spread, Spread), Random::Range(-Spread, Spread)};
  if (enemyTarget) {
    // Enemy guns ignore the spread. A target on top of the outlet gives zero, which
    // SpawnProjectile takes as no direction.
    const Vec3 to = enemyTarget->transform().position() - from;
    return to.magnitude() < kMinAimDistance ? Vec3::zero() : to / to.magnitude();
  }
  const EnemyFinder* finder = isPlayerHeli ? enemyFinder.get() : nullptr;
  if (const GameObject* picked = finder ? finder->SelectedTarget.get() : nullptr) {
    const Vec3 to = BodyCentre(*picked) - from;
    return to.magnitude() < kMinAimDistance ? Vec3::zero() : to / to.magnitude();
  }
  // Spread 1 shifts each axis by up to 0.01, about half a degree sideways. The result is not
  // normalised, so its length is only close to 1.
  return transform().forward() + jitter / 100.0f;
}

GameObject* WeaponLauncher::SpawnProjectile(Vec3 at, Vec3 direction) {
  // A zero direction has no look rotation: the projectile leaves along the gun.
  const Quat rotation = direction.magnitude() > kMinAimDistance ? Quat::LookRotation(direction) : transform().rotation();
  GameObject* projectile = WeaponSystem::Pool ? WeaponSystem::Pool->Spawn(Missile, at, rotation)
                                              : &scene().Spawn(*Missile, at, rotation);
  if (!projectile) return nullptr;
  if (auto* damage = projectile->GetComponent<DamageBase>()) {
    damage->Owner = Owner;
    damage->TargetTag = TargetTag;
    damage->IgnoreTag = IgnoreTag;
    damage->IgnoreSelf(gameObject());
  }
  if (auto* mover = projectile->GetComponent<WeaponBase>()) {
    mover->Owner = Owner;
    mover->Target = target;
    mover->TargetTag = TargetTag;
    mover->IgnoreTag = IgnoreTag;
  }
  if (RigidbodyProjectile) {
    if (auto* body = projectile->GetComponent<Rigidbody>()) {
      // Starting with the shooter's velocity keeps a shot from a moving vehicle from lagging
      // behind it.
      if (GameObject* owner = Owner.get())
        if (auto* ownerBody = owner->GetComponent<Rigidbody>()) body->setVelocity(ownerBody->velocity());
      body->AddForce(direction * ForceShoot);
    }
  }
  return projectile;
}

void WeaponLauncher::HurtPlayer(GameObject& player) {
  if (GlobalConstant::playerHealth <= 0) return;
  Transform* anchor = player.transform().GetChild(0);
  // A bike rider can be hurt even while isOnVehicle is set or the first child is absent; otherwise
  // the player needs that child and must be off vehicles. The child also places the blood.
  if (!((anchor && !GlobalConstant::isOnVehicle) || GlobalConstant::isOnBike)) return;
  GlobalConstant::playerHealth -= GlobalConstant::HpDecRatioPlayer;
  if (WeaponSystem::Pool && anchor && boolParticle) {
    GameObject* blood = WeaponSystem::Pool->Spawn(boolParticle, anchor->position(), anchor->rotation(), kPlayerBloodSeconds);
    if (blood) blood->transform().SetParent(&player.transform());
  }
}

void WeaponLauncher::EjectShell(const std::vector<GameObject*>& fired) {
  if (!Shell) return;
  Transform* outlet = &transform();
  if (!ShellOuter.empty()) {
    // The shell outlets go round on their own count: a gun may have fewer of them than
    // projectile outlets.
    const int index = currentOuter % static_cast<int>(ShellOuter.size());
    // Shoot has already moved currentOuter on: with four projectile outlets and two shell outlets,
    // a shot from outlet 1 leaves 2 here, and the shell takes outlet 0.
    if (GameObject* o = ShellOuter[index].get()) outlet = &o->transform();
  }
  GameObject* shell = SpawnEffect(scene(), Shell, outlet->position(), Random::Rotation(), ShellLifeTime);
  if (!shell) return;
  // The shell leaves beside the barrel: the shot's own projectiles fly through it.
  for (Collider* a : shell->GetComponentsInChildren<Collider>(true))
    for (GameObject* projectile : fired)
      for (Collider* b : projectile->GetComponentsInChildren<Collider>(true)) Physics::IgnoreCollision(*a, *b);
  if (auto* body = shell->GetComponent<Rigidbody>()) body->AddForce(outlet->forward() * static_cast<float>(ShellOutForce));
}

void WeaponLauncher::PlaySound(const AudioClipPtr& clip) {
  if (AudioSource* source = audioSource.get(); source && clip) source->PlayOneShot(clip);
}

void WeaponLauncher::Unlock() {
  // Starts the wait as well as dropping the target: with TimeToLock 2, an unlock at 10.0 s holds
  // off the next search until after 12.0 s.
  timetolockcount = Time::time();
  target = nullptr;
}

void WeaponLauncher::Update() {
  if (GlobalConstant::isPause || GlobalConstant::isguide || GlobalConstant::isGameOver) return;
  // The frame that finds the camera does nothing else, and while there is none the gun neither
  // spins, locks nor reloads.
  if (!CurrentCamera) {
    CurrentCamera = Camera::main();
    return;
  }
  if (!OnActive) return;
  const float dt = Time::deltaTime();
  if (GameObject* spinner = TorqueObject.get()) {
    spinner->transform().Rotate(torqueTemp * dt);
    // Takes a share dt off the spin per frame: 360 degrees per second falls to 352.8 after 0.02 s.
    // The clamp keeps a frame longer than a second from turning the spin backwards.
    torqueTemp = Lerp(torqueTemp, Vec3::zero(), Clamp(dt, 0.0f, 1.0f));
  }
  if (Seeker) KeepLock();
  Reload();
}

void WeaponLauncher::KeepLock() {
  const double now = Time::time();
  FinderPool* finder = WeaponSystem::Finder.get();
  // Searching goes on while a lock is held, so a nearer target can take it over.
  if (finder && now > timetolockcount + TimeToLock) {
    for (const std::string& tag : TargetTag) {
      TargetCollector* found = finder->FindTargetTag(tag);
      if (!found) continue;
      GameObject* nearest = nullptr;
      // Reset for each tag: the nearest is sought within one tag, and a later tag with a match
      // replaces an earlier tag's pick.
      float best = std::numeric_limits<float>::infinity();
      for (GameObject* candidate : found->liveTargets()) {
        const float d = Distance(candidate->transform().position(), transform().position());
        if (d < DistanceLock && CosineTo(transform(), candidate->transform().position()) >= AimDirection && d < best) {
          best = d;
          nearest = candidate;
        }
      }
      if (nearest) target = nearest;
    }
  }
  if (GameObject* locked = target.get()) {
    const Vec3 p = locked->transform().position();
    // Checked whenever the routine runs: a target leaving the range or the cone is dropped, and
    // the wait for a new lock begins.
    if (Distance(p, transform().position()) > DistanceLock || CosineTo(transform(), p) <= AimDirection) Unlock();
  }
}

void WeaponLauncher::Reload() {
  const double now = Time::time();
  if (Reloading) {
    // Begun at 10.0 with ReloadTime 2, this reads (12 - 10.5) / 2 = 0.75 at 10.5. The test keeps a
    // ReloadTime of 0 from being divided by.
    ReloadingProcess = ReloadTime > 0 ? static_cast<float>((reloadTimeTemp + ReloadTime - now) / ReloadTime) : 0.0f;
    // Measured in game time, not in active frames: a gun put away during its reload finishes on
    // its first active frame afterwards if the time is up.
    if (now >= reloadTimeTemp + ReloadTime) {
      Reloading = false;
      ReloadingProcess = 0;
      if (IsPlayerGun()) GlobalConstant::isReloadingTime = false;
      PlaySound(SoundReloaded);
      Ammo = AmmoMax;
    }
  } else if (Ammo <= 0) {
    Unlock();
    Reloading = true;
    ReloadingProcess = 1;
    if (IsPlayerGun()) GlobalConstant::isReloadingTime = true;
    reloadTimeTemp = now;
    PlaySound(SoundReloading);
  }
}

void WeaponLauncher::OnGUI() {
  if (GlobalConstant::isPause || GlobalConstant::isGameOver || GlobalConstant::isguide || GlobalConstant::isGunStor ||
      !OnActive)
    return;
  const Camera* camera = CurrentCamera.get();
  if (!camera) return;
  auto marker = [&](GameObject& object, const TexturePtr& texture, bool label) {
    if (!ShowHUD || !texture) return;
    const Vec3 p = object.transform().position();
    // A point behind the camera could still project onto the screen, so it is left out first.
    if (CosineTo(camera->transform(), p) <= kMarkerInFront) return;
    const Vec3 screen = camera->WorldToScreenPoint(p);
    const float y = static_cast<float>(gui::screenHeight()) - screen.y;  // overlay rectangles run y-down
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    gui::DrawTexture(Rect(screen.x - w / 2, y - h / 2, w, h), texture);
    if (label) {
      const int metres = static_cast<int>(Distance(p, transform().position()));
      gui::Label(Rect(screen.x + kLabelGap, y, kLabelSize.width, kLabelSize.height),
                 object.name() + " " + std::to_string(metres) + "m.");
    }
  };
  if (Seeker) {
    if (GameObject* locked = target.get()) marker(*locked, TargetLockedTexture, true);
    if (FinderPool* finder = WeaponSystem::Finder.get())
      for (const std::string& tag : TargetTag)
        if (TargetCollector* found = finder->FindTargetTag(tag))
          for (GameObject* candidate : found->liveTargets()) {
            const Vec3 p = candidate->transform().position();
            // The same test as in KeepLock, so the markers show what the search could take.
            if (CosineTo(transform(), p) >= AimDirection && Distance(p, transform().position()) < DistanceLock)
              marker(*candidate, TargetLockOnTexture, false);
          }
  }
  if (ShowCrosshair && CrosshairTexture) {
    // Nothing moves the aim point from the world origin; the scenes give player guns no
    // crosshair texture (the orbit camera draws the crosshair).
    const Vec3 aim = camera->WorldToScreenPoint(Vec3::zero());
    // Each pass keeps 4/5 of the gap: 100 pixels become 80, then 64.
    crosshairPos += (aim - crosshairPos) / kCrosshairFollow;
    const float w = static_cast<float>(CrosshairTexture->width()), h = static_cast<float>(CrosshairTexture->height());
    gui::DrawTexture(Rect(crosshairPos.x - w / 2, static_cast<float>(gui::screenHeight()) - crosshairPos.y - h / 2, w, h),
                     CrosshairTexture);
  }
}

}  // namespace sky::game
