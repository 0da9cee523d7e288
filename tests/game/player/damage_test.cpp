// What projectiles do: bullets on the player, vehicles and fixed targets, a rocket's
// blast over damage holders in and out of its radius, holders that die once, and the
// movers' speeds.
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "game/base/status_in_game.h"
#include "game/player/damage.h"
#include "game/player/damage_manager.h"
#include "game/player/damage_pack.h"
#include "game/player/mover_bullet.h"
#include "game/player/mover_missile.h"
#include "weapon_fixture.h"

namespace sky::game::test {
namespace {

// Sends bullets, rockets and blasts at objects in a physics scene and checks the health, kill
// count and motion that follow. Solid makes a tagged box, Holder puts a DamageManager on one, and
// Bullet builds a projectile that flies under its own mover. Damage arrives by contact while
// frames run, by "ApplyDamage" messages sent directly, or by calling Active on a blast. The
// player's health and the kill total are global values, while other targets keep theirs in a
// component.
class DamageTest : public WeaponTest {
 protected:
  GameObject& Solid(const char* name, const char* tag, Vec3 at, Vec3 size = {1, 1, 1}) {
    GameObject& o = scene->CreateObject(name);
    o.setTag(tag);
    o.transform().setPosition(at);
    o.AddComponent<BoxCollider>().setSize(size);
    return o;
  }
  DamageManager& Holder(const char* name, Vec3 at, int hp = 100) {
    DamageManager& holder = Solid(name, "Untagged", at).AddComponent<DamageManager>();
    holder.HP = hp;
    holder.isDeadCount = true;
    return holder;
  }
  // A bullet flying along +z from `at` (not pooled).
  GameObject& Bullet(Vec3 at, bool rocket = false) {
    GameObject& b = scene->CreateObject("Bullet");
    b.transform().setPosition(at);
    auto& body = b.AddComponent<Rigidbody>();
    // Without gravity the bullet keeps to its straight line along +z.
    body.setUseGravity(false);
    b.AddComponent<SphereCollider>().setRadius(0.05f);
    // Two seconds is longer than the tests here run a bullet, so one that disappears has hit
    // something and not merely expired.
    b.AddComponent<MoverBullet>().Lifetime = 2;
    b.AddComponent<Damage>().isLuncher = rocket;
    return b;
  }
};

TEST_F(DamageTest, ABulletTakesTwoFromThePlayerTenFromAVehicleAndAHundredFromAFixedTarget) {
  struct Case {
    const char* tag;
    float playerLeft, statusLeft;
  };
  // The "Untagged" row is the control: neither health value changes, yet the bullet still goes on
  // contact.
  for (const Case c : {Case{"Player", 98, 100}, Case{"Vehicle", 100, 90}, Case{"staticEnemy", 100, 0},
                       Case{"Untagged", 100, 100}}) {
    SCOPED_TRACE(c.tag);
    GlobalConstant::playerHealth = 100;
    // The near face is at z = 4.5, which a bullet at about 80 m/s reaches in under 0.06 s, well
    // inside the 0.3 s run.
    GameObject& thing = Solid("Thing", c.tag, {0, 0, 5});
    // The player case carries this component too, and its hp must stay at 100: a hit on the player
    // is taken from the global health instead.
    auto& status = thing.AddComponent<StatusInGame>();
    GameObject& bullet = Bullet({0, 0, 0});
    Ref<GameObject> ref(&bullet);
    RunFor(0.3);
    EXPECT_FLOAT_EQ(GlobalConstant::playerHealth, c.playerLeft);
    EXPECT_FLOAT_EQ(status.hp, c.statusLeft);
    EXPECT_FALSE(ref) << "the bullet is gone on contact";
    FreshScene();
    // The next case runs in the new scene, which needs the physics system registered again for its
    // bullet to make contact.
    scene->AddSystem(&physics);
  }
}

TEST_F(DamageTest, AHolderDiesOnTheFifthTwentyPointHitAndOnlyOnce) {
  DamageManager& holder = Holder("Target", {0, 0, 0});
  Ref<GameObject> target(&holder.gameObject());
  holder.gameObject().AddComponent<EveryFrame>();  // a bystander component: "OnDead" needs no receiver
  Frames(1);
  // Four hits of 20 bring 100 down to 20, so the holder is one hit from death and no kill is
  // counted yet.
  for (int i = 0; i < 4; ++i) SendMessage(holder.gameObject(), "ApplyDamage", DamagePack{20, {}});
  EXPECT_EQ(holder.HP, 20);
  EXPECT_EQ(GlobalConstant::totalKill, 0);
  SendMessage(holder.gameObject(), "ApplyDamage", DamagePack{20, {}});
  EXPECT_TRUE(holder.dead());
  EXPECT_EQ(holder.HP, 0);
  EXPECT_EQ(GlobalConstant::totalKill, 1);
  // A holder at exactly 0 is dead: more hits (a blast reaches it once per shape) change nothing.
  SendMessage(holder.gameObject(), "ApplyDamage", DamagePack{20, {}});
  // The same message with a plain int in place of a DamagePack; a dead holder ignores both.
  SendMessage(holder.gameObject(), "ApplyDamage", 20);
  EXPECT_EQ(holder.HP, 0);
  EXPECT_EQ(GlobalConstant::totalKill, 1);
  // The dead holder's object goes only once a frame has run, which is why its fields can be read
  // above and only the Ref is tested afterwards.
  Frames(1);
  EXPECT_FALSE(target) << "destroyed";
}

TEST_F(DamageTest, ABlastDamagesEveryHolderInItsRadiusOncePerShapeAndNothingBeyond) {
  DamageManager& near = Holder("Near", {2, 0, 0});
  // The unit box spans z 3.9 to 4.9, inside the radius of 5, while the nearest face of the far one
  // is at x = 6.5.
  DamageManager& edge = Holder("Edge", {0, 0, 4.4f});
  DamageManager& far = Holder("Far", {7, 0, 0});
  DamageManager& twoShapes = Holder("TwoShapes", {0, 2, 0});
  auto& second = twoShapes.gameObject().AddComponent<BoxCollider>();
  second.setSize({1, 1, 1});
  second.setCenter({0, 0.5f, 0});
  // Two metres from the blast, like the friend below, so distance spares neither; only the owner
  // and the ignored tag do.
  GameObject& shooter = Solid("Shooter", "Untagged", {-2, 0, 0});
  auto& shooterHolder = shooter.AddComponent<DamageManager>();
  GameObject& ignored = Solid("Friend", "Player", {0, -2, 0});
  auto& friendHolder = ignored.AddComponent<DamageManager>();

  GameObject& rocket = scene->CreateObject("Rocket");
  auto& blast = rocket.AddComponent<Damage>();
  blast.isLuncher = true;
  blast.Explosive = true;
  blast.DamageRadius = blast.ExplosionRadius = 5;
  // Within class Damage its own name hides the field of that name, so the field has to be reached
  // through DamageBase.
  blast.Damage::DamageBase::Damage = 30;
  blast.Owner = &shooter;
  blast.IgnoreTag = {"Player"};
  Frames(2);  // the shapes reach the physics world
  blast.Active();
  EXPECT_EQ(near.HP, 70);
  EXPECT_EQ(edge.HP, 70);
  EXPECT_EQ(far.HP, 100) << "beyond the radius";
  // Each box brings its own 30 points: 100 - 2 x 30 = 40.
  EXPECT_EQ(twoShapes.HP, 40) << "two shapes, two messages";
  EXPECT_EQ(shooterHolder.HP, 100) << "the shooter's own blast";
  EXPECT_EQ(friendHolder.HP, 100) << "an ignored tag";
}

TEST_F(DamageTest, BulletsAndRocketsFlyAtTheirSpeedInMetresPerSecond) {
  GameObject& bullet = Bullet({0, 0, 0});
  GameObject& rocket = scene->CreateObject("Rocket");
  // Ten metres to the side, so the two projectiles fly parallel without meeting.
  rocket.transform().setPosition({10, 0, 0});
  auto& body = rocket.AddComponent<Rigidbody>();
  body.setUseGravity(false);
  rocket.AddComponent<SphereCollider>().setRadius(0.1f);
  auto& missile = rocket.AddComponent<MoverMissile>();
  missile.Speed = missile.SpeedMax = 40;
  missile.Noise = {2, 2, 2};
  RunFor(1);
  // Bullet sets no speed, so 80 is what the mover gives by default.
  EXPECT_NEAR(bullet.transform().position().z, 80, 3);
  const Vec3 flown = rocket.transform().position() - Vec3{10, 0, 0};
  EXPECT_NEAR(flown.z, 40, 2);
  EXPECT_LT(std::abs(flown.x) + std::abs(flown.y), 2) << "the jitter stays small against the speed";
}

TEST_F(DamageTest, AHomingRocketTurnsOntoItsTarget) {
  // About 27 degrees off the rocket's starting heading. Flying straight for 0.5 s would leave it
  // at z = 10 with a dot product of 0.8, so passing 0.95 takes a real turn.
  GameObject& target = Solid("Target", "Enemy", {15, 0, 30});
  GameObject& rocket = scene->CreateObject("Rocket");
  auto& body = rocket.AddComponent<Rigidbody>();
  body.setUseGravity(false);
  rocket.AddComponent<SphereCollider>().setRadius(0.1f);
  auto& missile = rocket.AddComponent<MoverMissile>();
  missile.Speed = missile.SpeedMax = 20;
  // With no jitter, a change of heading comes from the homing alone.
  missile.Noise = {};
  missile.Target = &target;
  RunFor(0.5);
  const Vec3 to = (target.transform().position() - rocket.transform().position()).normalized();
  EXPECT_GT(Dot(rocket.transform().forward(), to), 0.95f);
}

}  // namespace
}  // namespace sky::game::test
