#include "content/scenes/weapon_templates.h"

#include <algorithm>
#include <string>

#include "content/models/models.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/trail_component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/base/object_pool.h"
#include "game/player/damage.h"
#include "game/player/mover_bullet.h"
#include "game/player/mover_missile.h"

namespace sky::content {

namespace {

constexpr float kBulletRadius = 0.05f;     // metres: the tracer's touching sphere
constexpr float kRocketRadius = 0.12f;
constexpr float kShellSeconds = 4;
constexpr float kEffectSeconds = 1.5f;
constexpr float kRocketLife = 5;           // seconds before an unexploded rocket vanishes
constexpr float kRocketNoise = 1.5f;       // m/s of jitter per axis, well below its speed
constexpr float kBlastPush = 1500;         // newtons at the centre of a blast
constexpr float kBlastSeconds = 2.2f;      // the smoke outlives the fireball

void AddBox(GameObject& object, Vec3 size, Colour colour, Vec3 offset = {}) {
  GameObject& shape = object.scene().CreateObject("Shape", &object.transform());
  shape.transform().setLocalPosition(offset);
  shape.transform().setLocalScale(size);
  Model box = GetModel("box");
  shape.AddComponent<MeshRenderer>(box.mesh, box.material, colour);
}

// A piece that shines by itself: unlit, so it reads at full colour against sky and street.
void AddGlowBox(GameObject& object, Vec3 size, Colour colour, Vec3 offset = {}) {
  GameObject& shape = object.scene().CreateObject("Glow", &object.transform());
  shape.transform().setLocalPosition(offset);
  shape.transform().setLocalScale(size);
  shape.AddComponent<MeshRenderer>(GetModel("box").mesh, GlowMaterial(), colour);
}

// A streak left behind a flying object, thinning and fading towards its old end.
void AddTrail(GameObject& object, float seconds, float headWidth, float tailWidth, Colour head, Colour tail,
              Vec3 offset = {}) {
  GameObject& holder = object.scene().CreateObject("Trail", &object.transform());
  holder.transform().setLocalPosition(offset);
  auto& trail = holder.AddComponent<TrailRendererComponent>();
  trail.setTime(seconds);
  trail.trail.startWidth = headWidth;
  trail.trail.endWidth = tailWidth;
  trail.trail.startColour = head;
  trail.trail.endColour = tail;
  trail.trail.minVertexDistance = 0.25f;
}

// A flying body that touches things but ignores gravity.
Rigidbody& FlyingBody(GameObject& root, float radius) {
  auto& body = root.AddComponent<Rigidbody>();
  body.setMass(0.05f);
  body.setUseGravity(false);
  body.setFreezeRotation(true);
  root.AddComponent<SphereCollider>().setRadius(radius);
  return body;
}

// A burst of particles that plays once each time it is shown.
void Burst(GameObject& root, Colour colour, float speed, float size, int count, bool additive, Vec3 gravity) {
  ParticleSettings s;
  s.looping = false;
  s.duration = 0.1f;
  s.emissionRate = static_cast<float>(count) / s.duration;
  s.lifetime = 0.6f;
  s.startColour = colour;
  s.startSize = size;
  s.endSize = size * 2.5f;
  s.velocity = {0, speed * 0.5f, 0};
  s.velocityRandomness = speed;
  s.gravity = gravity;
  s.drag = 1.5f;
  s.maxParticles = count * 2;
  s.blend = additive ? BlendMode::Additive : BlendMode::AlphaBlend;
  root.AddComponent<ParticleEmitter>(s);
}

const Template* Effect(const std::string& name, Colour colour, float speed, float size, int count, bool additive,
                       Vec3 gravity, float life) {
  return templates::Register(name, [=](GameObject& root) {
    Burst(root, colour, speed, size, count, additive, gravity);
    root.AddComponent<game::ObjectPool>().LifeTime = life;
  });
}

// A rocket's (or a shooting target's) explosion, readable against a bright sky: a white-hot
// flash, an opaque orange fireball that darkens as it swells, and dark smoke that rises
// and lingers after it.
void BuildBlast(GameObject& root) {
  auto layer = [&root](const char* name, const ParticleSettings& s) {
    GameObject& part = root.scene().CreateObject(name, &root.transform());
    part.AddComponent<ParticleEmitter>(s);
  };
  ParticleSettings flash;
  flash.looping = false;
  flash.duration = 0.05f;
  flash.emissionRate = 16 / flash.duration;
  flash.maxParticles = 24;
  flash.lifetime = 0.25f;
  flash.startColour = {1.0f, 0.92f, 0.6f, 1};
  flash.startSize = 2.6f;
  flash.endSize = 4.5f;
  flash.velocity = {};
  flash.velocityRandomness = 2;
  flash.blend = BlendMode::Additive;
  layer("BlastFlash", flash);

  ParticleSettings fire;
  fire.looping = false;
  fire.duration = 0.1f;
  fire.emissionRate = 45 / fire.duration;
  fire.maxParticles = 60;
  fire.lifetime = 0.8f;
  fire.startColour = {1.0f, 0.5f, 0.08f, 1};
  fire.colourOverLifeEnd = {0.35f, 0.1f, 0.05f, 0};
  fire.startSize = 1.2f;
  fire.endSize = 3.2f;
  fire.velocity = {0, 1.5f, 0};
  fire.velocityRandomness = 7;
  fire.drag = 3.5f;
  fire.shapeRadius = 0.6f;
  fire.blend = BlendMode::AlphaBlend;
  layer("BlastFire", fire);

  ParticleSettings smoke;
  smoke.looping = false;
  smoke.duration = 0.3f;
  smoke.emissionRate = 24 / smoke.duration;
  smoke.maxParticles = 32;
  smoke.lifetime = 1.9f;
  smoke.startColour = {0.2f, 0.19f, 0.18f, 0.7f};
  smoke.startSize = 1.4f;
  smoke.endSize = 5;
  smoke.velocity = {0, 2.2f, 0};
  smoke.velocityRandomness = 2.5f;
  smoke.drag = 1;
  smoke.gravity = {0, 0.6f, 0};
  smoke.shapeRadius = 0.8f;
  smoke.blend = BlendMode::AlphaBlend;
  layer("BlastSmoke", smoke);
  root.AddComponent<game::ObjectPool>().LifeTime = kBlastSeconds;
}

}  // namespace

void DressMuzzleFlash(GameObject& flash, float size) {
  // A star of hot blades round a white core, the long spike thrown out along the barrel
  // (the flash's -y), unlit so it shows in full sun.
  const Colour core{1.0f, 0.97f, 0.75f}, blade{1.0f, 0.68f, 0.18f};
  AddGlowBox(flash, Vec3{0.11f, 0.11f, 0.11f} * size, core);
  AddGlowBox(flash, Vec3{0.07f, 0.38f, 0.07f} * size, blade, Vec3{0, -0.16f, 0} * size);
  AddGlowBox(flash, Vec3{0.3f, 0.05f, 0.05f} * size, blade, Vec3{0, -0.04f, 0} * size);
  AddGlowBox(flash, Vec3{0.05f, 0.05f, 0.3f} * size, blade, Vec3{0, -0.04f, 0} * size);
}

WeaponTemplates RegisterWeaponTemplates(const game::GunTable& guns) {
  WeaponTemplates out;
  const Vec3 fall{0, -9.81f, 0};
  out.blood = Effect("BloodHit", {0.65f, 0.02f, 0.02f, 1}, 1.5f, 0.08f, 14, false, fall, kEffectSeconds);
  out.sparks = Effect("SparksHit", {1.0f, 0.8f, 0.35f, 1}, 4, 0.04f, 18, true, fall, kEffectSeconds);
  out.smoke = Effect("SmokeHit", {0.25f, 0.25f, 0.27f, 0.8f}, 1, 0.3f, 10, false, {0, 0.8f, 0}, kEffectSeconds);
  out.blast = templates::Register("RocketBlast", [](GameObject& root) { BuildBlast(root); });
  out.shell = templates::Register("Shell", [](GameObject& root) {
    AddBox(root, {0.012f, 0.012f, 0.03f}, {0.8f, 0.62f, 0.2f});
    auto& body = root.AddComponent<Rigidbody>();
    body.setMass(0.01f);
    root.AddComponent<BoxCollider>().setSize({0.012f, 0.012f, 0.03f});
    root.AddComponent<game::ObjectPool>().LifeTime = kShellSeconds;
  });
  const std::vector<const Template*> hits{out.sparks, out.smoke};
  for (const game::GunSpec& gun : guns) {
    const WeaponTemplates effects = out;
    out.projectile.push_back(templates::Register(gun.name + "Projectile", [gun, effects](GameObject& root) {
      const float range = std::max(gun.range, 1.0f);
      if (gun.isLauncher()) {
        // A dark body with a glowing tail and the smoke it leaves.
        AddBox(root, {0.12f, 0.12f, 0.5f}, {0.35f, 0.4f, 0.3f});
        AddGlowBox(root, {0.16f, 0.16f, 0.22f}, {1.0f, 0.75f, 0.3f}, {0, 0, -0.32f});
        AddTrail(root, 0.8f, 0.16f, 0.6f, {0.45f, 0.44f, 0.42f, 0.9f}, {0.7f, 0.7f, 0.68f, 0}, {0, 0, -0.35f});
        FlyingBody(root, kRocketRadius);
        auto& mover = root.AddComponent<game::MoverMissile>();
        mover.Speed = mover.SpeedMax = gun.projectileSpeed;
        mover.Noise = {kRocketNoise, kRocketNoise, kRocketNoise};
        mover.LifeTime = kRocketLife;
        mover.Seeker = true;
        mover.DistanceLock = static_cast<int>(range);
        auto& damage = root.AddComponent<game::Damage>();
        damage.isLuncher = true;
        damage.Explosive = gun.blastRadius > 0;
        damage.DamageRadius = damage.ExplosionRadius = gun.blastRadius;
        damage.ExplosionForce = kBlastPush;
        damage.DamageBase::Damage = static_cast<int>(gun.damage);  // the class name hides the field
        damage.Effect = {effects.blast};
      } else {
        // A tracer: a glowing dart with a streak behind it, so a shot can be followed from
        // behind the shooter all the way to where it lands.
        AddGlowBox(root, {0.045f, 0.045f, 1.2f}, {1.0f, 0.9f, 0.5f});
        AddTrail(root, 0.08f, 0.07f, 0.015f, {1.0f, 0.85f, 0.35f, 1}, {1.0f, 0.55f, 0.15f, 0});
        FlyingBody(root, kBulletRadius);
        auto& mover = root.AddComponent<game::MoverBullet>();
        mover.Speed = mover.SpeedMax = gun.projectileSpeed;
        mover.Lifetime = range / gun.projectileSpeed;
        auto& damage = root.AddComponent<game::Damage>();
        damage.DamageBase::Damage = static_cast<int>(gun.damage);  // the class name hides the field
        damage.Effect = {effects.sparks, effects.smoke};
      }
      root.AddComponent<game::ObjectPool>();
    }));
  }
  return out;
}

}  // namespace sky::content
