// The city's models far away: each step of a model's level of detail is lighter than the
// one before and keeps its outline, the small props stop drawing where they would be a
// few pixels, a distant building keeps its outline and window pattern, and the road paint
// splits into cells without losing a line.
#include "content/city/city_models.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/city/city_plan.h"
#include "content/city/street_markings.h"
#include "content/models/car_model.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace sky::content::city {
namespace {

class CityModels : public ::testing::Test {
 protected:
  CityModels() : renderer(CreateNullRenderer(1280, 720)), render(renderer.get()) {}
  const MeshLibrary::Entry& Entry(MeshHandle h) {
    const MeshLibrary::Entry* e = renderer->meshes().Get(h);
    EXPECT_NE(e, nullptr);
    static const MeshLibrary::Entry none;
    return e ? *e : none;
  }
  std::unique_ptr<Renderer> renderer;
  RenderSystem render;
};

TEST_F(CityModels, CarWheelsDrawLighterFromAfarAtTheirSize) {
  const Model wheel = GetCarWheelModel("Test", 0.35f, 0.24f);
  const MeshLibrary::Entry& near = Entry(wheel.mesh);
  ASSERT_TRUE(near.lodMesh.valid());
  EXPECT_EQ(near.lodDistance, kCarWheelFarAt);
  const MeshLibrary::Entry& far = Entry(near.lodMesh);
  EXPECT_LE(far.data.triangleCount() * 3, near.data.triangleCount());
  EXPECT_EQ(far.lodDistance, 0.0f) << "the far wheel draws as far as the car does";
  const Vec3 nearSize = near.bounds.size(), farSize = far.bounds.size();
  EXPECT_NEAR(farSize.x, nearSize.x, 0.03f);
  EXPECT_NEAR(farSize.y, nearSize.y, 0.03f);
  EXPECT_NEAR(farSize.z, nearSize.z, 0.03f);
  // Every car of the kind shares the one pair.
  EXPECT_EQ(GetCarWheelModel("Test", 0.35f, 0.24f).mesh, wheel.mesh);
}

TEST_F(CityModels, FarStepsAreLighterKeepTheOutlineAndSmallPropsStopDrawing) {
  struct Case {
    const char* name;
    int steps;        // far meshes along the chain
    bool endsHidden;  // the last step is "not drawn"
  } cases[] = {{"tree", 3, false},   {"lamp", 1, true},  {"traffic_pole", 1, true}, {"lens", 1, true},
               {"bench", 0, true},   {"bin", 1, true},   {"hydrant", 1, true},      {"bollard", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshHandle at = GetCityModel(c.name).mesh;
    ASSERT_TRUE(at.valid());
    const Aabb nearBounds = Entry(at).bounds;
    float lastDistance = 0;
    int steps = 0;
    while (Entry(at).lodDistance > 0 && steps <= MeshLibrary::kMaxLodSteps) {
      const MeshLibrary::Entry& step = Entry(at);
      EXPECT_GT(step.lodDistance, lastDistance);
      lastDistance = step.lodDistance;
      if (!step.lodMesh.valid()) break;
      const MeshLibrary::Entry& far = Entry(step.lodMesh);
      EXPECT_LT(far.data.triangleCount(), step.data.triangleCount());
      EXPECT_NEAR(far.bounds.size().y, nearBounds.size().y, 0.15f * nearBounds.size().y) << far.name;
      EXPECT_NEAR(far.bounds.size().x, nearBounds.size().x, 0.25f * nearBounds.size().x) << far.name;
      at = step.lodMesh;
      ++steps;
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(Entry(at).lodDistance > 0 && !Entry(at).lodMesh.valid(), c.endsHidden);
  }
  EXPECT_LE(Entry(GetCityModel("tree").mesh).lodDistance, 70.0f) << "a tree swaps before its facets would show";
  EXPECT_LE(Entry(GetCityModel("hydrant").mesh).data.triangleCount(), 150u);
  // Asking again gives the same meshes, chained once.
  const size_t meshes = renderer->meshes().liveCount();
  GetCityModel("tree");
  EXPECT_EQ(renderer->meshes().liveCount(), meshes);
}

TEST_F(CityModels, DistantBuildingsKeepTheirOutlineInFewerTriangles) {
  const MeshLibrary::Entry& low = Entry(GetBuildingModel(BuildingStyle::Residential, 4).mesh);
  ASSERT_TRUE(low.lodMesh.valid());
  const MeshLibrary::Entry& far = Entry(low.lodMesh);
  EXPECT_LT(far.data.triangleCount() * 2, low.data.triangleCount());
  EXPECT_NEAR(far.bounds.size().y, low.bounds.size().y, 1e-3f);
  EXPECT_NEAR(far.bounds.size().x, low.bounds.size().x, 1e-3f);
  // Further still, where its storeys are under two pixels, a plain block of the same
  // outline, nearer in a smaller picture, that stays drawn.
  ASSERT_TRUE(far.lodMesh.valid()) << "a far building stays drawn";
  EXPECT_TRUE(low.lodFollowsPicture && far.lodFollowsPicture);
  EXPECT_GT(far.lodDistance, low.lodDistance);
  const MeshLibrary::Entry& distant = Entry(far.lodMesh);
  EXPECT_LE(distant.data.triangleCount(), 10u);
  EXPECT_NEAR(distant.bounds.size().y, low.bounds.size().y, 0.01f);
  EXPECT_NEAR(distant.bounds.size().x, 1.0f, 1e-3f);
  EXPECT_FALSE(distant.lodDistance > 0) << "a distant building stays drawn";
  // One storey has no mullions or window depth to lose.
  EXPECT_FALSE(Entry(GetBuildingModel(BuildingStyle::Office, 1).mesh).lodDistance > 0);
}

TEST(RoadPaint, CellsHoldEveryQuadInsideThemAndFarCellsKeepTheLongLines) {
  const CityPlan plan = PlanCity(BuiltInLayout(), 1);
  const MeshData all = MakeStreetMarkings(plan), far = MakeStreetMarkings(plan, false);
  EXPECT_LT(far.triangleCount() * 2, all.triangleCount()) << "the dashed edge lines are most of the paint";
  EXPECT_GT(far.triangleCount(), 0u);
  const std::vector<MarkingCell> cells = SplitMarkingsIntoCells(all, 120);
  ASSERT_GT(cells.size(), 4u);
  size_t triangles = 0;
  for (const MarkingCell& cell : cells) {
    ASSERT_TRUE(cell.mesh.Validate("cell"));
    triangles += cell.mesh.triangleCount();
    // Each quad (four vertices of its own) is in the cell of its centre.
    for (size_t v = 0; v + 4 <= cell.mesh.vertices.size(); v += 4) {
      Vec3 c{};
      for (size_t k = v; k < v + 4; ++k) c = c + cell.mesh.vertices[k].position * 0.25f;
      ASSERT_GE(c.x, cell.x * 120.0f);
      ASSERT_LT(c.x, (cell.x + 1) * 120.0f);
      ASSERT_GE(c.z, cell.z * 120.0f);
      ASSERT_LT(c.z, (cell.z + 1) * 120.0f);
    }
  }
  EXPECT_EQ(triangles, all.triangleCount());
}

}  // namespace
}  // namespace sky::content::city
