// Who touches whom: pairs told to ignore each other and the layer collision matrix.
#include "tests/engine/physics/physics_fixture.h"

namespace sky::test {
namespace {

// Drops balls onto a ground, steps the simulation and checks both where they end up and which
// events were journalled. Objects passed to Log write lines of the form "receiver event other", so
// a count of 0 means something only for a logged receiver. Filters are set through the static
// Physics calls, per collider pair or per layer pair, and the tests switch them before, between
// and during contacts.
class CollisionFilterTest : public PhysicsTest {};

TEST_F(CollisionFilterTest, IgnoredPairsPassThroughEachOther) {
  GameObject& ground = Ground();
  Log(ground);
  Rigidbody& grenade = Ball("grenade", {0, 1, 0});
  Rigidbody& other = Ball("other", {3, 1, 0});
  Physics::IgnoreCollision(*grenade.GetComponent<Collider>(), *ground.GetComponent<Collider>());
  // Asked in the opposite order to the call above: the pair has no first and second.
  EXPECT_TRUE(Physics::GetIgnoreCollision(*ground.GetComponent<Collider>(), *grenade.GetComponent<Collider>()));
  Step(50);
  // A ball at rest has its centre at 0.5, so a height below -2 means it went through the ground
  // instead of sinking in a little.
  EXPECT_LT(grenade.transform().position().y, -2);
  EXPECT_NEAR(other.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(journal.Count("ground contact-enter grenade"), 0);
  EXPECT_EQ(journal.Count("ground contact-enter other"), 1);
  // Lifted back and no longer ignored, it lands.
  Physics::IgnoreCollision(*grenade.GetComponent<Collider>(), *ground.GetComponent<Collider>(), false);
  grenade.transform().setPosition({0, 1, 0});
  // Moving the ball keeps its falling speed, so that is cleared to make the second drop start from
  // rest like the first.
  grenade.setVelocity({});
  Step(50);
  EXPECT_NEAR(grenade.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(journal.Count("ground contact-enter grenade"), 1);
}

TEST_F(CollisionFilterTest, IgnoringAPairWhileTouchingEndsTheContact) {
  GameObject& ground = Ground();
  Rigidbody& ball = Ball("ball", {0, 0.5f, 0});
  EventLog& log = Log(ball.gameObject());
  Step(5);
  // The contact must exist first, or the exit checked below could not happen.
  ASSERT_EQ(log.enters, 1);
  Physics::IgnoreCollision(*ball.GetComponent<Collider>(), *ground.GetComponent<Collider>());
  Step();
  EXPECT_EQ(journal.Count("ball contact-exit ground"), 1);
}

TEST_F(CollisionFilterTest, LayerMatrixAppliesToContactsAndTriggers) {
  constexpr int kDebris = 8, kFloor = 9;
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kDebris, kFloor));
  Physics::SetLayerCollision(kDebris, kFloor, false);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kFloor, kDebris));  // symmetric
  GameObject& floor = Ground();
  floor.setLayer(kFloor);
  Rigidbody& debris = Ball("debris", {0, 1, 0});
  debris.gameObject().setLayer(kDebris);
  // Stays on its default layer as the control: it shows that floor and zone still work for layers
  // the matrix leaves alone.
  Rigidbody& crate = Ball("crate", {3, 1, 0});
  // A trigger on the floor layer does not see the debris either.
  GameObject& zone = Make("zone", {0, 1, 0});
  zone.setLayer(kFloor);
  // The zone spans x -4 to 4 and y 0.5 to 1.5, so both balls start inside it and the layer alone
  // decides which one is reported.
  AddBox(zone, {8, 1, 4}, true);
  Log(zone);
  Step(50);
  EXPECT_LT(debris.transform().position().y, -2);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(journal.Count("zone trigger-enter debris"), 0);
  EXPECT_EQ(journal.Count("zone trigger-enter crate"), 1);
  // The matrix is symmetric and changes at once; layers outside 0..31 collide with all.
  Physics::SetLayerCollision(kDebris, kFloor, true);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kDebris, kFloor));
  Physics::IgnoreLayerCollision(kDebris, kDebris);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kDebris, kDebris));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(-1, 40));  // out of range: collide
}

TEST_F(CollisionFilterTest, ShapesOfOneBodyNeverMeet) {
  GameObject& car = Make("car");
  AddBox(car, {2, 1, 4});
  car.AddComponent<Rigidbody>().setUseGravity(false);
  GameObject& seat = Make("seat", {0, 0, 0}, &car.transform());
  // This trigger lies wholly inside the car's box, so the two overlap from the first step. They
  // stay silent because the seat, a child of the car, belongs to the car's Rigidbody.
  AddBox(seat, {0.5f, 0.5f, 0.5f}, true);
  Log(seat);
  Log(car);
  Step(5);
  EXPECT_TRUE(journal.lines.empty());
}

}  // namespace
}  // namespace sky::test
