// Placements in the hierarchy: world and local round trips, re-parenting, showing and
// hiding subtrees, and the helpers that move and turn objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/math/math_expect.h"
#include "tests/engine/scene/scene_fixture.h"

namespace sky::test {
namespace {

using Hierarchy = SceneTest;

// Builds one parent and child and checks each setter against the getters on the other side: local
// values are set and read as world ones, then world values are set and read as local ones. Later
// checks build on the placements left by earlier ones, so the order of the steps matters.
TEST_F(Hierarchy, WorldAndLocalPlacementsRoundTrip) {
  GameObject& car = Make("car");
  car.transform().setPosition({1, 2, 3});
  car.transform().setRotation(Quat::Euler(0, 90, 0));
  car.transform().setLocalScale({2, 2, 2});
  GameObject& seat = Make("seat", &car.transform());
  seat.transform().setLocalPosition({1, 0, 0});
  // Worked by hand: right of a car turned 90 degrees is world back, doubled by its scale.
  EXPECT_TRUE(Near(seat.transform().position(), {1, 2, 1}));
  EXPECT_TRUE(Near(car.transform().forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(car.transform().right(), {0, 0, -1}));
  EXPECT_TRUE(Near(car.transform().up(), {0, 1, 0}));

  seat.transform().setPosition({5, 5, 5});
  EXPECT_TRUE(Near(seat.transform().position(), {5, 5, 5}));
  // The offset from the car is (4, 3, 2). Along the car's right (0, 0, -1), up and forward (1, 0,
  // 0) that is (-2, 3, 4), and halving it for the car's scale gives (-1, 1.5, 2).
  EXPECT_TRUE(Near(seat.transform().localPosition(), {-1, 1.5f, 2}));
  seat.transform().setLocalRotation(Quat::Euler(0, 0, 30));
  EXPECT_TRUE(SameRotation(seat.transform().rotation(), Quat::Euler(0, 90, 0) * Quat::Euler(0, 0, 30)));
  seat.transform().setRotation(Quat::Euler(10, 20, 30));
  EXPECT_TRUE(SameRotation(seat.transform().rotation(), Quat::Euler(10, 20, 30)));
  EXPECT_TRUE(SameAngles(seat.transform().eulerAngles(), {10, 20, 30}));
  // Yaw is the outermost turn in an Euler rotation, so the car's 90 degrees come straight off the
  // seat's 20, leaving -70 while pitch and roll stay as they were.
  EXPECT_TRUE(SameRotation(seat.transform().localRotation(), Quat::Euler(10, -70, 30)));
  EXPECT_TRUE(Near(seat.transform().lossyScale(), {2, 2, 2}));

  // A non-uniform, turned parent: points and directions still go there and back.
  GameObject& crane = Make("crane");
  crane.transform().SetPositionAndRotation({-4, 0, 9}, Quat::Euler(30, -45, 10));
  crane.transform().setLocalScale({1, 2, 3});
  GameObject& hook = Make("hook", &crane.transform());
  // Each p serves twice: as a world position given to the hook, and as a point or direction in the
  // crane's own space sent out and back. The point checks allow a wider tolerance of 1e-4.
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, -1, 2}, Vec3{-10, 4, 0.5f}}) {
    hook.transform().setPosition(p);
    EXPECT_TRUE(Near(hook.transform().position(), p, 1e-4f));
    EXPECT_TRUE(Near(crane.transform().InverseTransformPoint(crane.transform().TransformPoint(p)), p, 1e-4f));
    EXPECT_TRUE(Near(crane.transform().InverseTransformDirection(crane.transform().TransformDirection(p)), p));
  }
  // A vector takes scale and then rotation but no translation, so the crane's position (-4, 0, 9)
  // must not show up in the result.
  EXPECT_TRUE(Near(crane.transform().TransformVector({1, 1, 1}),
                   crane.transform().rotation() * Vec3{1, 2, 3}));
}

// World matrices are kept between reads: every change above must reach the ones below.
TEST_F(Hierarchy, AKeptWorldPlacementFollowsEveryChangeAbove) {
  GameObject& ship = Make("ship");
  GameObject& deck = Make("deck", &ship.transform());
  GameObject& crate = Make("crate", &deck.transform());
  deck.transform().setLocalPosition({0, 2, 0});
  crate.transform().setLocalPosition({1, 0, 0});
  EXPECT_TRUE(Near(crate.transform().position(), {1, 2, 0}));  // read, so kept
  // The steps add up: each starts from the placement the one before it left. After the move, turn
  // and scaling, for example, the crate's (1, 2, 0) within the ship is doubled to (2, 4, 0),
  // turned to (0, 4, -2) and shifted by 10 to (10, 4, -2). Reordering the rows changes the
  // expected values.
  struct Step {
    const char* what;
    void (*change)(GameObject& ship, GameObject& deck);
    Vec3 crateAt;
  } steps[] = {
      {"ship moved", [](GameObject& s, GameObject&) { s.transform().setPosition({10, 0, 0}); }, {11, 2, 0}},
      {"ship turned", [](GameObject& s, GameObject&) { s.transform().setRotation(Quat::Euler(0, 90, 0)); }, {10, 2, -1}},
      {"ship scaled", [](GameObject& s, GameObject&) { s.transform().setLocalScale({2, 2, 2}); }, {10, 4, -2}},
      {"deck raised", [](GameObject&, GameObject& d) { d.transform().setLocalPosition({0, 3, 0}); }, {10, 6, -2}},
      {"deck set loose", [](GameObject&, GameObject& d) { d.transform().SetParent(nullptr, false); }, {1, 3, 0}},
      {"deck back aboard", [](GameObject& s, GameObject& d) { d.transform().SetParent(&s.transform(), false); }, {10, 6, -2}},
  };
  for (const Step& step : steps) {
    step.change(ship, deck);
    // This read also keeps the new placement again, so the next step has a fresh stale value to
    // overturn. The matrix is checked as well, by sending the origin through it.
    EXPECT_TRUE(Near(crate.transform().position(), step.crateAt)) << step.what;
    EXPECT_TRUE(Near(crate.transform().localToWorldMatrix().MultiplyPoint3x4({}), step.crateAt)) << step.what;
  }
}

TEST_F(Hierarchy, SetParentKeepsTheWorldPlacementOrTheLocalOne) {
  GameObject& bike = Make("bike");
  bike.transform().SetPositionAndRotation({10, 0, 0}, Quat::Euler(0, 180, 0));
  bike.transform().setLocalScale({0.5f, 0.5f, 0.5f});
  GameObject& rider = Make("rider");
  rider.transform().SetPositionAndRotation({1, 2, 3}, Quat::Euler(0, 45, 0));

  rider.transform().SetParent(&bike.transform());  // keeps world placement
  EXPECT_EQ(rider.transform().parent(), &bike.transform());
  EXPECT_TRUE(Near(rider.transform().position(), {1, 2, 3}));
  EXPECT_TRUE(SameRotation(rider.transform().rotation(), Quat::Euler(0, 45, 0)));
  EXPECT_TRUE(Near(rider.transform().lossyScale(), {1, 1, 1}));
  // The offset (-9, 2, 3) turned back by 180 degrees is (9, 2, -3), and dividing by the bike's
  // scale of 0.5 gives (18, 4, -6).
  EXPECT_TRUE(Near(rider.transform().localPosition(), {18, 4, -6}));

  rider.transform().SetParent(nullptr);  // detaching keeps it too
  EXPECT_EQ(rider.transform().parent(), nullptr);
  EXPECT_TRUE(Near(rider.transform().position(), {1, 2, 3}));
  EXPECT_TRUE(Near(rider.transform().localScale(), {1, 1, 1}));
  EXPECT_EQ(bike.transform().childCount(), 0);

  // Detaching has made the local values equal the world ones, so (1, 2, 3) is now read in the
  // bike's space: halved to (0.5, 1, 1.5), turned to (-0.5, 1, -1.5), then moved by 10 along x.
  // The yaws add up to 45 + 180 = 225.
  rider.transform().SetParent(&bike.transform(), false);  // keeps the local placement
  EXPECT_TRUE(Near(rider.transform().localPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(rider.transform().position(), {9.5f, 1, -1.5f}));
  EXPECT_TRUE(SameRotation(rider.transform().rotation(), Quat::Euler(0, 225, 0)));
}

TEST_F(Hierarchy, TheChangeJournalNamesEachSetTransformOnceUntilCleared) {
  GameObject& car = Make("car");
  GameObject& wheel = Make("wheel", &car.transform());
  GameObject& crate = Make("crate");
  // The journal is static, shared by all transforms, so it is emptied after the setup to keep
  // earlier changes out of the lists below. The clear counter is static too, which is why it is
  // compared with a saved value and not with a fixed number.
  Transform::ClearChanged();
  const uint64_t clears = Transform::changeClears();
  // Collects names in journal order, which is the order of first change. Entries can be null and
  // are skipped, so any other reader of the list needs the same check.
  auto journaled = [] {
    std::vector<std::string> names;
    for (const Transform* t : Transform::Changed())
      if (t) names.push_back(t->gameObject().name());
    return names;
  };
  EXPECT_TRUE(journaled().empty());
  // Set twice, it is named once; a move above names the level that was set, not the child.
  car.transform().setPosition({1, 0, 0});
  car.transform().Rotate({0, 30, 0});
  EXPECT_EQ(journaled(), std::vector<std::string>{"car"});
  EXPECT_TRUE(car.transform().changed());
  EXPECT_FALSE(wheel.transform().changed());
  // A layer change and a re-parent are changes too; reading is not, nor the same layer.
  (void)wheel.transform().position();
  crate.setLayer(crate.layer());
  EXPECT_EQ(journaled(), std::vector<std::string>{"car"});
  crate.setLayer(5);
  wheel.transform().SetParent(nullptr);
  EXPECT_EQ(journaled(), (std::vector<std::string>{"car", "crate", "wheel"}));
  Transform::ClearChanged();
  EXPECT_EQ(Transform::changeClears(), clears + 1);
  EXPECT_TRUE(journaled().empty());
  EXPECT_FALSE(car.transform().changed());
  // A destroyed transform leaves the journal: what stays is still safe to read.
  crate.transform().setPosition({0, 2, 0});
  car.transform().setPosition({0, 3, 0});
  scene->Destroy(crate);
  // Destruction waits for the end of the frame, so one must run before the crate can drop out. The
  // car's entry survives that frame.
  scene->Frame(0.02f);
  EXPECT_EQ(journaled(), std::vector<std::string>{"car"});
}

TEST_F(Hierarchy, AnObjectCannotBecomeItsOwnAncestor) {
  GameObject& a = Make("a");
  GameObject& b = Make("b", &a.transform());
  GameObject& c = Make("c", &b.transform());
  // Tries a grandchild, a direct child and the object itself as the new parent. Each request is
  // ignored and leaves the existing links intact; a loop would leave the walk up to the root
  // without an end.
  a.transform().SetParent(&c.transform());
  a.transform().SetParent(&b.transform());
  b.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
  EXPECT_EQ(c.transform().parent(), &b.transform());
  EXPECT_EQ(&c.transform().root(), &a.transform());
  EXPECT_TRUE(c.transform().IsChildOf(a.transform()));
  EXPECT_FALSE(a.transform().IsChildOf(c.transform()));
}

TEST_F(Hierarchy, HidingAParentHidesItsChildrenAndRunsTheirDisableHooks) {
  GameObject& panel = MakeLogged("panel").gameObject();
  GameObject& button = MakeLogged("button", &panel.transform()).gameObject();
  GameObject& label = MakeLogged("label", &button.transform()).gameObject();
  GameObject& hint = MakeLogged("hint", &panel.transform()).gameObject();
  hint.SetActive(false);
  // Lets the first-frame hooks run, so that clearing the journal leaves just what the hiding below
  // causes.
  Frame();
  journal.Clear();

  panel.SetActive(false);
  // The hooks run inside SetActive, parent before child, with no frame needed. The hint is missing
  // because it was already hidden.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"panel.disable", "button.disable", "label.disable"}));
  // Hiding the panel leaves the button's own flag set; that flag is what brings it back when the
  // panel is shown again.
  EXPECT_TRUE(button.activeSelf());
  EXPECT_FALSE(button.activeInHierarchy());
  EXPECT_FALSE(label.activeInHierarchy());
  Frame();
  EXPECT_TRUE(journal.With("label.update").empty());

  journal.Clear();
  panel.SetActive(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"panel.enable", "button.enable", "label.enable"}));
  EXPECT_FALSE(hint.activeInHierarchy());  // hidden on its own, it stays hidden

  // Moving a shown object under a hidden one hides it; moving it out shows it again.
  journal.Clear();
  GameObject& drawer = Make("drawer");
  drawer.SetActive(false);
  label.transform().SetParent(&drawer.transform());
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"label.disable"}));
  label.transform().SetParent(nullptr);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"label.disable", "label.enable"}));
}

TEST_F(Hierarchy, ChildrenKeepTheirOrderAndCanBeFoundByPath) {
  GameObject& car = Make("car");
  GameObject& body = Make("body", &car.transform());
  GameObject& wheels = Make("wheels", &car.transform());
  GameObject& fl = Make("fl", &wheels.transform());
  EXPECT_EQ(car.transform().childCount(), 2);
  EXPECT_EQ(car.transform().GetChild(0), &body.transform());
  EXPECT_EQ(car.transform().GetChild(1), &wheels.transform());
  // An index past either end gives null, so callers can probe without checking the count first.
  EXPECT_EQ(car.transform().GetChild(2), nullptr);
  EXPECT_EQ(car.transform().GetChild(-1), nullptr);
  EXPECT_EQ(wheels.transform().GetSiblingIndex(), 1);
  EXPECT_EQ(car.transform().Find("wheels/fl"), &fl.transform());
  EXPECT_EQ(car.transform().Find("body"), &body.transform());
  EXPECT_EQ(car.transform().Find("wheels/rr"), nullptr);
  // An empty path finds nothing; it does not stand for the object itself.
  EXPECT_EQ(car.transform().Find(""), nullptr);
}

TEST_F(Hierarchy, MoveTurnAndLookHelpers) {
  Transform& t = Make("cam").transform();
  t.setRotation(Quat::Euler(0, 90, 0));
  t.Translate({0, 0, 2});  // along its own forward, which is world right
  EXPECT_TRUE(Near(t.position(), {2, 0, 0}));
  t.Translate({0, 0, 2}, Space::World);
  EXPECT_TRUE(Near(t.position(), {2, 0, 2}));

  t.Rotate({0, 0, 90});  // roll about its own forward
  EXPECT_TRUE(Near(t.up(), {0, 0, 1}));
  t.setRotation(Quat::Euler(0, 90, 0));
  t.Rotate({0, 0, 90}, Space::World);  // about world forward: its forward (world right) turns up
  EXPECT_TRUE(Near(t.forward(), {0, 1, 0}));
  EXPECT_TRUE(Near(t.up(), {-1, 0, 0}));

  t.setPosition({1, 0, 0});
  t.setRotation(Quat::identity());
  // Both position and facing turn about the pivot: (1, 0, 0) swings to (0, 0, -1), and forward
  // goes from +z to +x.
  t.RotateAround({0, 0, 0}, Vec3::up(), 90);
  EXPECT_TRUE(Near(t.position(), {0, 0, -1}));
  EXPECT_TRUE(Near(t.forward(), {1, 0, 0}));

  t.LookAt(Vec3{0, 0, 5});
  EXPECT_TRUE(Near(t.forward(), Vec3{0, 0, 6}.normalized()));
  // The target is a world point, so the direction is (3, 4, -1) minus the position (0, 0, -1),
  // which is (3, 4, 0). The right axis staying level shows that looking upward adds no roll.
  t.LookAt(Vec3{3, 4, -1});
  EXPECT_TRUE(Near(t.forward(), Vec3{3, 4, 0}.normalized()));
  EXPECT_NEAR(t.right().y, 0.0f, 1e-5f);
  Quat before = t.rotation();
  t.LookAt(t.position());  // nothing to look at: no change
  EXPECT_EQ(t.rotation(), before);
}

}  // namespace
}  // namespace sky::test
