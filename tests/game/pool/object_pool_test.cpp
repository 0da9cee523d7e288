// The shared object pool: reuse keyed by template, the placement a copy gets, effects and
// enable hooks on every reuse, timed returns that belong to their own spawn, dead entries,
// and the weapon system's handles with and without the scene's manager.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/render/line_component.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/trail_component.h"
#include "game/base/object_pool.h"
#include "game/base/object_pool_manager.h"
#include "game/base/weapon_system_manager.h"
#include "pool_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::game::test {

using sky::test::ExpectLog;
namespace {

// Counts how often its object was shown.
class EnableCounter : public Component {
 public:
  int enables = 0;
  void OnEnable() override { ++enables; }
};

const Quat kTemplateRotation = Quat::Euler(0, 90, 0);
const Vec3 kTemplateScale{2, 2, 2};

class ObjectPoolTest : public PoolTest {
 protected:
  ObjectPoolTest() {
    // A tracer: pool record, mesh, a particle effect that only plays when told, a trail
    // of 0.7 s and a line, on its own rotation and scale.
    tracer = templates::Register(
        "Tracer",
        [this](GameObject& o) {
          o.AddComponent<Rigidbody>();
          o.AddComponent<MeshRenderer>();
          o.AddComponent<ParticleEmitter>().playOnEnable = false;
          o.AddComponent<TrailRendererComponent>().setTime(0.7f);
          o.AddComponent<LineRendererComponent>();
          o.AddComponent<EnableCounter>();
          o.AddComponent<ObjectPool>().LifeTime = recordLifeTime;
        },
        kTemplateRotation, kTemplateScale);
    shell = templates::Register("Shell", [](GameObject& o) { o.AddComponent<ObjectPool>(); });
    plain = templates::Register("Plain", [](GameObject&) {}, kTemplateRotation, kTemplateScale);
    pool = &scene.CreateObject("pool").AddComponent<ObjectPoolManager>();
  }
  static ObjectPool& Record(GameObject* o) { return *o->GetComponent<ObjectPool>(); }

  float recordLifeTime = 0;  // the tracer record's own LifeTime
  const Template* tracer = nullptr;
  const Template* shell = nullptr;
  const Template* plain = nullptr;
  ObjectPoolManager* pool = nullptr;
};

TEST_F(ObjectPoolTest, ReturnedCopyIsReusedOnlyForItsOwnTemplate) {
  const Quat aim = Quat::Euler(10, 20, 0);
  GameObject* first = pool->Spawn(tracer, {1, 2, 3}, aim, 0.5f);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->sourceTemplate(), tracer);
  EXPECT_EQ(Record(first).SourceTemplate, tracer);
  EXPECT_TRUE(Record(first).Active);
  ExpectNear(first->transform().position(), {1, 2, 3});
  ExpectSameRotation(first->transform().rotation(), aim);  // the requested rotation, not the template's
  ExpectNear(first->transform().localScale(), kTemplateScale);

  // While it is out, another request makes another copy.
  GameObject* second = pool->Spawn(tracer, {0, 0, 0}, Quat{}, 5);
  EXPECT_NE(second, first);
  ASSERT_EQ(pool->usedObject.size(), 2u);

  Run(0.6);  // the first one's lifetime ran out
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(Record(first).Active);
  EXPECT_TRUE(Record(second).Active);

  // Another template never gets the tracer's free copy.
  GameObject* s = pool->Spawn(shell, {0, 0, 0}, Quat{});
  EXPECT_NE(s, first);
  EXPECT_EQ(s->sourceTemplate(), shell);

  // Something rescaled and moved it while out; the reuse puts the template's scale back.
  first->transform().setLocalScale({5, 5, 5});
  GameObject* again = pool->Spawn(tracer, {7, 0, 7}, aim);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_TRUE(Record(again).Active);
  EXPECT_FLOAT_EQ(Record(again).LifeTime, 0.5f);  // the short form keeps the record's lifetime
  ExpectNear(again->transform().position(), {7, 0, 7});
  ExpectNear(again->transform().localScale(), kTemplateScale);
  EXPECT_EQ(pool->usedObject.size(), 3u);
}

TEST_F(ObjectPoolTest, TemplateWithoutRecordIsCopiedEveryTimeOnItsOwnRotation) {
  ExpectLog(LogLevel::Warning, "ObjectPoolManager: Spawn without a template ignored");
  GameObject* a = pool->Spawn(plain, {1, 0, 0}, Quat::Euler(0, 0, 45));
  GameObject* b = pool->Spawn(plain, {2, 0, 0}, Quat::Euler(0, 0, 45));
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  ExpectSameRotation(a->transform().rotation(), kTemplateRotation);
  ExpectNear(a->transform().position(), {1, 0, 0});
  ExpectNear(a->transform().localScale(), kTemplateScale);
  EXPECT_TRUE(pool->usedObject.empty());
  EXPECT_EQ(pool->Spawn(nullptr, {0, 0, 0}, Quat{}), nullptr);
}

TEST_F(ObjectPoolTest, EveryReuseShowsTheObjectAgainAndResetsItsEffects) {
  GameObject* o = pool->Spawn(tracer, {1, 0, 0}, Quat{});
  auto* mesh = o->GetComponent<MeshRenderer>();
  auto* particles = o->GetComponent<ParticleEmitter>();
  auto* trail = o->GetComponent<TrailRendererComponent>();
  auto* line = o->GetComponent<LineRendererComponent>();
  auto* enables = o->GetComponent<EnableCounter>();
  auto* body = o->GetComponent<Rigidbody>();
  ObjectPool& record = Record(o);
  EXPECT_EQ(enables->enables, 1);
  EXPECT_TRUE(particles->isPlaying());
  ASSERT_EQ(record.trailTemp.size(), 1u);
  EXPECT_FLOAT_EQ(record.trailTemp[0], 0.7f);
  ExpectNear(line->GetPosition(0), {1, 0, 0});
  ExpectNear(line->GetPosition(1), {1, 0, 0});

  // It flies off, leaving a trail and a stretched line, then goes back.
  for (int i = 1; i <= 5; ++i) {
    o->transform().setPosition({1, 0, static_cast<float>(i)});
    trail->Follow(1.0f / 60);
  }
  line->SetPosition(1, {1, 0, 5});
  body->setVelocity({0, 0, 40});
  body->setAngularVelocity({1, 2, 3});
  ASSERT_GT(trail->pointCount(), 0u);
  record.Destroying();
  ExpectNear(body->velocity(), Vec3::zero());
  ExpectNear(body->angularVelocity(), Vec3::zero());
  EXPECT_FALSE(o->activeSelf());
  EXPECT_FALSE(record.Active);
  EXPECT_FALSE(mesh->enabled());
  EXPECT_FALSE(particles->isPlaying());
  EXPECT_EQ(trail->pointCount(), 0u);
  EXPECT_FLOAT_EQ(trail->time(), 0);
  ExpectNear(o->transform().position(), {1, 0, 0});  // back where it was spawned
  ExpectNear(line->GetPosition(1), {1, 0, 0});

  body->setVelocity({0, 0, 40});  // pushed while it lay in the pool
  ASSERT_EQ(pool->Spawn(tracer, {3, 3, 3}, Quat{}), o);
  ExpectNear(body->velocity(), Vec3::zero());
  EXPECT_EQ(enables->enables, 2);
  EXPECT_TRUE(mesh->enabled());
  EXPECT_TRUE(particles->isPlaying());
  EXPECT_FLOAT_EQ(trail->time(), 0.7f);
  ExpectNear(line->GetPosition(0), {3, 3, 3});
  ExpectNear(line->GetPosition(1), {3, 3, 3});
  ExpectNear(record.positionTemp, {3, 3, 3});
}

TEST_F(ObjectPoolTest, ReturnLeftFromCreationDoesNotCutTheFirstSpawnShort) {
  recordLifeTime = 0.3f;  // the copy starts a return of its own when it is first shown
  GameObject* o = pool->Spawn(tracer, {0, 0, 0}, Quat{}, 2);
  Run(0.5);
  EXPECT_TRUE(Record(o).Active) << "returned by the return begun before its spawn";
  Run(1.6);
  EXPECT_FALSE(Record(o).Active);
}

TEST_F(ObjectPoolTest, ReturnFromAnEarlierUseDoesNotReturnALaterReuse) {
  GameObject* o = pool->Spawn(tracer, {0, 0, 0}, Quat{}, 1);
  Record(o).ReturnAfter(0.8f);  // a user's own timed return, as projectiles start
  Run(0.3);
  Record(o).Destroying();  // it hit something and went back early
  Run(0.1);
  ASSERT_EQ(pool->Spawn(tracer, {0, 0, 0}, Quat{}, 2), o);
  Run(1.0);  // past both returns of the first use
  EXPECT_TRUE(Record(o).Active);
  EXPECT_TRUE(o->activeSelf());
  Run(1.1);  // past the second use's own lifetime
  EXPECT_FALSE(Record(o).Active);
}

TEST_F(ObjectPoolTest, DestroyedOrDoomedCopiesAreNeverHandedOut) {
  GameObject* a = pool->Spawn(shell, {0, 0, 0}, Quat{});
  GameObject* b = pool->Spawn(shell, {0, 0, 0}, Quat{});
  const uint64_t idA = a->id(), idB = b->id();  // addresses may be reused once freed
  Record(a).Destroying();
  Record(b).Destroying();
  scene.Destroy(*a);
  Run(1.0 / 60);  // a is gone: a dead entry
  scene.Destroy(*b);  // b goes at the end of this frame
  GameObject* c = pool->Spawn(shell, {0, 0, 0}, Quat{});
  EXPECT_NE(c->id(), idA);
  EXPECT_NE(c->id(), idB);
  EXPECT_EQ(pool->usedObject.size(), 3u);
  EXPECT_FALSE(pool->usedObject[0]);
}

TEST_F(ObjectPoolTest, ManagerPublishesTheScenesServicesAndEmptiesThemWhenDestroyed) {
  pool->Spawn(shell, {0, 0, 0}, Quat{});
  GameObject& manager = scene.CreateObject("weapon system");
  manager.AddComponent<WeaponSystemManager>();
  ASSERT_EQ(WeaponSystem::Pool.get(), pool);
  EXPECT_FALSE(WeaponSystem::Finder);  // the scene has no finder
  scene.Destroy(manager);
  Run(1.0 / 60);
  EXPECT_TRUE(pool->usedObject.empty());
  // The pool goes with its scene; the handle then reads empty.
  scene.Clear();
  EXPECT_FALSE(WeaponSystem::Pool);
}

TEST_F(ObjectPoolTest, WithoutAManagerBothHandlesStayEmpty) {
  scene.CreateObject("finder").AddComponent<FinderPool>();
  Run(1.0 / 60);
  EXPECT_FALSE(WeaponSystem::Pool);
  EXPECT_FALSE(WeaponSystem::Finder);
}

}  // namespace
}  // namespace sky::game::test
