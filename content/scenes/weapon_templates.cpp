#include "content/scenes/weapon_templates.h"

#include <algorithm>
#include <string>

#include "content/models/models.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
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

void AddBox(GameObject& object, Vec3 size, Colour colour) {
  GameObject& shape = object.scene().CreateObject("Shape", &object.transform());
  shape.transform().setLocalScale(size);
  Model box = GetModel("box");
  shape.AddComponent<MeshRenderer>(box.mesh, box.material, colour);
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

}  // namespace

WeaponTemplates RegisterWeaponTemplates(const game::GunTable& guns) {
  WeaponTemplates out;
  const Vec3 fall{0, -9.81f, 0};
  out.blood = Effect("BloodHit", {0.65f, 0.02f, 0.02f, 1}, 1.5f, 0.08f, 14, false, fall, kEffectSeconds);
  out.sparks = Effect("SparksHit", {1.0f, 0.8f, 0.35f, 1}, 4, 0.04f, 18, true, fall, kEffectSeconds);
  out.smoke = Effect("SmokeHit", {0.25f, 0.25f, 0.27f, 0.8f}, 1, 0.3f, 10, false, {0, 0.8f, 0}, kEffectSeconds);
  out.blast = templates::Register("RocketBlast", [](GameObject& root) {
    Burst(root, {1.0f, 0.55f, 0.12f, 1}, 9, 0.6f, 60, true, {0, 1, 0});
    root.AddComponent<game::ObjectPool>().LifeTime = 2;
  });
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
        AddBox(root, {0.12f, 0.12f, 0.5f}, {0.35f, 0.4f, 0.3f});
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
        // A tracer: long and thin along its flight, bright enough to see in daylight.
        AddBox(root, {0.03f, 0.03f, 0.9f}, {1.0f, 0.9f, 0.45f});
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
