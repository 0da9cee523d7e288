// The touch position helper, the quit service and the look-at component.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/input/touches.h"
#include "game/base/my_utility.h"
#include "game/core/application_manager.h"
#include "game/core/look_at_head.h"
#include "pool_fixture.h"

namespace sky::game::test {
namespace {

// Touches and the quit request are reached through static calls, so whatever one test leaves there
// the next one would see. The touches are cleared on both sides of a test, the quit request only
// afterwards.
class SmallServicesTest : public PoolTest {
 protected:
  SmallServicesTest() { Touches::Reset(); }
  ~SmallServicesTest() override {
    Touches::Reset();
    Application::ResetQuit();
  }
};

TEST_F(SmallServicesTest, TouchPositionIsTheFirstFingerOrZero) {
  ExpectNear(MyUtility::touchPosition(), {0, 0, 0});
  Touches::FingerDown(3, {100, 200});
  Touches::FingerDown(4, {500, 50});
  Touches::BeginFrame();
  // Finger 3 went down before finger 4, so its point is the one expected, with z filled in as 0.
  ExpectNear(MyUtility::touchPosition(), {100, 200, 0});
  Touches::FingerUp(3, {100, 200});
  Touches::FingerUp(4, {500, 50});
  Touches::BeginFrame();  // ended this frame
  Touches::BeginFrame();
  ExpectNear(MyUtility::touchPosition(), {0, 0, 0});
}

TEST_F(SmallServicesTest, QuitAsksTheApplicationToEnd) {
  auto& quit = scene.CreateObject("quit").AddComponent<ApplicationManager>();
  EXPECT_FALSE(Application::quitRequested());
  quit.Quit();
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(SmallServicesTest, LookAtHeadFacesItsTargetEveryFrame) {
  GameObject& head = scene.CreateObject("head");
  auto& look = head.AddComponent<LookAtHead>();
  Run(1.0 / 60);
  ExpectSameRotation(head.transform().rotation(), Quat{});  // no target: left as it is
  GameObject& target = scene.CreateObject("target");
  look.target = Ref<GameObject>(&target);
  // From the origin the offset {10, 0, 0} normalises to the expected forward {1, 0, 0}.
  target.transform().setPosition({10, 0, 0});
  Run(1.0 / 60);
  ExpectNear(head.transform().forward(), {1, 0, 0});
  // Only the target moves and nothing is called on the component, so the new facing proves that
  // the target's position is read again on later frames.
  target.transform().setPosition({0, 0, -4});
  Run(1.0 / 60);
  ExpectNear(head.transform().forward(), {0, 0, -1});
}

}  // namespace
}  // namespace sky::game::test
