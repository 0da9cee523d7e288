// The player's input: camera-relative moves in both schemes, firing with its turn and
// first-shot countdown (standing still while it runs), the muzzle flash, sprinting, the
// swimming sound, the jump latch, fight and shoot control with the gun models, the gym key
// and the scene handlers.
#include "game/player/third_person_user_control.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/motor/third_person_character.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "game/base/data.h"
#include "tests/game/player/player_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::game::test {

using sky::test::ExpectLog;
namespace {

// The tolerance is per axis and absolute. It absorbs the rounding left when a heading such as 90
// degrees goes through sine and cosine, where a zero can come out as a tiny number.
constexpr float kEps = 1e-4f;

// The checks are non-fatal, so a wrong vector reports each axis that is off. A failure points into
// this helper, which is why the table-driven tests add a SCOPED_TRACE naming their case.
void ExpectVec(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, kEps);
  EXPECT_NEAR(got.y, want.y, kEps);
  EXPECT_NEAR(got.z, want.z, kEps);
}

// MakePlayer fills the pointers below, and the gun helpers dereference them unchecked, so it has
// to run first. FreshScene destroys the objects they point to, so after it MakePlayer must be
// called again before they are used.
class UserControlTest : public PlayerTest {
 protected:
  // A player with three gun models and their muzzle flashes, a motor, an animator, and a
  // main camera pitched down 30 degrees and turned to yaw 90 (looking along +x).
  ThirdPersonUserControl& MakePlayer(ControlMode mode, bool withCamera = true) {
    MakeHub(mode);
    if (withCamera) camera = &MakeMainCamera({-3, 2, 0}, {30, 90, 0});
    player = &scene->CreateObject("Player");
    player->setTag("Player");
    animator = &player->AddComponent<Animator>();
    // No body: the motor moves nothing, so the tests read the commands it was given. It
    // says so once it is asked to move.
    sky::test::AllowLog(LogLevel::Warning, "needs a Rigidbody and a CapsuleCollider; it does not move");
    motor = &player->AddComponent<ThirdPersonCharacter>();
    control = &player->AddComponent<ThirdPersonUserControl>();
    // The models and flashes are paired by index: gun i uses GunsObjects[i] and firMuzzules[i].
    // Both start hidden, so a later test that finds one active knows it was switched on.
    for (int gun = 0; gun < 3; ++gun) {
      GameObject& model = scene->CreateObject("Gun" + std::to_string(gun), &player->transform());
      model.SetActive(false);
      GameObject& flash = scene->CreateObject("Flash" + std::to_string(gun), &model.transform());
      flash.SetActive(false);
      control->GunsObjects.push_back(&model);
      control->firMuzzules.push_back({&flash, 0.1f});
    }
    // This frame lets the control start. It clears part of the global state, so tests raise flags
    // such as isShootControlOn after MakePlayer; set earlier, they would be lost.
    Frames(1);
    return *control;
  }

  // Runs until `count` more physics steps have been taken.
  void Steps(int count) {
    // A frame of 1/60 s is shorter than the 0.02 s physics step, so a frame adds at most one step
    // and the loop stops exactly on the count. Tests that compare countdowns or numbers of moves
    // depend on that.
    const int64_t end = Time::physicsStepCount() + count;
    while (Time::physicsStepCount() < end) Frames(1);
  }

  // This reads the model's own switch, not whether its parents are active.
  bool GunShown(int gun) const { return control->GunsObjects[size_t(gun)]->activeSelf(); }
  int GunsShown() const { return GunShown(0) + GunShown(1) + GunShown(2); }
  // The index is the current gun and has no bounds check, so this is usable only while CurrrentGun
  // is 0 to 2.
  bool FlashShown() const { return control->firMuzzules[size_t(GlobalConstant::CurrrentGun)].firMuzzul->activeSelf(); }

  Camera* camera = nullptr;
  GameObject* player = nullptr;
  Animator* animator = nullptr;
  ThirdPersonCharacter* motor = nullptr;
  ThirdPersonUserControl* control = nullptr;
};

TEST_F(UserControlTest, StartClearsTheControlStateLeftFromTheLastPlay) {
  // The flags are raised before the player exists, as if left by an earlier play. The single frame
  // inside MakePlayer is what must lower them.
  GlobalConstant::isReloadingTime = GlobalConstant::isShootControlOn = GlobalConstant::shootPos = true;
  MakePlayer(ControlMode::simple);
  EXPECT_FALSE(GlobalConstant::isReloadingTime);
  EXPECT_FALSE(GlobalConstant::isShootControlOn);
  EXPECT_FALSE(GlobalConstant::shootPos);
  EXPECT_EQ(control->TPSCamera.get(), camera);
}

// The move is the stick along the camera's flattened forward and its right; a guide text
// stops the touch stick only.
TEST_F(UserControlTest, MovesAlongTheCameraHeadingWithTheGuideStoppingOnlyTheTouchStick) {
  // With the camera at yaw 90 and pitch 30, forward is about (0.87, -0.5, 0). It must be levelled
  // and brought back to length 1, or a full push would give 0.87. For h -0.5 and v 0.5 the sum is
  // 0.5 * (1, 0, 0) - 0.5 * (0, 0, -1) = (0.5, 0, 0.5), so a half push stays a weaker move.
  struct Case {
    ControlMode mode;
    float h, v;
    bool guide;
    Vec3 move;
  } cases[] = {
      {ControlMode::simple, 0, 1, false, {1, 0, 0}},    // forward: the camera's heading, level
      {ControlMode::simple, 1, 0, false, {0, 0, -1}},   // right of a camera looking along +x
      {ControlMode::simple, 0, 1, true, {1, 0, 0}},     // the keyboard ignores the guide
      {ControlMode::touch, -0.5f, 0.5f, false, {0.5f, 0, 0.5f}},
      {ControlMode::touch, 0, 1, true, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scheme " << int(c.mode) << " h " << c.h << " v " << c.v << " guide " << c.guide);
    FreshScene();
    MakePlayer(c.mode);
    // FreshScene does not reset GlobalConstant, so the guide flag of the previous case would carry
    // over if it were not written here for true and false alike.
    GlobalConstant::isguide = c.guide;
    Input::SetAxis("Horizontal", c.h);
    Input::SetAxis("Vertical", c.v);
    Steps(2);
    ExpectVec(control->lastMove(), c.move);
    Input::ClearAxisOverride("Horizontal");
    Input::ClearAxisOverride("Vertical");
  }
}

TEST_F(UserControlTest, WithoutAMainCameraItWarnsAndMovesAlongTheWorldAxes) {
  // The expectation comes before MakePlayer because the warning is already logged during the frame
  // that MakePlayer runs.
  sky::test::ExpectLog(LogLevel::Warning, "no main camera found");
  MakePlayer(ControlMode::simple, /*withCamera=*/false);
  EXPECT_TRUE(LoggedContaining(ThirdPersonUserControl::kNoCameraWarning));
  Input::SetAxis("Vertical", 1);
  Input::SetAxis("Horizontal", 1);
  Steps(1);
  // Vertical maps to world z and horizontal to world x. The diagonal is passed on with length
  // 1.41; it is not cut to 1 at this point.
  ExpectVec(control->lastMove(), {1, 0, 1});
}

TEST_F(UserControlTest, FiringTurnsToTheAimHeadingAndHoldsThePlayerUntilTheFirstShotCountdownRunsOut) {
  MakePlayer(ControlMode::touch);
  GlobalConstant::isShootControlOn = true;
  GlobalConstant::ammoCount = 5;
  // Yaw 270 faces away from the camera's heading, so ending at 100 can only come from the aiming
  // turn.
  player->transform().setEulerAngles({0, 270, 0});
  Input::SetAxis("Vertical", 1);
  Input::SetButton("Fire1", true);
  // The counter is read before any further frame runs, so a move sent in the very first firing
  // step would show up in the comparison.
  const int64_t moves = control->movesSent();
  Steps(39);  // 0.78 s of the 0.8 s countdown
  EXPECT_EQ(control->movesSent(), moves) << "no move while the countdown runs";
  EXPECT_TRUE(GlobalConstant::shootPos);
  EXPECT_TRUE(animator->GetBool("isShooting"));
  EXPECT_NEAR(player->transform().eulerAngles().y, 100.0f, 1e-3f) << "camera heading 90 plus 10";
  // 0.8 - 39 * 0.02 = 0.02. No other component here touches the countdown, so the control itself
  // must be counting it down.
  EXPECT_NEAR(GlobalConstant::firtFireTime, 0.02f, 1e-4f);

  // The countdown goes from 0.02 to about 0, then -0.02, then -0.04. Rounding can leave the second
  // value on either side of zero, so the extra steps keep the result independent of it.
  Steps(3);
  EXPECT_GT(control->movesSent(), moves) << "walks and fires once the countdown is below 0";
  // The move still follows the camera's heading of 90, although the player's body is now turned to
  // 100.
  ExpectVec(control->lastMove(), {1, 0, 0});

  Input::SetButton("Fire1", false);
  Steps(1);
  EXPECT_FALSE(GlobalConstant::shootPos);
  EXPECT_FALSE(animator->GetBool("isShooting"));
}

TEST_F(UserControlTest, AWalkingPlayerStopsWhereItStandsForTheFirstShotCountdown) {
  // The stand-in walker holds no gun models, so the shot after the countdown finds no flash.
  sky::test::AllowLog(LogLevel::Warning, "no muzzle flash for gun 0");
  // A real body on a floor: the motor walks it by setting its velocity.
  PhysicsSystem physics;
  // MakePlayer is not used here, as its motor has no body and could not show whether the player
  // really stops. The fixture's pointers therefore stay null, and this test works through its own
  // references.
  scene->AddSystem(&physics);
  GameObject& floor = scene->CreateObject("Floor");
  // A box 1 m high centred at -0.5 puts the floor's top at y 0. It reaches 50 m each way, far more
  // than the run needs.
  floor.transform().setPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().setSize({100, 1, 100});
  MakeHub(ControlMode::touch);
  MakeMainCamera({-3, 2, 0}, {30, 90, 0});
  GameObject& walker = scene->CreateObject("Player");
  ThirdPersonCharacter& walkerMotor = AddThirdPersonCharacter(walker);
  auto& walkerControl = walker.AddComponent<ThirdPersonUserControl>();
  Input::SetAxis("Vertical", 1);
  Steps(50);  // a second of running along +x
  ASSERT_GT(walker.transform().position().x, 3.0f);

  GlobalConstant::isShootControlOn = true;
  GlobalConstant::ammoCount = 5;
  Input::SetButton("Fire1", true);
  const int64_t moves = walkerControl.movesSent();
  Steps(1);  // the step that starts the countdown stops the run
  // The position is taken after the first firing step, so the distance covered in that step is not
  // held against the 2 cm allowed for the next 37.
  const Vec3 stoppedAt = walker.transform().position();
  Steps(37);
  EXPECT_EQ(walkerControl.movesSent(), moves) << "the player's move waits for the countdown";
  EXPECT_LT((walker.transform().position() - stoppedAt).magnitude(), 0.02f);
  EXPECT_LT(walkerMotor.forwardAmount(), 0.01f) << "no run animation on the spot";
  // One step and 37 more take 0.76 s off the 0.8 s, so about 0.04 s is left. The four steps that
  // follow bring it to about -0.04 and the walk resumes.
  EXPECT_GT(GlobalConstant::firtFireTime, 0.0f);

  Steps(4);
  EXPECT_GT(walkerControl.movesSent(), moves);
  Input::SetButton("Fire1", false);
  // The physics system is local to this test, while the scene lives until the fixture is torn
  // down. The scene has to let go of it before it is destroyed.
  scene->RemoveSystem(&physics);
}

TEST_F(UserControlTest, TouchFireWithoutAmmunitionNeitherTurnsNorStopsTheWalk) {
  MakePlayer(ControlMode::touch);
  GlobalConstant::isShootControlOn = true;
  GlobalConstant::ammoCount = 0;
  player->transform().setEulerAngles({0, 270, 0});
  Input::SetAxis("Vertical", 1);
  Input::SetButton("Fire1", true);
  const int64_t moves = control->movesSent();
  Steps(5);
  // One move per step, exactly: a single step held back by the trigger would make the count fall
  // short.
  EXPECT_EQ(control->movesSent(), moves + 5);
  EXPECT_FALSE(GlobalConstant::shootPos);
  EXPECT_FALSE(animator->GetBool("isShooting"));
  EXPECT_NEAR(player->transform().eulerAngles().y, 270.0f, 1e-3f);
  // The countdown must still be full. If an empty gun used it up, the first shot after picking up
  // ammunition would come without its delay.
  EXPECT_FLOAT_EQ(GlobalConstant::firtFireTime, 0.8f);
}

TEST_F(UserControlTest, TheKeyboardFiresInFightControlWithoutAmmunitionAndPicksThePistolAnimation) {
  MakePlayer(ControlMode::simple);
  // This flag swaps the animation parameter: firing raises isPistol in place of isShooting, and
  // releasing the key lowers it again. Shoot control stays off throughout, and ammoCount keeps its
  // reset value.
  GlobalConstant::isPistol = true;
  Input::SetKey(KeyCode::V, true);
  Steps(2);
  EXPECT_TRUE(GlobalConstant::shootPos);
  EXPECT_TRUE(animator->GetBool("isPistol"));
  EXPECT_FALSE(animator->GetBool("isShooting"));
  Input::SetKey(KeyCode::V, false);
  Steps(1);
  EXPECT_FALSE(GlobalConstant::shootPos);
  EXPECT_FALSE(animator->GetBool("isPistol"));
}

TEST_F(UserControlTest, TheMuzzleFlashShowsOncePerFireIntervalAndNeverWhileReloading) {
  MakePlayer(ControlMode::simple);
  GlobalConstant::firtFireTime = -1;  // the countdown has run out
  Input::SetKey(KeyCode::V, true);
  int shows = 0;
  bool wasShown = false;
  for (int frame = 0; frame < 60; ++frame) {  // one second
    Frames(1);
    // Counting the change from hidden to shown makes a flash that lasts several frames count once.
    // The 0.1 s interval is 6 frames, giving 10 shows in 60 frames. If rounding stretches it to 7
    // frames, about 8.6 fit, hence the range of 8 to 10.
    if (FlashShown() && !wasShown) ++shows;
    wasShown = FlashShown();
  }
  EXPECT_GE(shows, 8);
  EXPECT_LE(shows, 10);

  // V stays held, so reloading is the one thing that can suppress the flash. The 30 frames cover
  // five intervals, and the first is checked too, so a flash still showing must go at once.
  GlobalConstant::isReloadingTime = true;
  bool everShown = false;
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    everShown |= FlashShown();
  }
  EXPECT_FALSE(everShown);
  EXPECT_TRUE(animator->GetBool("isReloading"));
}

// Sprint: forward at the fast multiplier whenever the key or button is held with stamina
// left; the touch button also waits for the guide text to go.
TEST_F(UserControlTest, SprintNeedsStaminaAlwaysRunsForwardAndOnTouchWaitsForTheGuide) {
  struct Case {
    ControlMode mode;
    float stamina;
    bool guide;
    bool sprints;
  } cases[] = {
      {ControlMode::simple, 50, false, true},
      {ControlMode::simple, 0, false, false},
      {ControlMode::simple, 50, true, true},
      {ControlMode::touch, 50, false, true},
      {ControlMode::touch, 0, false, false},
      {ControlMode::touch, 50, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scheme " << int(c.mode) << " stamina " << c.stamina << " guide " << c.guide);
    FreshScene();
    MakePlayer(c.mode);
    GlobalConstant::playerStamina = c.stamina;
    GlobalConstant::isguide = c.guide;
    // A plain move would be (-1, 0, 0) here, so the forward (1, 0, 0) expected below shows that
    // sprinting overrides the stick.
    Input::SetAxis("Vertical", -1);  // pulling back
    // Key and button are both held in each case. The touch case with a guide must still not
    // sprint, which shows that the touch scheme does not take the keyboard's Shift as a way round
    // the guide.
    Input::SetKey(KeyCode::LeftShift, true);
    Input::SetButton("Run", true);
    Steps(2);
    EXPECT_EQ(GlobalConstant::isFastRunnig, c.sprints);
    EXPECT_EQ(animator->GetBool("isRunFast"), c.sprints);
    EXPECT_FLOAT_EQ(motor->moveSpeedMultiplier, c.sprints ? 1.8f : 1.0f);
    if (c.sprints) ExpectVec(control->lastMove(), {1, 0, 0});
    Input::SetKey(KeyCode::LeftShift, false);
    Input::SetButton("Run", false);
    Input::ClearAxisOverride("Vertical");
  }
}

TEST_F(UserControlTest, TheSwimmingSoundPlaysOnlyWhileSwimmingForwardOrRight) {
  MakePlayer(ControlMode::simple);
  // A new object is active, so the silent cases show that the control switches the sound off, not
  // merely that it never switched it on.
  GameObject& sound = scene->CreateObject("SwimmingSound");
  control->swimingSoundSource = &sound;
  GlobalConstant::isSwmming = true;
  struct Case {
    float h, v;
    bool shown;
  } cases[] = {{0, 1, true}, {1, 0, true}, {0, -1, false}, {-1, 0, false}, {0, 0, false}};
  for (const Case& c : cases) {
    Input::SetAxis("Horizontal", c.h);
    Input::SetAxis("Vertical", c.v);
    Steps(1);
    EXPECT_EQ(sound.activeSelf(), c.shown) << "h " << c.h << " v " << c.v;
  }
  // The last case left the sound hidden. Pushing forward would show it again if the control looked
  // at the stick without checking that the player is swimming.
  GlobalConstant::isSwmming = false;
  Input::SetAxis("Vertical", 1);
  Steps(1);
  EXPECT_FALSE(sound.activeSelf());
}

TEST_F(UserControlTest, AJumpPressedInAFrameWithoutAPhysicsStepReachesTheNextStep) {
  MakePlayer(ControlMode::simple);
  // Find a frame without a physics step for the press (at 60 frames per second one in six).
  for (int tries = 0; tries < 12; ++tries) {
    Input::SetButton("Jump", true);
    const int64_t steps = Time::physicsStepCount();
    Frames(1);
    Input::SetButton("Jump", false);
    // Leaving the loop here means the button is already up and no step has seen the press, so the
    // next step can learn of it only from the latch.
    if (Time::physicsStepCount() == steps) break;
    Frames(1);
  }
  // This is fatal because without a waiting press the checks below would prove nothing about the
  // latch.
  ASSERT_TRUE(control->jumpLatched());
  Steps(1);
  EXPECT_TRUE(control->lastJump());
  Steps(1);
  EXPECT_FALSE(control->lastJump()) << "one press, one jump";
}

TEST_F(UserControlTest, KeyboardShootControlShowsTheFirstOwnedGunAndTheFightKeyPutsItAway) {
  // The order of the list matters: the first entry, 2, is taken, not the lowest number.
  Data::Instance().SetPurchasedItemList({2, 0});
  MakePlayer(ControlMode::simple);
  Input::SetKey(KeyCode::B, true);
  Steps(1);
  Input::SetKey(KeyCode::B, false);
  EXPECT_TRUE(GlobalConstant::isShootControlOn);
  EXPECT_TRUE(GlobalConstant::isChangeControllToFire);
  EXPECT_EQ(GlobalConstant::CurrrentGun, 2);
  EXPECT_EQ(control->listGun, (std::vector<int32_t>{2, 0}));
  EXPECT_TRUE(GunShown(2));
  EXPECT_EQ(GunsShown(), 1);

  // A switch by the weapon controller: the keyboard scheme follows every step.
  GlobalConstant::CurrrentGun = 1;
  Steps(1);
  EXPECT_TRUE(GunShown(1));
  EXPECT_EQ(GunsShown(), 1);

  // A tap lasts one frame, and that frame may contain no physics step. The tap is therefore
  // repeated until the mode changes, with a limit so that a broken key fails the test and does not
  // hang it.
  for (int tries = 0; tries < 12 && GlobalConstant::isShootControlOn; ++tries) {
    Input::SetKey(KeyCode::T, true);
    Frames(1);
    Input::SetKey(KeyCode::T, false);
    Frames(1);
  }
  EXPECT_FALSE(GlobalConstant::isShootControlOn);
  EXPECT_EQ(GunsShown(), 0);
}

TEST_F(UserControlTest, TouchShootButtonTakesControlOnceUntilTheFightButton) {
  Data::Instance().SetPurchasedItemList({2});
  GlobalConstant::isShootingMode = true;  // the shooting mode always starts with gun 0
  MakePlayer(ControlMode::touch);
  // A press is one frame down and one frame up. It counts as delivered once a physics step fell in
  // either frame; two frames last 33 ms against a 20 ms step. Whether the control reacted is left
  // to the checks after the call.
  auto press = [&](const char* button) {
    for (int tries = 0; tries < 12; ++tries) {
      Input::SetButton(button, true);
      const int64_t steps = Time::physicsStepCount();
      Frames(1);
      Input::SetButton(button, false);
      Frames(1);
      if (Time::physicsStepCount() != steps) return;
    }
  };
  press("SwichControlShoot");
  EXPECT_TRUE(GlobalConstant::isShootControlOn);
  EXPECT_TRUE(control->once);
  // The owned list holds only gun 2, so 0 here comes from the shooting mode and not from the
  // purchases.
  EXPECT_EQ(GlobalConstant::CurrrentGun, 0);
  EXPECT_TRUE(GunShown(0));

  GlobalConstant::CurrrentGun = 1;  // the touch scheme waits for the switch flag
  Steps(1);
  EXPECT_TRUE(GunShown(0));
  GlobalConstant::isSwitchButtonPress = true;
  Steps(1);
  EXPECT_TRUE(GunShown(1));
  EXPECT_EQ(GunsShown(), 1);
  EXPECT_FALSE(GlobalConstant::isSwitchButtonPress);

  // Gun 2 serves as a marker: taking control a second time would set the index back to 0 and show
  // that model. As the switch flag is down, the model shown also stays at gun 1.
  GlobalConstant::CurrrentGun = 2;
  press("SwichControlShoot");  // latched: no second take
  EXPECT_EQ(GlobalConstant::CurrrentGun, 2);
  EXPECT_TRUE(GunShown(1));

  press("SwichControlFight");
  EXPECT_FALSE(GlobalConstant::isShootControlOn);
  EXPECT_FALSE(control->once);
  EXPECT_EQ(GunsShown(), 0);
  // The fight button cleared the latch, so the same press that was ignored above takes control
  // again.
  press("SwichControlShoot");
  EXPECT_TRUE(GlobalConstant::isShootControlOn);
}

TEST_F(UserControlTest, TheGymKeyEndsTheExerciseAndHidesItsProps) {
  MakePlayer(ControlMode::simple);
  GameObject& bench = scene->CreateObject("Bench");
  control->gymEquipment.push_back(&bench);
  GlobalConstant::isBicepEquipment = GlobalConstant::isWeightEquipment = true;
  // The parameters are set directly on the animator, standing in for an exercise already under
  // way. There is no need to go through the equipment that would start it.
  for (const char* p : {"exbicep", "exweight", "exrunning"}) animator->SetBool(p, true);
  Input::SetKey(KeyCode::K, true);
  Steps(1);
  EXPECT_TRUE(animator->GetBool("isDance"));
  Input::SetKey(KeyCode::K, false);
  // One press of L has to undo everything set up so far: the dance begun with K, both equipment
  // flags, the props and the three exercise animations.
  Input::SetKey(KeyCode::L, true);
  Steps(1);
  EXPECT_FALSE(animator->GetBool("isDance"));
  EXPECT_FALSE(GlobalConstant::isBicepEquipment);
  EXPECT_FALSE(GlobalConstant::isWeightEquipment);
  EXPECT_FALSE(bench.activeSelf());
  for (const char* p : {"exbicep", "exweight", "exrunning"}) EXPECT_FALSE(animator->GetBool(p)) << p;
}

TEST_F(UserControlTest, GunHandlersAnswerAnimationEventsAndOnlyActInShootControl) {
  MakePlayer(ControlMode::touch);
  GlobalConstant::CurrrentGun = 1;
  // The handlers are reached by name, as an animation event does it. Renaming one without its
  // string would still compile, and this test is what would notice.
  SendMessage(*player, "GunShow");
  EXPECT_EQ(GunsShown(), 0) << "fight control shows no gun";

  // Taking shoot control overwrites the index 1 set above with the first owned gun, so model 0
  // appears.
  control->ShootinControl();  // gun 0 owned by default
  EXPECT_TRUE(GunShown(0));
  SendMessage(*player, "GunHide");
  EXPECT_EQ(GunsShown(), 0);
  SendMessage(*player, "GunShow");
  EXPECT_TRUE(GunShown(0));
  control->HideAllGuns();
  EXPECT_EQ(GunsShown(), 0);
}

TEST_F(UserControlTest, AGunIndexPastTheModelsWarnsOnceAndBreaksNothing) {
  sky::test::ExpectLog(LogLevel::Warning, "ThirdPersonUserControl: no gun model for gun 7");
  MakePlayer(ControlMode::simple);
  GlobalConstant::isShootControlOn = true;
  GlobalConstant::CurrrentGun = 7;
  // The countdown is put below zero so that holding V fires straight away and does not hold back
  // the move checked below. The bad index thus meets both the model and the firing code.
  GlobalConstant::firtFireTime = -1;
  Input::SetKey(KeyCode::V, true);
  Input::SetAxis("Vertical", 1);
  Steps(10);
  EXPECT_EQ(GunsShown(), 0);
  ExpectVec(control->lastMove(), {1, 0, 0});
  int warnings = 0;
  // Any line naming gun 7 is counted, so a separate warning about its muzzle flash would also
  // break the count. The ten steps all run with the bad index, yet one line is allowed.
  for (const std::string& line : logged) warnings += line.find("gun 7") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace sky::game::test
