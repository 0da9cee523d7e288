// The tag finder: the first ask answers none, later asks answer the objects found at the
// last refresh, refreshes follow only the tags still asked for, and destroyed or doomed
// objects drop out.
#include <gtest/gtest.h>

#include "game/base/finder_pool.h"
#include "game/base/object_pool_manager.h"
#include "game/base/weapon_system_manager.h"
#include "pool_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::game::test {

using sky::test::ExpectLog;
namespace {

class FinderPoolTest : public PoolTest {
 protected:
  FinderPoolTest() { finder = &scene.CreateObject("finder").AddComponent<FinderPool>(); }
  GameObject& Tagged(const char* name, const char* tag) {
    GameObject& o = scene.CreateObject(name);
    o.setTag(tag);
    return o;
  }
  FinderPool* finder = nullptr;
};

TEST_F(FinderPoolTest, FirstAskAnswersNoneTheNextAFrameLaterTheObjectsFound) {
  ExpectLog(LogLevel::Warning, "FinderPool: FindTargetTag without a tag ignored");
  GameObject& a = Tagged("a", "Enemy");
  GameObject& b = Tagged("b", "Enemy");
  Tagged("c", "Player");
  Run(1.0 / 60);
  EXPECT_EQ(finder->FindTargetTag("Enemy"), nullptr);
  Run(1.0 / 60);
  TargetCollector* enemies = finder->FindTargetTag("Enemy");
  ASSERT_NE(enemies, nullptr);
  EXPECT_TRUE(enemies->IsActive);
  EXPECT_EQ(enemies->liveTargets(), (std::vector<GameObject*>{&a, &b}));
  EXPECT_EQ(finder->FindTargetTag(""), nullptr);
}

TEST_F(FinderPoolTest, OnlyTagsAskedForAreRefreshedAndDeadTargetsDropOut) {
  GameObject& a = Tagged("a", "Enemy");
  GameObject& b = Tagged("b", "Enemy");
  finder->FindTargetTag("Enemy");
  finder->FindTargetTag("Vehicle");
  Run(1.0 / 60);
  EXPECT_EQ(finder->TargetTypeCount, 0);  // nobody asked since the collectors were made

  // Destroyed before the next refresh: its entry reads empty and is left out.
  scene.Destroy(a);
  Run(1.0 / 60);
  TargetCollector* enemies = finder->FindTargetTag("Enemy");
  ASSERT_EQ(enemies->Targets.size(), 2u);
  EXPECT_FALSE(enemies->Targets[0]);
  EXPECT_EQ(enemies->liveTargets(), (std::vector<GameObject*>{&b}));

  // Asked for: refreshed this frame; one about to be destroyed is not collected.
  Tagged("c", "Enemy");
  scene.Destroy(b);
  finder->FindTargetTag("Vehicle");
  finder->Update();
  EXPECT_EQ(enemies->Targets.size(), 1u);
  EXPECT_FALSE(enemies->IsActive);
  EXPECT_EQ(finder->TargetTypeCount, 2);

  // Not asked for any more: a newcomer is not picked up.
  Run(1.0 / 60);
  Tagged("d", "Enemy");
  Run(1.0 / 60);
  EXPECT_EQ(finder->FindTargetTag("Enemy")->Targets.size(), 1u);
  EXPECT_EQ(finder->TargetTypeCount, 2);
}

TEST_F(FinderPoolTest, ManagerPublishesServicesMadeAfterItAndClearsTheFinderWhenDestroyed) {
  // Built with the scene in one batch, the manager finds a pool made after it.
  scene.BeginBatch();
  GameObject& manager = scene.CreateObject("weapon system");
  manager.AddComponent<WeaponSystemManager>();
  auto& pool = scene.CreateObject("pool").AddComponent<ObjectPoolManager>();
  scene.EndBatch();
  EXPECT_EQ(WeaponSystem::Finder.get(), finder);
  EXPECT_EQ(WeaponSystem::Pool.get(), &pool);
  finder->FindTargetTag("Enemy");
  scene.Destroy(manager);
  Run(1.0 / 60);
  EXPECT_TRUE(finder->TargetList.empty());
}

}  // namespace
}  // namespace sky::game::test
