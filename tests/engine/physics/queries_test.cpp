// Ray casts, sphere overlaps and the 2-D point test: masks, trigger volumes, ordering.
#include <functional>

#include "tests/engine/physics/physics_fixture.h"

namespace sky::test {
namespace {

class QueriesTest : public PhysicsTest {
 protected:
  // Four unit boxes along +x: solid at 2, trigger at 4, "Ignore Raycast" at 6, layer 8 at 8.
  void Row() {
    solid = &AddBox(Make("solid", {2, 0, 0}));
    trigger = &AddBox(Make("trigger", {4, 0, 0}), {1, 1, 1}, true);
    GameObject& ignored = Make("ignored", {6, 0, 0});
    ignored.setLayer(layers::kIgnoreRaycast);
    ignoredBox = &AddBox(ignored);
    GameObject& far = Make("far", {8, 0, 0});
    far.setLayer(8);
    farBox = &AddBox(far);
  }
  std::string FirstHit(LayerMask mask, QueryTriggers triggers = QueryTriggers::Ignore, float length = Physics::kInfinity) {
    auto hit = Physics::Raycast({0, 0, 0}, {1, 0, 0}, length, mask, triggers);
    return hit ? hit->gameObject->name() : "nothing";
  }
  Collider* solid = nullptr;
  Collider* trigger = nullptr;
  Collider* ignoredBox = nullptr;
  Collider* farBox = nullptr;
};

TEST_F(QueriesTest, RaycastMasksAndTriggers) {
  Row();
  const LayerMask notDefault = ~layers::Mask(layers::kDefault);
  EXPECT_EQ(FirstHit(layers::kDefaultRaycastLayers), "solid");
  EXPECT_EQ(FirstHit(0), "nothing");
  EXPECT_EQ(FirstHit(0, QueryTriggers::Collide), "nothing");
  // Past the solid box: the trigger is skipped, "Ignore Raycast" is not in the default layers.
  EXPECT_EQ(FirstHit(layers::kDefaultRaycastLayers & notDefault), "far");
  EXPECT_EQ(FirstHit(notDefault), "ignored");
  EXPECT_EQ(FirstHit(notDefault | layers::Mask(layers::kDefault), QueryTriggers::Collide), "solid");
  EXPECT_EQ(FirstHit(layers::Mask(layers::kDefault) & ~0u, QueryTriggers::Collide, 1.0f), "nothing");
  // Moving the solid box off the default layer lets the ray reach the trigger.
  solid->gameObject().setLayer(9);
  EXPECT_EQ(FirstHit(layers::Mask(layers::kDefault), QueryTriggers::Collide), "trigger");

  auto hit = Physics::Raycast({0, 0, 0}, {2, 0, 0}, 100);  // any direction length
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);
  EXPECT_NEAR(hit->point.x, 1.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
  EXPECT_EQ(hit->collider, solid);
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_EQ(hit->transform, &solid->transform());
}

TEST_F(QueriesTest, RaycastAllIsNearestFirstWithOneHitPerShape) {
  Row();
  auto names = [](const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.gameObject->name());
    return out;
  };
  auto hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(names(hits), (std::vector<std::string>{"solid", "far"}));
  hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, layers::kEverything, QueryTriggers::Collide);
  ASSERT_EQ(names(hits), (std::vector<std::string>{"solid", "trigger", "ignored", "far"}));
  for (size_t i = 0; i < hits.size(); ++i) EXPECT_NEAR(hits[i].distance, 1.5f + 2.0f * i, 1e-4f);
  // From the far end: the same shapes, the other way round.
  hits = Physics::RaycastAll({10, 0, 0}, {-1, 0, 0}, 100, layers::kEverything, QueryTriggers::Collide);
  EXPECT_EQ(names(hits), (std::vector<std::string>{"far", "ignored", "trigger", "solid"}));
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, 0).empty());
}

TEST_F(QueriesTest, ShapesAroundTheOriginAreNotHit) {
  Row();
  // Starting inside the solid box, the ray leaves it unseen and meets the next one.
  auto hit = Physics::Raycast({2, 0, 0}, {1, 0, 0}, 100, layers::kEverything);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, ignoredBox);
  GameObject& ball = Make("ball", {0, 5, 0});
  AddSphere(ball, 1.0f);
  hit = Physics::Raycast({0, 5, 0}, {0, -1, 0}, 100);
  EXPECT_FALSE(hit) << hit->gameObject->name();
  // A character's ground probe starts inside its own capsule body and sees only the floor.
  Ground({4, 1, 4}, {0, -0.5f, 10});
  GameObject& person = Make("person", {0, 1, 10});
  auto& capsule = person.AddComponent<CapsuleCollider>();
  capsule.setRadius(0.3f);
  capsule.setHeight(1.8f);
  person.AddComponent<Rigidbody>().setIsKinematic(true);
  hit = Physics::Raycast({0, 0.3f, 10}, {0, -1, 0}, 1);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name(), "ground");
  EXPECT_NEAR(hit->distance, 0.3f, 1e-4f);
}

// Balls (bullets, pickups, trigger spheres) are met where they are, at every angle: head
// on, off their centre, grazed just outside, scaled, off a body's origin inside its
// compound, and not by a ray that stops short.
TEST_F(QueriesTest, RaysMeetSpheresOnTheirSurface) {
  AddSphere(Make("plain", {0, 0, 10}), 1.0f);
  GameObject& scaled = Make("scaled", {20, 0, 10});
  scaled.transform().setLocalScale({2, 2, 2});
  AddSphere(scaled, 0.5f);
  GameObject& carried = Make("carried", {40, 0, 10});
  AddBox(carried, {0.2f, 0.2f, 0.2f});
  AddSphere(carried, 1.0f).setCenter({0, 3, 0});
  carried.AddComponent<Rigidbody>().setIsKinematic(true);
  Step();
  struct Case {
    Vec3 origin, direction;
    float length;
    const char* expect;  // nullptr: nothing
    float distance;
    Vec3 normal;
  };
  const float off = 0.6f, offDistance = 10 - std::sqrt(1 - off * off);
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, 100, "plain", 9, {0, 0, -1}},
      {{0, off, 0}, {0, 0, 1}, 100, "plain", offDistance, {0, off, -std::sqrt(1 - off * off)}},
      {{0, 1.01f, 0}, {0, 0, 1}, 100, nullptr, 0, {}},
      {{0, 0, 0}, {0, 0, 1}, 8.9f, nullptr, 0, {}},
      {{0, 0, 20}, {0, 0, 1}, 100, nullptr, 0, {}},  // behind the ray's start
      {{0, 5, 10}, {0, -1, 0}, 100, "plain", 4, {0, 1, 0}},
      {{20, 0, 0}, {0, 0, 1}, 100, "scaled", 9, {0, 0, -1}},
      {{40, 3, 0}, {0, 0, 1}, 100, "carried", 9, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    auto hit = Physics::Raycast(c.origin, c.direction, c.length);
    const std::string where = std::to_string(c.origin.x) + "," + std::to_string(c.origin.y);
    if (!c.expect) {
      EXPECT_FALSE(hit) << where << " hit " << hit->gameObject->name();
      continue;
    }
    ASSERT_TRUE(hit) << where;
    EXPECT_EQ(hit->gameObject->name(), c.expect) << where;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << where;
    EXPECT_NEAR(Dot(hit->normal, c.normal), 1.0f, 1e-3f) << where;
  }
  // The carried ball is named as its own shape, not the body's box.
  auto hit = Physics::Raycast({40, 3, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, carried.GetComponent<SphereCollider>());
}

TEST_F(QueriesTest, MeshesAreHitFromTheirFrontOnly) {
  // A floor quad facing up (Cross(b - a, c - a) points +y).
  GameObject& floor = Make("floor", {0, 0, 0});
  auto& mesh = floor.AddComponent<MeshCollider>();
  mesh.SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
  auto down = Physics::Raycast({1, 3, 1}, {0, -1, 0});
  ASSERT_TRUE(down);
  EXPECT_NEAR(down->distance, 3, 1e-4f);
  EXPECT_NEAR(down->normal.y, 1, 1e-4f);
  EXPECT_GE(down->triangleIndex, 0);
  EXPECT_FALSE(Physics::Raycast({1, -3, 1}, {0, 1, 0}));
  // A mirrored floor is still hit from above.
  floor.transform().setLocalScale({-1, 1, 1});
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::Raycast({1, 3, 1}, {0, -1, 0}));
}

TEST_F(QueriesTest, OverlapSphereFindsShapesItTouches) {
  Row();
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (const Collider* c : found) out.push_back(c->gameObject().name());
    return out;
  };
  // Reaches the faces at 2.5 and 5.5 from the trigger's centre.
  EXPECT_EQ(names(Physics::OverlapSphere({4, 0, 0}, 1.6f)), (std::vector<std::string>{"solid", "ignored"}));
  EXPECT_EQ(names(Physics::OverlapSphere({4, 0, 0}, 1.6f, layers::kEverything, QueryTriggers::Collide)),
            (std::vector<std::string>{"solid", "trigger", "ignored"}));
  EXPECT_EQ(names(Physics::OverlapSphere({4, 0, 0}, 1.4f, layers::kEverything, QueryTriggers::Collide)),
            (std::vector<std::string>{"trigger"}));
  EXPECT_TRUE(Physics::OverlapSphere({4, 0, 0}, 1.4f).empty());
  EXPECT_EQ(names(Physics::OverlapSphere({4, 0, 0}, 1.6f, layers::Mask(layers::kIgnoreRaycast))),
            (std::vector<std::string>{"ignored"}));
  EXPECT_TRUE(Physics::OverlapSphere({4, 0, 0}, 5.0f, 0).empty());
  // A disabled shape is gone from queries at once.
  solid->setEnabled(false);
  EXPECT_EQ(names(Physics::OverlapSphere({4, 0, 0}, 1.6f)), (std::vector<std::string>{"ignored"}));
}

TEST_F(QueriesTest, QueriesSeeBodiesWhereTheLastStepLeftThem) {
  Ground();
  Rigidbody& ball = Ball("ball", {0, 10, 0});
  Step(30);
  const float y = ball.transform().position().y;
  auto hit = Physics::Raycast({0, 20, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, &ball);
  EXPECT_NEAR(hit->point.y, y + 0.5f, 1e-3f);
  // A shape made this frame is seen at once; one moved by hand after SyncTransforms.
  GameObject& roof = Make("roof", {0, 15, 0});
  AddBox(roof, {4, 0.2f, 4});
  hit = Physics::Raycast({0, 20, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, &roof);
  roof.transform().setPosition({0, 18, 0});
  Physics::SyncTransforms();
  EXPECT_NEAR(Physics::Raycast({0, 20, 0}, {0, -1, 0})->distance, 1.9f, 1e-4f);
}

TEST_F(QueriesTest, RestingSceneryThatMovesIsFoundAtTheNextStep) {
  // A body-less wall still for a second rests; whatever moves it, even from above, or
  // changes its layer, reaches the world at the next step.
  GameObject& block = Make("block");
  GameObject& wall = Make("wall", {0, 0, 5}, &block.transform());
  AddBox(wall, {4, 4, 0.2f});
  GameObject& other = Make("other");
  auto distance = [] {
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    return hit ? hit->distance : -1.0f;
  };
  const struct {
    const char* how;
    std::function<void()> move;
    float distance;
  } moves[] = {
      {"its own transform", [&] { wall.transform().setLocalPosition({0, 0, 3}); }, 2.9f},
      {"its parent", [&] { block.transform().setPosition({0, 0, -1}); }, 1.9f},
      {"a new parent", [&] { wall.transform().SetParent(&other.transform(), false); }, 2.9f},
      {"the layer", [&] { wall.setLayer(layers::kIgnoreRaycast); }, -1.0f},
  };
  for (const auto& m : moves) {
    Step(60);
    m.move();
    Step();
    EXPECT_NEAR(distance(), m.distance, 1e-4f) << m.how;
  }
  // SyncTransforms sees a move at once.
  wall.setLayer(layers::kDefault);
  Step(60);
  other.transform().setPosition({0, 0, 3});
  Physics::SyncTransforms();
  EXPECT_NEAR(distance(), 5.9f, 1e-4f);
}

TEST_F(QueriesTest, AMoveIsNotLostWhenSomeoneElseClearsTheChangeJournal) {
  // Another reader (another world's step) clearing the journal between two steps: the next
  // step reads every shape, the resting ones too.
  GameObject& wall = Make("wall", {0, 0, 5});
  AddBox(wall, {4, 4, 0.2f});
  Step(60);
  wall.transform().setPosition({0, 0, 3});
  Transform::ClearChanged();
  Step();
  EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 2.9f, 1e-4f);
}

TEST_F(QueriesTest, AnyBoundsOverlapHonoursMasksTriggersAndTheObjectLeftOut) {
  Row();
  Step();
  struct Case {
    const char* what;
    Vec3 min, max;
    LayerMask mask;
    QueryTriggers triggers;
    const GameObject* except;
    bool expected;
  };
  const LayerMask all = layers::kEverything;
  const GameObject* solidObject = &solid->gameObject();
  const Case cases[] = {
      {"round the solid box", {1.9f, -0.1f, -0.1f}, {2.1f, 0.1f, 0.1f}, all, QueryTriggers::Ignore, nullptr, true},
      {"just past its face", {2.6f, -0.1f, -0.1f}, {3.4f, 0.1f, 0.1f}, all, QueryTriggers::Ignore, nullptr, false},
      {"the solid box left out", {1.9f, -0.1f, -0.1f}, {2.1f, 0.1f, 0.1f}, all, QueryTriggers::Ignore, solidObject,
       false},
      {"a trigger, skipped", {3.9f, -0.1f, -0.1f}, {4.1f, 0.1f, 0.1f}, all, QueryTriggers::Ignore, nullptr, false},
      {"a trigger, asked for", {3.9f, -0.1f, -0.1f}, {4.1f, 0.1f, 0.1f}, all, QueryTriggers::Collide, nullptr, true},
      {"Ignore Raycast, default layers", {5.9f, -0.1f, -0.1f}, {6.1f, 0.1f, 0.1f}, layers::kDefaultRaycastLayers,
       QueryTriggers::Ignore, nullptr, false},
      {"layer 8 masked out", {7.9f, -0.1f, -0.1f}, {8.1f, 0.1f, 0.1f}, ~layers::Mask(8), QueryTriggers::Ignore,
       nullptr, false},
      {"mask 0", {1.9f, -0.1f, -0.1f}, {2.1f, 0.1f, 0.1f}, 0, QueryTriggers::Ignore, nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Physics::AnyBoundsOverlap(c.min, c.max, c.mask, c.triggers, c.except), c.expected) << c.what;
  // A body moved since the last step is looked for where it is now.
  Rigidbody& body = solid->gameObject().AddComponent<Rigidbody>();
  body.setIsKinematic(true);
  Step();
  solid->gameObject().transform().setPosition({2, 5, 0});
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::AnyBoundsOverlap({1.9f, 4.9f, -0.1f}, {2.1f, 5.1f, 0.1f}));
  EXPECT_FALSE(Physics::AnyBoundsOverlap({1.9f, -0.1f, -0.1f}, {2.1f, 0.1f, 0.1f}));
}

TEST_F(QueriesTest, OverlapPoint2DTestsShapesSeenAlongZ) {
  GameObject& card = Make("card", {3, 3, 5});
  AddBox(card, {1, 1, 0.1f});
  EXPECT_EQ(Physics::OverlapPoint2D({3.2f, 2.8f}), card.GetComponent<Collider>());
  EXPECT_EQ(Physics::OverlapPoint2D({5, 5}), nullptr);
  EXPECT_EQ(Physics::OverlapPoint2D({3, 3}, 0), nullptr);
}

TEST_F(QueriesTest, NoSystemMeansNoHits) {
  Row();
  scene->RemoveSystem(physics.get());
  physics.reset();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
  EXPECT_TRUE(Physics::OverlapSphere({2, 0, 0}, 1).empty());
  // A system made later takes in the shapes already there.
  physics = std::make_unique<PhysicsSystem>();
  scene->AddSystem(physics.get());
  EXPECT_EQ(FirstHit(layers::kDefaultRaycastLayers), "solid");
}

// The motor's short ground ray must find a large, thin slab (a road grid, a promenade)
// wherever it is cast: a static shape sized directly, one scaled like the city's drawn
// boxes, a turned one, and a box inside a body's compound.
TEST_F(QueriesTest, ShortRaysDownAlwaysFindALargeSlab) {
  struct Slab {
    const char* how;
    Vec3 centre;
    float yaw;
    bool scaled, onBody;
  };
  const Slab slabs[] = {
      {"sized", {400, -0.25f, 30}, 0, false, false},
      {"scaled", {-380, -0.25f, -500}, 0, true, false},
      {"turned", {1200, -0.25f, 900}, 33, false, false},
      {"compound", {0, -0.25f, 2000}, 0, false, true},
  };
  const Vec3 size{738, 0.5f, 24};
  for (const Slab& s : slabs) {
    GameObject& o = Make(s.how, s.centre);
    o.transform().setRotation(Quat::Euler(0, s.yaw, 0));
    if (s.scaled) {
      o.transform().setLocalScale(size);
      AddBox(o);
    } else {
      AddBox(o, size);
    }
    if (s.onBody) {
      // The box sits off the body's origin, so the body holds it as a compound child.
      o.GetComponent<BoxCollider>()->setCenter({0, -1, 0});
      o.transform().setPosition(s.centre + Vec3{0, 1, 0});
      o.AddComponent<Rigidbody>().setIsKinematic(true);
    }
  }
  Step();
  for (const Slab& s : slabs) {
    const Quat turn = Quat::Euler(0, s.yaw, 0);
    int hits = 0, rays = 0;
    for (int i = 0; i < 45; ++i)
      for (int k = 0; k < 38; ++k, ++rays) {
        const Vec3 local{(i + 0.5f) / 45 * 736 - 368, 0.35f, (k + 0.5f) / 38 * 22 - 11};
        const Vec3 origin = s.centre + turn * local;
        auto hit = Physics::Raycast(origin, Vec3::down(), 0.3f);
        if (!hit) continue;
        ++hits;
        EXPECT_EQ(hit->gameObject->name(), s.how);
        EXPECT_NEAR(hit->distance, 0.1f, 2e-3f) << s.how << " at " << origin.x << ", " << origin.z;
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f) << s.how;
      }
    EXPECT_EQ(hits, rays) << s.how;
    // Along the slab's length, a ray from beside its end meets the end face.
    const Vec3 outside = s.centre + turn * Vec3{-380, 0, 3};
    auto side = Physics::Raycast(outside, turn * Vec3::right(), 20);
    ASSERT_TRUE(side) << s.how;
    EXPECT_NEAR(side->distance, 11.0f, 2e-3f) << s.how;
    EXPECT_NEAR(Dot(side->normal, turn * Vec3::left()), 1.0f, 1e-3f) << s.how;
  }
}

TEST_F(QueriesTest, BadRaysHitNothing) {
  Row();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, -1));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, std::nanf("")));
  EXPECT_FALSE(Physics::Raycast({std::nanf(""), 0, 0}, {1, 0, 0}));
  EXPECT_TRUE(Physics::OverlapSphere({2, 0, 0}, -1).empty());
}

// Rays right after a step meet bodies where the step left them, not where they were:
// bodies that a force pushed a little or far in that one step, or swung a long plank round
// (Bullet's own bounds foresee only the motion the bodies had before the step).
TEST_F(QueriesTest, RaysAfterAStepMeetPushedBodiesWhereTheyAreNow) {
  struct Case {
    const char* what;
    Vec3 size, force, torque;  // for one step, on 1 kg
    Vec3 inside;   // a point of the body, in its own frame: a ray down onto it hits
    Vec3 vacated;  // a point it covered before the step and no longer does, from its start
  };
  const Case cases[] = {
      {"pushed", {1, 1, 1}, {1500, 0, 0}, {}, {0.45f, 0, 0}, {-0.45f, 0, 0}},
      {"far", {1, 1, 1}, {7500, 0, 0}, {}, {0.45f, 0, 0}, {0, 0, 0}},
      {"plank", {6, 0.2f, 0.4f}, {}, {0, 1800, 0}, {2.8f, 0, 0}, {2.9f, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& o = Make(c.what);
    AddBox(o, c.size);
    auto& body = o.AddComponent<Rigidbody>();
    body.setUseGravity(false);
    Step();
    body.AddForce(c.force);
    body.AddTorque(c.torque);
    Step();
    const Vec3 inside = body.position() + body.rotation() * c.inside;
    EXPECT_GT(Distance(inside, c.inside), 0.5f) << "it moved";
    const Vec3 up{0, 5, 0};
    auto now = Physics::Raycast(inside + up, {0, -1, 0}, 10);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->rigidbody, &body);
    EXPECT_FALSE(Physics::Raycast(c.vacated + up, {0, -1, 0}, 10));
    o.SetActive(false);
  }
}

}  // namespace
}  // namespace sky::test
