// Skid marks: the shared pool stays within its size, emitters lay strips only where a
// wheel slides, and the pool reaches the renderer as one mesh.
#include <memory>

#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/vehicle/wheel_skidmarks.h"
#include "tests/engine/vehicle/car_fixture.h"

namespace sky::test {
namespace {

TEST(SkidmarkPool, ReusesItsOldestQuadsOnceFull) {
  SkidmarkPool pool(3);
  const Vec3 up{0, 1, 0};
  for (int i = 0; i < 5; ++i) {
    const float z = static_cast<float>(i);
    pool.Add({-0.1f, 0, z}, {0.1f, 0, z}, {-0.1f, 0, z + 1}, {0.1f, 0, z + 1}, up, 0.5f);
  }
  EXPECT_EQ(pool.quadCount(), 3u);
  EXPECT_EQ(pool.mesh().vertices.size(), 12u);
  EXPECT_EQ(pool.mesh().triangleCount(), 6u);
  EXPECT_TRUE(pool.mesh().Validate("skid marks"));
  // The fourth and fifth quads took the first two slots; the third is still there.
  EXPECT_FLOAT_EQ(pool.mesh().vertices[0].position.z, 3);
  EXPECT_FLOAT_EQ(pool.mesh().vertices[4].position.z, 4);
  EXPECT_FLOAT_EQ(pool.mesh().vertices[8].position.z, 2);
  EXPECT_FLOAT_EQ(pool.mesh().vertices[0].colour.a, 0.5f);
  // Front faces up.
  const auto& v = pool.mesh().vertices;
  const auto& ix = pool.mesh().indices;
  for (size_t t = 0; t < ix.size(); t += 3)
    EXPECT_GT(Cross(v[ix[t + 1]].position - v[ix[t]].position, v[ix[t + 2]].position - v[ix[t]].position).y, 0);
  // A corner that is not a number is dropped.
  const uint32_t version = pool.version();
  pool.Add({std::nanf(""), 0, 0}, {}, {}, {}, up, 1);
  EXPECT_EQ(pool.version(), version);
}

class SkidmarkTest : public CarTest {
 protected:
  SkidmarkTest() { WheelSkidmarks::pool().Clear(); }
  ~SkidmarkTest() override { WheelSkidmarks::pool().Clear(); }
  void AddEmitters(const TestCar& car) {
    car.Each([](WheelCollider& w) { w.gameObject().AddComponent<WheelSkidmarks>(); });
  }
};

TEST_F(SkidmarkTest, SlidingWheelsLayStripsOnTheGroundRollingOnesNone) {
  FlatGround();
  TestCar car = SettledCar(1.0f);
  AddEmitters(car);
  // Thrown forward at 10 m/s, the still wheels skid for a moment while they spin up...
  car.body->setVelocity({0, 0, 10});
  car.Each([](WheelCollider& w) { w.motorTorque = 50; });
  Step(3);
  EXPECT_GT(WheelSkidmarks::pool().quadCount(), 0u);
  // ...then roll straight on: no slide, no marks.
  StepSeconds(0.5f);
  WheelSkidmarks::pool().Clear();
  StepSeconds(1.0f);
  EXPECT_EQ(WheelSkidmarks::pool().quadCount(), 0u);
  // Thrown sideways: four strips along the slide, lying just above the road.
  car.body->setVelocity({10, 0, 0});
  StepSeconds(0.5f);
  const size_t laid = WheelSkidmarks::pool().quadCount();
  EXPECT_GE(laid, 8u);
  EXPECT_TRUE(car.wheels[0]->GetComponent<WheelSkidmarks>()->marking());
  for (const MeshVertex& v : WheelSkidmarks::pool().mesh().vertices) {
    EXPECT_NEAR(v.position.y, 0.02f, 0.005f);
    EXPECT_GT(v.colour.a, 0);
  }
  // Once the car has stopped sliding, the strips end.
  StepSeconds(3.0f);
  EXPECT_FALSE(car.wheels[0]->GetComponent<WheelSkidmarks>()->marking());
  const size_t after = WheelSkidmarks::pool().quadCount();
  StepSeconds(0.5f);
  EXPECT_EQ(WheelSkidmarks::pool().quadCount(), after);
}

TEST_F(SkidmarkTest, ALongSlideStaysWithinThePool) {
  // A spinning wheel laid a quad every 0.3 m for a minute of wheelspin would outgrow any
  // list: the pool keeps the newest kMaxQuads.
  WheelSkidmarks& emitter = Make("wheel").AddComponent<WheelSkidmarks>();
  WheelHit hit;
  hit.normal = {0, 1, 0};
  hit.sidewaysDir = {1, 0, 0};
  hit.forwardSlip = -10;
  for (int i = 0; i < 3 * static_cast<int>(SkidmarkPool::kMaxQuads); ++i) {
    hit.point = {0, 0, 0.31f * static_cast<float>(i)};
    emitter.Feed(&hit);
  }
  EXPECT_EQ(WheelSkidmarks::pool().quadCount(), SkidmarkPool::kMaxQuads);
}

TEST_F(SkidmarkTest, ThePoolIsDrawnAsOneMesh) {
  std::unique_ptr<Renderer> renderer = CreateNullRenderer();
  RenderSystem render(renderer.get());
  scene->AddSystem(&render);
  FlatGround();
  TestCar car = SettledCar(1.0f);
  AddEmitters(car);
  car.body->setVelocity({10, 0, 0});
  StepSeconds(0.5f);
  GameObject* shown = scene->FindObjectByName("Skidmarks");
  ASSERT_NE(shown, nullptr);
  const MeshLibrary::Entry* mesh = renderer->meshes().Get(shown->GetComponent<MeshRenderer>()->mesh);
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(WheelSkidmarks::pool().quadCount(), 0u);
  EXPECT_EQ(mesh->data.triangleCount(), 2 * WheelSkidmarks::pool().quadCount());
  scene->RemoveSystem(&render);
}

}  // namespace
}  // namespace sky::test
