// The on-foot camera: orbit and pitch limits, the pull-in in front of a wall, the firing
// framing, the aim test that kills the person under the crosshair, the crosshair images,
// standing still while paused, and the underwater overlay.
#include "game/camera/player_camera.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/gui.h"
#include "game/base/object_pool.h"
#include "game/base/object_pool_manager.h"
#include "game/base/status_in_game.h"
#include "game/base/weapon_system.h"
#include "game/base/weapon_system_manager.h"
#include "tests/game/player/player_fixture.h"

namespace sky::game::test {
namespace {

constexpr float kNear = 0.02f;  // metres: "settled" after a few seconds of smoothing

// Scene shared by the tests: a player at the origin and an unrotated camera behind it looking
// along +z, which is why targets stand at positive z. The expected numbers rest on the values set
// in the constructor and on the camera's own starting distance of 2.5 m, which is left as it is.
class PlayerCameraTest : public PlayerTest {
 protected:
  PlayerCameraTest() {
    scene->AddSystem(&physics);
    MakeHub(ControlMode::simple);
    player = &scene->CreateObject("Player");
    player->setTag("Player");
    // The line-of-sight mask below holds only the default layer, so the player's own layer can't
    // pull the camera in.
    player->setLayer(layers::kIgnoreRaycast);
    GameObject& cameraObject = scene->CreateObject("MainCamera");
    cameraObject.setTag(kMainCameraTag);
    cameraObject.transform().setPosition({0, 1.5f, -3});
    cameraObject.AddComponent<Camera>();
    orbit = &cameraObject.AddComponent<PlayerCamera>();
    orbit->targetOffset = {0, 1.5f, 0};
    orbit->lineOfSightMask = layers::Mask(layers::kDefault);
    // Both firing values differ from the normal framing, so a switch that changed only one of them
    // would show.
    orbit->ShotingCameraDistanc = 1.2f;
    orbit->ShootingtargetOffset = {0.5f, 1.6f, 0};
  }
  ~PlayerCameraTest() override {
    // The scene still points at `physics`, a member of this class that is destroyed before the
    // base class's members. Resetting the scene here ends it while the physics system still
    // exists.
    scene.reset();
    // The overlay is global state that outlives the scene; whatever was queued must not reach the
    // next test.
    gui::DiscardOverlay();
  }

  Transform& cam() { return orbit->transform(); }

  // `size` is the full extent, centred on `centre`: a depth of 0.2 at z = -1.5 spans -1.6 to -1.4.
  GameObject& Box(const char* name, Vec3 centre, Vec3 size, const char* tag = "Untagged") {
    GameObject& box = scene->CreateObject(name);
    box.setTag(tag);
    box.transform().setPosition(centre);
    box.AddComponent<BoxCollider>().setSize(size);
    return box;
  }

  // A person on the camera's line of fire, with hit points and a first child.
  GameObject& Person(const char* tag, Vec3 position) {
    GameObject& person = scene->CreateObject("Person");
    person.setTag(tag);
    person.transform().setPosition(position);
    auto& capsule = person.AddComponent<CapsuleCollider>();
    capsule.setRadius(0.4f);
    capsule.setHeight(1.8f);
    person.AddComponent<StatusInGame>();
    // Being child 0, the anchor marks where blood is expected; an effect attached later becomes
    // child 1.
    GameObject& anchor = scene->CreateObject("BloodAnchor", &person.transform());
    anchor.transform().setLocalPosition({0, 0.3f, 0});
    return person;
  }

  // This frame's overlay, drawn into a list.
  UiDrawList OverlayOfOneFrame() {
    // Earlier frames may have queued drawing of their own. Dropping it first leaves exactly one
    // frame's commands in the list.
    gui::DiscardOverlay();
    Frames(1);
    UiDrawList list;
    list.Clear(gui::screenWidth(), gui::screenHeight());
    gui::FlushOverlay(list);
    return list;
  }

  PhysicsSystem physics;
  GameObject* player = nullptr;
  PlayerCamera* orbit = nullptr;
};

void ExpectNear(Vec3 got, Vec3 want, float tolerance = kNear) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST_F(PlayerCameraTest, SettlesBehindTheLookPointAtTheWantedDistanceAndFollowsThePlayer) {
  // Camera motion stops while this flag is set, so the camera has to clear it at its start or it
  // would never settle here.
  GlobalConstant::isPause = true;  // left from the last play
  RunFor(3);
  EXPECT_FALSE(GlobalConstant::isPause);
  // The fixture never assigns `target`; the camera has to find the player itself.
  EXPECT_EQ(orbit->target.get(), player);
  // Look point (0, 1.5, 0); 2.5 m back, nudged 0.1 m forward.
  ExpectNear(cam().position(), {0, 1.5f, -2.4f});
  // The distance excludes the 0.1 m forward nudge, so it reads 2.5 while the camera sits 2.4 m
  // back.
  EXPECT_NEAR(orbit->currentDistance(), 2.5f, kNear);

  player->transform().setPosition({10, 0, 4});
  RunFor(3);
  ExpectNear(cam().position(), {10, 1.5f, 1.6f});
}

TEST_F(PlayerCameraTest, StartsFromItsOwnOrientationReadingASlightUpwardTiltAsNegativePitch) {
  // A tilt of -10 degrees is the same rotation as 350. Taken as 350 it would lie beyond the upper
  // pitch limit of 60 and the view would jump on the first frame.
  cam().setEulerAngles({-10, 75, 0});
  Frames(1);
  EXPECT_NEAR(orbit->x, 75.0f, 1e-3f);
  EXPECT_NEAR(orbit->y, -10.0f, 1e-3f);
}

TEST_F(PlayerCameraTest, PitchInputStopsAtTheLimitsAndLookingUpBringsTheCameraCloser) {
  // The panel is open at the start of a play and holds back look input, so it must be closed
  // before mouse movement counts.
  GlobalConstant::isGuidePanel = false;
  for (int frame = 0; frame < 30; ++frame) {
    Input::AddMouseDelta({0, 50});  // up: the pitch falls
    Frames(1);
  }
  // `y` is the wanted pitch and meets its limit exactly; `ySmooth` eases towards it, hence the
  // wait before that one is checked.
  EXPECT_FLOAT_EQ(orbit->y, -40.0f);
  RunFor(3);
  EXPECT_NEAR(orbit->ySmooth, -40.0f, 0.01f);
  // Looking up costs one metre for every 30 degrees: at -40 the distance is 2.5 - 1.33 = 1.17 m.
  EXPECT_NEAR(orbit->currentDistance(), 2.5f - 40.0f / 30.0f, kNear);

  for (int frame = 0; frame < 30; ++frame) {
    Input::AddMouseDelta({20, -50});
    Frames(1);
  }
  EXPECT_FLOAT_EQ(orbit->y, 60.0f);
  // 600 pixels in total give 600 x 0.1 x 150 x 0.02 = 180 degrees.
  EXPECT_NEAR(orbit->x, 30 * 20 * 0.1f * 150 * 0.02f, 1e-2f) << "yaw: pixels x 0.1 x speed x 0.02, per frame";
  RunFor(3);
  EXPECT_NEAR(cam().eulerAngles().x, 60.0f, 0.05f);
  EXPECT_NEAR(orbit->currentDistance(), 2.5f, kNear) << "looking down does not push the camera out";
}

TEST_F(PlayerCameraTest, LookInputWaitsWhileTheObjectivePanelIsOpen) {
  // Without the panel open, the zero angles below would say nothing about the panel, so the test
  // stops here if that start state changes.
  ASSERT_TRUE(GlobalConstant::isGuidePanel);  // open at the start of a play
  for (int frame = 0; frame < 10; ++frame) {
    Input::AddMouseDelta({40, 40});
    Frames(1);
  }
  EXPECT_FLOAT_EQ(orbit->x, 0.0f);
  EXPECT_FLOAT_EQ(orbit->y, 0.0f);
}

TEST_F(PlayerCameraTest, AWallBetweenPlayerAndCameraPullsTheCameraInFrontOfIt) {
  Box("Wall", {0, 2.5f, -1.5f}, {10, 5, 0.2f});  // face towards the player at z = -1.4
  RunFor(3);
  // Measured from the look point at z = 0 to the wall's near face. The camera then gets the usual
  // 0.1 m nudge, from -1.4 to -1.3.
  EXPECT_NEAR(orbit->lastLineOfSight(), 1.4f, 1e-3f);
  ExpectNear(cam().position(), {0, 1.5f, -1.3f});
  EXPECT_GT(cam().position().z, -1.4f) << "in front of the wall";
}

TEST_F(PlayerCameraTest, WithAnEmptyLineOfSightMaskTheCameraNeverPullsIn) {
  Box("Wall", {0, 2.5f, -1.5f}, {10, 5, 0.2f});
  // Same wall as in the test above; only the mask differs, and the camera settles at -2.4, beyond
  // the wall.
  orbit->lineOfSightMask = 0;
  RunFor(3);
  ExpectNear(cam().position(), {0, 1.5f, -2.4f});
}

TEST_F(PlayerCameraTest, FiringSwitchesFramingInTheSameFrameAndReleaseRestoresTheStartFraming) {
  // Lets the camera start and record its normal framing before firing begins.
  Frames(2);
  GlobalConstant::shootPos = true;
  Frames(1);
  // Distance and offset switch at once and can be compared exactly after one frame; the position
  // is eased, so it is checked only after three seconds.
  EXPECT_FLOAT_EQ(orbit->cameraDistance, 1.2f);
  EXPECT_EQ(orbit->targetOffset, (Vec3{0.5f, 1.6f, 0}));
  RunFor(3);
  // 1.2 m back from (0, 1.6, 0), 0.5 m to the right and 0.1 m forward in camera space.
  ExpectNear(cam().position(), {0.5f, 1.6f, -1.1f});

  orbit->cameraDistance = 7;  // changed meanwhile by someone else
  GlobalConstant::shootPos = false;
  Frames(1);
  // Back to 2.5, not 7: release restores the framing recorded at the start, whatever was written
  // to the fields meanwhile.
  EXPECT_FLOAT_EQ(orbit->cameraDistance, 2.5f);
  EXPECT_EQ(orbit->targetOffset, (Vec3{0, 1.5f, 0}));
}

TEST_F(PlayerCameraTest, AShotAtAPersonKillsItOnceAndPutsBloodOnItsFirstChild) {
  // These services are here for the blood effect. The bone test below fires without them or any
  // effect set and still expects the kill.
  GameObject& services = scene->CreateObject("WeaponSystem");
  services.AddComponent<ObjectPoolManager>();
  services.AddComponent<WeaponSystemManager>();
  const Template* blood = templates::Register("CameraTestBlood", [](GameObject& o) { o.AddComponent<ObjectPool>(); });
  orbit->hiteEffect = {blood};
  for (const char* tag : {"Human", "staticEnemy"}) {
    SCOPED_TRACE(tag);
    GameObject& person = Person(tag, {0, 1.5f, 6});
    auto* status = person.GetComponent<StatusInGame>();
    // Time for the camera to settle and aim. The person is detected without a shot, and detection
    // alone must leave the hit points at 100.
    RunFor(1);
    EXPECT_TRUE(orbit->personInFront());
    EXPECT_FLOAT_EQ(status->hp, 100.0f) << "no shot, no harm";

    // A one-shot request: the test raises the flag and the camera lowers it in the same frame.
    GlobalConstant::isFireing = true;
    Frames(1);
    EXPECT_FALSE(GlobalConstant::isFireing);
    EXPECT_FLOAT_EQ(status->hp, 0.0f);
    // The anchor plus one effect; a second effect from the same shot would make three.
    ASSERT_EQ(person.transform().childCount(), 2) << "the blood effect hangs on the person";
    const Transform* effect = person.transform().GetChild(1);
    EXPECT_EQ(effect->gameObject().sourceTemplate(), blood);
    ExpectNear(effect->position(), person.transform().GetChild(0)->position(), 1e-4f);

    // Restoring the hit points exposes a shot that lingers, as any later frame applying it would
    // bring them back to 0.
    status->hp = 100;
    Frames(5);
    EXPECT_FLOAT_EQ(status->hp, 100.0f) << "one shot kills once";
    // Destruction takes effect at the end of a frame, so one must pass before the next tag's
    // person takes the same place.
    scene->Destroy(person);
    Frames(1);
  }
}

TEST_F(PlayerCameraTest, AShotOnAShapeOnAPersonsBoneReachesThePersonsOwnHitPoints) {
  // The person's root carries the tag and the hit points; the only shape it has sits on a
  // bone two levels down, as a ragdoll's do.
  GameObject& person = scene->CreateObject("Person");
  person.setTag("Human");
  person.transform().setPosition({0, 0, 6});
  auto& status = person.AddComponent<StatusInGame>();
  GameObject& hips = scene->CreateObject("Body", &person.transform());
  hips.transform().setLocalPosition({0, 1.0f, 0});
  GameObject& chest = scene->CreateObject("Chest", &hips.transform());
  // Heights add up to 0 + 1.0 + 0.5 = 1.5 m, level with the camera's line of fire, so the ray
  // meets this shape.
  chest.transform().setLocalPosition({0, 0.5f, 0});
  chest.AddComponent<CapsuleCollider>().setRadius(0.5f);
  RunFor(1);
  EXPECT_TRUE(orbit->personInFront());
  GlobalConstant::isFireing = true;
  Frames(1);
  EXPECT_FLOAT_EQ(status.hp, 0.0f);
}

TEST_F(PlayerCameraTest, AShotAtAnythingElseOrIntoTheSkyIsDiscarded) {
  GlobalConstant::isFireing = true;
  Frames(1);
  EXPECT_FALSE(GlobalConstant::isFireing) << "the ray hits nothing: the shot is spent";
  // A person stepping under the crosshair later is not killed by that old shot.
  GameObject& person = Person("Human", {0, 1.5f, 6});
  Frames(3);
  EXPECT_FLOAT_EQ(person.GetComponent<StatusInGame>()->hp, 100.0f);
  scene->Destroy(person);
  Frames(1);

  GameObject& wall = Box("Building", {0, 2, 8}, {10, 4, 1}, "Building");
  Frames(1);
  GlobalConstant::isFireing = true;
  Frames(1);
  EXPECT_FALSE(GlobalConstant::isFireing);
  // The wall is what the ray meets now. A ray that hits nothing leaves the previous answer
  // standing, as the crosshair test below shows.
  EXPECT_FALSE(orbit->personInFront());
  (void)wall;
}

TEST_F(PlayerCameraTest, TheCrosshairIsCentredAndTurnsToTheSecondImageOnceAPersonWasInTheLineOfFire) {
  // Odd sizes make the rounding visible: the halves are 16 and 12, not 16.5 and 12.5.
  orbit->crosshairImage = Texture2D::Solid(33, 25, Colour::white());
  orbit->crosshairImage2 = Texture2D::Solid(33, 25, Colour{1, 0, 0, 1});
  Frames(1);
  UiDrawList list = OverlayOfOneFrame();
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].texture, orbit->crosshairImage);
  // Integer halves: (w / 2 - 33 / 2, h / 2 - 25 / 2).
  Vec2 corner = list.vertices()[0].position;
  // Takes the smallest x and y over all vertices, so the corner doesn't depend on the order they
  // were emitted in.
  for (const UiVertex& v : list.vertices()) corner = {std::min(corner.x, v.position.x), std::min(corner.y, v.position.y)};
  EXPECT_FLOAT_EQ(corner.x, float(gui::screenWidth() / 2 - 16));
  EXPECT_FLOAT_EQ(corner.y, float(gui::screenHeight() / 2 - 12));
  // The covered area equals the image's own 825 pixels, so it is drawn unscaled.
  EXPECT_FLOAT_EQ(list.CoveredArea(), 33.0f * 25.0f);

  GameObject& person = Person("Human", {0, 1.5f, 6});
  Frames(1);
  EXPECT_EQ(OverlayOfOneFrame().commands()[0].texture, orbit->crosshairImage2);
  person.transform().setPosition({50, 0, 6});  // out of the line of fire: the ray hits nothing
  RunFor(0.2);
  // A miss keeps the last result, so the second image stays until the ray meets something that is
  // not a person.
  EXPECT_EQ(OverlayOfOneFrame().commands()[0].texture, orbit->crosshairImage2);
  Box("Building", {0, 2, 8}, {10, 4, 1});
  Frames(1);
  EXPECT_EQ(OverlayOfOneFrame().commands()[0].texture, orbit->crosshairImage);
}

TEST_F(PlayerCameraTest, TheCrosshairHidesWhileAnythingCoversThePlay) {
  orbit->crosshairImage = Texture2D::Solid(16, 16, Colour::white());
  Frames(1);
  // Each flag is raised alone and lowered again, and the crosshair must return before the next one
  // is tried.
  for (bool* flag : {&GlobalConstant::isGameOver, &GlobalConstant::isOnGunShopingPoint, &GlobalConstant::isPause,
                     &GlobalConstant::isguide, &GlobalConstant::isSucess}) {
    *flag = true;
    EXPECT_TRUE(OverlayOfOneFrame().empty());
    *flag = false;
    EXPECT_FALSE(OverlayOfOneFrame().empty());
  }
}

TEST_F(PlayerCameraTest, TheCameraStandsStillWhilePausedOrOverAndWithoutAPlayer) {
  RunFor(2);
  for (bool* flag : {&GlobalConstant::isPause, &GlobalConstant::isGameOver}) {
    const Vec3 before = cam().position();
    *flag = true;
    // Moving the player gives a camera that still follows somewhere to go. On the second pass no
    // frame has run since the first flag was lowered, so the player is then 6 m from where the
    // camera settled.
    player->transform().setPosition(player->transform().position() + Vec3{3, 0, 0});
    RunFor(1);
    EXPECT_EQ(cam().position(), before);
    *flag = false;
  }
  scene->Destroy(*player);
  Frames(1);  // gone at the end of this frame
  // Read after the frame that removes the player, since the camera may still follow during that
  // frame.
  const Vec3 before = cam().position();
  RunFor(1);
  EXPECT_EQ(cam().position(), before);
}

// The sea always tints the view; a pool (surface at 18 m) only with the eye under its
// surface; and an eye that would sit in the surface layer is kept out of it.
TEST_F(PlayerCameraTest, TheUnderwaterOverlayShowsInTheSeaAndUnderAPoolsSurfaceOnly) {
  // This trigger volume around the eye is what overlaps the water boxes.
  auto& volume = orbit->gameObject().AddComponent<SphereCollider>();
  volume.setIsTrigger(true);
  volume.setRadius(0.2f);
  GameObject& overlay = scene->CreateObject("WaterImage");
  overlay.SetActive(false);
  orbit->waterImage = &overlay;
  RunFor(2);
  // Turns a wanted eye height into a player height: with an eye 1.5 m over the feet, 16.5 m puts
  // the player at 15.
  const float rise = cam().position().y - player->transform().position().y;  // eye over the feet
  struct Case {
    const char* tag;
    float eye;  // wanted eye height, m
    bool shown;
  };
  for (const Case& c : {Case{"water", 2.0f, true}, Case{"water", 30.0f, true}, Case{"pool", 16.5f, true},
                        Case{"pool", 19.5f, false}, Case{"Untagged", 2.0f, false}}) {
    SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.eye));
    player->transform().setPosition({0, c.eye - rise, 0});
    RunFor(2);
    // Centred on the eye and reaching 20 m each way, the box encloses the camera in every case, so
    // only the tag and the eye's height decide.
    GameObject& water = Box("Water", cam().position(), {40, 40, 40}, c.tag);
    water.GetComponent<BoxCollider>()->setIsTrigger(true);
    Frames(3);
    EXPECT_EQ(overlay.activeSelf(), c.shown);
    // Moved away before it is destroyed, so the overlay is seen to go off because the camera left
    // the volume.
    water.transform().setPosition({0, -500, 0});
    Frames(3);
    EXPECT_FALSE(overlay.activeSelf());
    scene->Destroy(water);
    Frames(1);
  }
  // Eyes wanted just above and just under the pool's surface end up clear of it.
  for (float wanted : {18.05f, 17.95f}) {
    SCOPED_TRACE(wanted);
    player->transform().setPosition({0, wanted - rise, 0});
    // The box spans 8 to 28 m, so the eye is inside it on both sides of the 18 m surface; the
    // box's top is not the water level.
    GameObject& pool = Box("Pool", {0, 18, 0}, {40, 20, 40}, "pool");
    pool.GetComponent<BoxCollider>()->setIsTrigger(true);
    RunFor(2);
    const float eye = cam().position().y;
    // The eye must end at 18.29 m or higher, or at 17.61 m or lower. Either side is accepted, but
    // the overlay has to match the side it ended on.
    EXPECT_TRUE(eye >= 18.0f + 0.29f || eye <= 18.0f - 0.39f) << eye;
    EXPECT_EQ(overlay.activeSelf(), eye < 18.0f);
    scene->Destroy(pool);
    Frames(1);
  }
}

}  // namespace
}  // namespace sky::game::test
