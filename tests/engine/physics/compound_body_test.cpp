// Bodies made of several shapes on child objects, and shapes joining or leaving a body.
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

class CompoundBodyTest : public PhysicsTest {
 protected:
  // A dumbbell: a body on the root, unit boxes on two children at x = -1 and +1.
  Rigidbody& Dumbbell(Vec3 position) {
    GameObject& root = Make("dumbbell", position);
    left = &AddBox(Make("left", {-1, 0, 0}, &root.transform()));
    right = &AddBox(Make("right", {1, 0, 0}, &root.transform()));
    return root.AddComponent<Rigidbody>();
  }
  Collider* left = nullptr;
  Collider* right = nullptr;
};

TEST_F(CompoundBodyTest, TwoChildBoxesFormOneBody) {
  Ground();
  Rigidbody& body = Dumbbell({0, 3, 0});
  Log(body.gameObject(), "dumbbell");
  Log(left->gameObject(), "left");
  Step(120);
  // It lands flat on both boxes, the root between them.
  EXPECT_NEAR(body.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(Angle(body.transform().rotation(), Quat::identity()), 0, 1.0f);
  EXPECT_NEAR(left->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(body.centerOfMass().x, 0, 1e-5f);
  EXPECT_EQ(left->attachedRigidbody(), &body);
  EXPECT_EQ(right->attachedRigidbody(), &body);
  // Each child's contacts reach the child and the body's object; the body hears both.
  EXPECT_EQ(journal.Count("left contact-enter ground"), 1);
  EXPECT_EQ(journal.Count("dumbbell contact-enter ground"), 2);
  // A ray finds the child shape and names the body.
  auto hit = Physics::Raycast({1, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, right);
  EXPECT_EQ(hit->rigidbody, &body);
  EXPECT_EQ(hit->transform, &body.transform());
  EXPECT_EQ(hit->gameObject, &right->gameObject());
}

TEST_F(CompoundBodyTest, CentreOfMassFollowsTheShapesUntilSet) {
  GameObject& root = Make("cart", {0, 0, 0});
  AddBox(root);
  AddBox(Make("trailer", {3, 0, 0}, &root.transform()), {1, 1, 1});
  Rigidbody& body = root.AddComponent<Rigidbody>();
  body.setUseGravity(false);
  Step();
  EXPECT_NEAR(body.centerOfMass().x, 1.5f, 1e-5f);
  EXPECT_NEAR(body.worldCenterOfMass().x, 1.5f, 1e-5f);
  body.setCenterOfMass({0, -0.5f, 0});
  Step();
  EXPECT_NEAR(body.worldCenterOfMass().y, -0.5f, 1e-5f);
  EXPECT_NEAR(root.transform().position().x, 0, 1e-5f);  // setting it does not move the object
  // A push through the centre of mass does not turn the body.
  body.AddForce({10, 0, 0}, ForceMode::Impulse);
  Step(5);
  EXPECT_NEAR(body.angularVelocity().magnitude(), 0, 1e-5f);
  body.ResetCenterOfMass();
  Step();
  EXPECT_NEAR(body.centerOfMass().x, 1.5f, 1e-5f);
}

TEST_F(CompoundBodyTest, ShapesJoinAndLeaveBodiesAsTheHierarchyChanges) {
  Ground();
  Rigidbody& body = Dumbbell({0, 5, 0});
  body.setUseGravity(false);
  // A static crate picked up: parented under the body it joins it.
  GameObject& crate = Make("crate", {0, 5, 3});
  Collider& crateBox = AddBox(crate);
  Step();
  EXPECT_EQ(crateBox.attachedRigidbody(), nullptr);
  crate.transform().SetParent(&body.transform());
  Step();
  EXPECT_EQ(crateBox.attachedRigidbody(), &body);
  EXPECT_NEAR(body.centerOfMass().z, 1, 1e-4f);  // three equal boxes
  body.AddForce({0, 0, 2}, ForceMode::VelocityChange);
  Step(10);
  EXPECT_NEAR(crate.transform().position().z, 3.4f, 1e-3f);
  // Dropped again: static where it was let go.
  crate.transform().SetParent(nullptr);
  Step(5);
  EXPECT_EQ(crateBox.attachedRigidbody(), nullptr);
  EXPECT_NEAR(crate.transform().position().z, 3.4f, 1e-3f);
  // A body added at run time takes the shapes below it; removed, they become static.
  GameObject& plank = Make("plank", {10, 3, 0});
  AddBox(Make("board", {}, &plank.transform()), {3, 0.2f, 1});
  Step();
  Rigidbody& plankBody = plank.AddComponent<Rigidbody>();
  Step(30);
  EXPECT_LT(plank.transform().position().y, 2.5f);
  scene->Destroy(plankBody);
  Step();
  const float y = plank.transform().position().y;
  Step(10);
  EXPECT_EQ(plank.transform().position().y, y);
}

TEST_F(CompoundBodyTest, ChildShapesMovedOnTheBodyMoveWithIt) {
  Rigidbody& body = Dumbbell({0, 0, 0});
  body.setUseGravity(false);
  Step();
  // The game swings the right box round to the front (an animated limb).
  right->transform().setLocalPosition({0, 0, 2});
  Step();
  auto hit = Physics::Raycast({0, 5, 2}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, right);
  EXPECT_FALSE(Physics::Raycast({1, 5, 0}, {0, -1, 0}));
  // Resized, it is rebuilt at its new size.
  static_cast<BoxCollider*>(right)->setSize({1, 3, 1});
  hit = Physics::Raycast({0, 5, 2}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f);
  EXPECT_NEAR(right->bounds().size().y, 3, 1e-3f);
}

TEST_F(CompoundBodyTest, ShapeBoundsAndScale) {
  ExpectLog(LogLevel::Warning, "collider on \"tower\": bad size, centre or triangles; using safe values");
  GameObject& tower = Make("tower", {5, 0, 0});
  tower.transform().setLocalScale({2, 4, 2});
  auto& box = AddBox(tower);
  box.setCenter({0, 0.5f, 0});
  Bounds b = box.bounds();
  EXPECT_NEAR(b.min.y, 0, 1e-4f);
  EXPECT_NEAR(b.max.y, 4, 1e-4f);
  EXPECT_NEAR(b.center().x, 5, 1e-4f);
  EXPECT_NEAR(b.size().x, 2, 1e-4f);
  auto& cap = tower.AddComponent<CapsuleCollider>();
  cap.setRadius(0.25f);
  cap.setHeight(1);
  cap.setDirection(CapsuleCollider::kX);
  b = cap.bounds();
  EXPECT_NEAR(b.size().x, 2, 1e-3f);  // height 1 scaled by 2 along x
  EXPECT_NEAR(b.size().y, 2, 1e-3f);  // radius 0.25 scaled by the larger cross axis (4)
  // A ray sees the scaled box.
  auto hit = Physics::Raycast({5, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 4, 1e-3f);
  // Bad sizes are raised to something safe with a warning.
  box.setSize({-1, 0, 1});
  EXPECT_GT(box.bounds().size().y, 0);
  EXPECT_FALSE(warnings.empty());
}

}  // namespace
}  // namespace sky::test
