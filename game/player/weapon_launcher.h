// One gun of a weapon controller: the player's pistols, rifles and rocket launcher, the
// player helicopter's guns and every enemy's gun. Shoot() is one shot attempt (the
// controller calls it every frame a fire input is held); it decides whether a shot may
// leave (the clip, the shared ammunition, the shared first-shot countdown, the fire-rate
// gate) and, when one does, spawns the projectiles (count, spread, outlets in turn, launch
// force, owner and target handed over), shows the muzzle flash, ejects a shell, plays a gun
// sound and shakes the camera. An enemy gun also hurts a player on foot (or on a bike) at
// the moment it fires, by GlobalConstant::HpDecRatioPlayer per projectile.
//
// Its per-frame routine spins a barrel cluster, keeps a seeker's lock and reloads an empty
// clip in ReloadTime seconds. Rules of the gate: a shot leaves only when now > the last
// shot + 2 x FireRate (the gate adds FireRate on top of the time of the last shot).
// Player guns spend GlobalConstant::ammoCount, the rocket launcher luncerAmo; with none
// left the attempt raises isAmmoOut. Only an on-foot player gun asks the camera's aim test
// to settle the shot (GlobalConstant::isFireing). Main thread only.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"
#include "engine/ui/texture.h"
#include "game/player/weapon_base.h"

namespace sky {
class AudioSource;
class Camera;
}  // namespace sky

namespace sky::game {

class EnemyFinder;

class WeaponLauncher : public WeaponBase {
 public:
  bool OnActive = false;                    // the controller's current gun; only then the routines run
  bool Seeker = false;                      // locks onto targets
  float AimDirection = 0.8f;                // lowest cosine (forward, direction to a target) counted as in front
  std::vector<Ref<GameObject>> MissileOuter;  // projectile outlets, used in turn
  const Template* Missile = nullptr;        // the projectile
  float FireRate = 0.1f;                    // seconds, see the gate above
  float Spread = 1;                         // each axis of the direction gets up to +-Spread/100
  float ForceShoot = 8000;                  // newtons along the shot for physics-launched projectiles
  int NumBullet = 1;                        // projectiles per shot
  int Ammo = 10;                            // rounds left in the clip
  int AmmoMax = 10;                         // clip size
  bool InfinityAmmo = false;                // the clip never empties
  float ReloadTime = 1;                     // seconds; 0 reloads at once
  bool ShowHUD = true;                      // draw lock-on markers
  bool ShowCrosshair = true;                // draw the crosshair texture at the aim point
  TexturePtr CrosshairTexture, TargetLockOnTexture, TargetLockedTexture;
  float DistanceLock = 200;                 // metres a seeker locks within
  float TimeToLock = 2;                     // seconds after losing a lock before the next
  const Template* Shell = nullptr;          // ejected cartridge case
  float ShellLifeTime = 4;                  // seconds
  std::vector<Ref<GameObject>> ShellOuter;  // shell outlets
  int ShellOutForce = 300;                  // newtons of ejection
  Ref<GameObject> Muzzle;                   // muzzle flash object
  Vec3 ShakeForce{0, 1, 0};                 // camera shake per shot
  std::vector<AudioClipPtr> SoundGun;       // one picked at random per shot
  AudioClipPtr SoundReloading, SoundReloaded;
  bool isAIWeapon = false;                  // an enemy's gun
  bool ispistol = false;                    // a pistol (the pistol firing animation)
  bool isLuncher = false;                   // the rocket launcher: spends luncerAmo
  bool isAIheliWeapon = false;              // an enemy helicopter's gun (no hurt at firing)
  bool isPlayerHeli = false;                // the player helicopter's gun
  const Template* boolParticle = nullptr;   // blood on the player when an enemy shot hurts
  Ref<GameObject> AITargetFinder;           // what an enemy gun shoots at (first bearer of TargetTag[0])
  Ref<EnemyFinder> enemyFinder;             // a player helicopter gun's target picker (shots go at the middle of its pick's shapes)

  // Run-time state.
  double nextFireTime = 0;       // game seconds: the gate's reference
  double nextMuzzleTime = 0;     // game seconds of the last flash shown
  double timetolockcount = 0;    // game seconds of the last unlock
  double reloadTimeTemp = 0;     // game seconds the reload began
  Ref<GameObject> target;        // the seeker's locked target
  Vec3 torqueTemp;               // current spin of TorqueObject, degrees per second
  bool Reloading = false;
  float ReloadingProcess = 0;    // remaining share of the reload: 1 at its start, 0 at its end
  int currentOuter = 0;          // next outlet

  void Start() override;
  void Update() override;
  void OnGUI() override;

  void Shoot();
  void Unlock();

  int shotsFired() const { return shots_; }  // shots that left since start

 private:
  bool IsPlayerGun() const { return !isAIWeapon; }
  GameObject* EnemyTarget();
  Vec3 ShotDirection(GameObject* enemyTarget, Vec3 from) const;
  void HurtPlayer(GameObject& player);
  GameObject* SpawnProjectile(Vec3 at, Vec3 direction);
  void EjectShell(const std::vector<GameObject*>& fired);
  void PlaySound(const AudioClipPtr& clip);
  void KeepLock();
  void Reload();

  Ref<AudioSource> audioSource;
  Ref<Camera> CurrentCamera;
  Vec3 crosshairPos;  // smoothed screen position of the aim point
  int shots_ = 0;
};

}  // namespace sky::game
