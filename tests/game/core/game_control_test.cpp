/*
 * Exercises the GameControl hub, which on-screen buttons call to enter or leave vehicles, switch
 * the car camera and toggle flying. Scene objects the hub works with, such as the rider, the
 * population manager and the seated player, are created first; MakeHub then adds the hub with its
 * two canvas objects and runs one frame. Results are read from shared static state (driving,
 * FlyinControlOn, isShootControlOn, the time scale) as well as from the objects, so the fixture
 * sets the hub's flags to known values beforehand.
 */
#include "game/core/game_control.h"

#include <gtest/gtest.h>

#include "game/base/data.h"
#include "game/camera/vehicle_camera.h"
#include "game/vehicles/bicycle_rider.h"
#include "game/vehicles/car_components.h"
#include "game/vehicles/drive_vehicle.h"
#include "game/vehicles/helicopter_controller.h"
#include "game/world/ai_contoller.h"
#include "tests/game/core/game_fixture.h"

namespace sky::game::test {
namespace {

class GameControlTest : public GameTest {
 protected:
  GameControlTest() {
    // These are static and keep their values between tests, so each test has to set them again.
    GameControl::driving = false;
    GameControl::FlyinControlOn = true;  // left over from an earlier play
  }

  // The hub, made after whatever the test put in the scene first; its start runs in the
  // first frame.
  GameControl& MakeHub() {
    GameObject& object = scene->CreateObject("GameControl");
    GameControl& hub = object.AddComponent<GameControl>();
    GameObject& canvas = scene->CreateObject("Canvas");
    tutorial = &scene->CreateObject("heliControlTutorial", &canvas.transform());
    tutorial->SetActive(false);
    flyingIndicator = &scene->CreateObject("changeVehicelControl", &canvas.transform());
    // Both canvas objects start inactive, so a test that finds one active knows the hub switched
    // it on.
    flyingIndicator->SetActive(false);
    hub.heliControlTutorial = tutorial;
    hub.changeVehicelControl = flyingIndicator;
    Frames(1);
    return hub;
  }

  // The player seated at the wheel of a car, one that can fly or an ordinary one, as the
  // get-in machine leaves it (the machine itself switched off: no walk, no animation).
  DriveVehicle& SeatedIn(bool flyingCar) {
    GameObject& car = scene->CreateObject("Car");
    auto& parts = car.AddComponent<CarComponents>();
    if (flyingCar) {
      auto& heli = car.AddComponent<HelicopterController>();
      heli.isCarFlying = true;
      // Disabled like the other vehicle parts, so that only the hub's own calls change the state
      // while frames run.
      heli.setEnabled(false);
      parts.heliController = &heli;
    }
    parts.setEnabled(false);
    GameObject& player = scene->CreateObject("Player");
    auto& drive = player.AddComponent<DriveVehicle>();
    drive.setEnabled(false);
    drive.carComponents = &parts;
    // Together with the Sit status this is the state the fly button starts from: seated in the
    // car, with gettingOnHeli not yet set.
    drive.gettingOnCar = true;
    drive.playerCarStatus = PlayerCarStatus::Sit;
    return drive;
  }

  GameObject* tutorial = nullptr;
  GameObject* flyingIndicator = nullptr;
};

TEST_F(GameControlTest, PublishesItselfAndClearsTheFlyingSwitchOnCreation) {
  GameControl& hub = MakeHub();
  EXPECT_EQ(GameControl::manager, &hub);
  EXPECT_FALSE(GameControl::FlyinControlOn);
  EXPECT_EQ(hub.controlMode, ControlMode::simple);
  // Destroying the scene destroys the hub, which has to clear the static pointer; otherwise it
  // would dangle into the next test.
  scene.reset();
  EXPECT_EQ(GameControl::manager, nullptr);
}

TEST_F(GameControlTest, GetInAndGetOutAreAcceptedAtMostOnceEveryThreeSecondsOfGameTime) {
  GameControl& hub = MakeHub();
  // driving was false already, so this call shows as accepted only through the refusal of
  // GetInVehicle below.
  hub.GetOutVehicle();
  EXPECT_FALSE(GameControl::driving);
  EXPECT_TRUE(GlobalConstant::isShootControlOn);

  Frames(174);  // 2.9 s
  hub.GetInVehicle();
  EXPECT_FALSE(GameControl::driving) << "within 3 s of getting out";

  Time::setTimeScale(0);  // a frozen play does not count down
  // 300 frames are 5 s of real time, longer than the cool-down, so a timer running on real time
  // would let the next call through.
  Frames(300);
  hub.GetInVehicle();
  EXPECT_FALSE(GameControl::driving);
  Time::setTimeScale(1);

  // 174 + 8 = 182 unfrozen frames, about 3.03 s of game time since getting out.
  Frames(8);  // past 3 s
  hub.GetInVehicle();
  EXPECT_TRUE(GameControl::driving);
  EXPECT_FALSE(GlobalConstant::isShootControlOn);

  // The accepted get-in started a new cool-down: 170 frames are 2.83 s, still too early, and 12
  // more make 3.03 s.
  Frames(170);
  hub.GetOutVehicle();
  EXPECT_TRUE(GameControl::driving) << "within 3 s of getting in";
  Frames(12);
  hub.GetOutVehicle();
  EXPECT_FALSE(GameControl::driving);
}

TEST_F(GameControlTest, TheBicycleButtonSeatsTheRiderAndSharesTheCoolDown) {
  BicycleRider& rider = scene->CreateObject("Bicycle").AddComponent<BicycleRider>();
  GameControl& hub = MakeHub();
  // Set to true so that finding it false below is the work of the bicycle request.
  GlobalConstant::isShootControlOn = true;

  hub.GetInOutBicycle();
  EXPECT_TRUE(rider.onBicycle);
  EXPECT_TRUE(GameControl::driving);
  EXPECT_FALSE(GlobalConstant::isShootControlOn);
  // No frame has run since the bicycle request, so the full cool-down still stands and the call is
  // refused.
  hub.GetOutVehicle();
  EXPECT_TRUE(GameControl::driving) << "the bicycle request started the cool-down";
}

TEST_F(GameControlTest, CameraSwitchRunsTheCarCameraIndexThroughEveryView) {
  GameObject& cameraObject = scene->CreateObject("VehicleCamera");
  VehicleCamera& camera = cameraObject.AddComponent<VehicleCamera>();
  camera.cameraSwitchView = {&scene->CreateObject("View1"), &scene->CreateObject("View2")};
  // The hub isn't given the camera directly; it gets to it through the AIContoller, which is why
  // the next test can leave the camera out simply by not making one.
  scene->CreateObject("AIControl").AddComponent<AIContoller>().vehicleCamera = &camera;
  GameControl& hub = MakeHub();

  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    hub.CameraSwitch();
    seen.push_back(camera.Switch);
  }
  // Two views give three positions, 0 to 2: the index wraps after the list's length, not at its
  // last element. Six presses make two full rounds.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 2, 0}));
}

TEST_F(GameControlTest, CameraSwitchWithoutAPopulationManagerDoesNothing) {
  GameControl& hub = MakeHub();
  EXPECT_EQ(AIContoller::manager, nullptr);
  hub.CameraSwitch();  // no car camera to switch: no effect, no crash
}

TEST_F(GameControlTest, TheFlyButtonInACarThatCannotFlyDoesNothing) {
  // Without a HelicopterController, parts.heliController stays unset, and that marks the car as
  // one that can't fly.
  SeatedIn(false);
  GameControl& hub = MakeHub();
  hub.CarFlyBtn();
  EXPECT_FALSE(GameControl::FlyinControlOn);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(tutorial->activeSelf());
  EXPECT_FALSE(flyingIndicator->activeSelf());
}

TEST_F(GameControlTest, FlyingTutorialFreezesThePlayUntilSkipOrDontSeeAgain) {
  // Seated before the hub is made, so the player and car are in the scene when the hub's start
  // runs.
  DriveVehicle& drive = SeatedIn(true);
  GameControl& hub = MakeHub();
  PreferenceStore& store = PreferenceStore::Instance();

  hub.CarFlyBtn();  // into flying control, tutorial flag 0
  EXPECT_TRUE(GameControl::FlyinControlOn);
  EXPECT_TRUE(drive.gettingOnHeli) << "the helicopter machine takes the seated driver";
  EXPECT_FALSE(drive.gettingOnCar);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(tutorial->activeSelf());
  EXPECT_TRUE(flyingIndicator->activeSelf());
  // Frames go on running at scale 0, but game time must not move at all, hence the exact
  // comparison.
  const double frozenAt = Time::time();
  Frames(30);
  EXPECT_EQ(Time::time(), frozenAt);

  hub.Skip();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(tutorial->activeSelf());
  // Skip only closes the tutorial for now. With no key stored the flag still reads 0, so the next
  // flight shows it again.
  EXPECT_FALSE(store.HasKey("ToturialHeli"));

  hub.CarFlyBtn();  // back to the road
  EXPECT_FALSE(GameControl::FlyinControlOn);
  EXPECT_TRUE(drive.gettingOnCar);
  EXPECT_FALSE(flyingIndicator->activeSelf());
  // Leaving flying control mustn't freeze the play or open the tutorial; only entering it does.
  EXPECT_EQ(Time::timeScale(), 1.0f);

  hub.CarFlyBtn();  // after Skip the tutorial shows again
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(tutorial->activeSelf());

  hub.DontSeeAgain();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(tutorial->activeSelf());
  EXPECT_EQ(store.GetInt("ToturialHeli"), 1);

  // The hub is still in flying control here, so the first press goes back to the road and the
  // second one flies again, this time with the flag at 1.
  hub.CarFlyBtn();
  hub.CarFlyBtn();  // flying again: never shown after DontSeeAgain
  EXPECT_TRUE(GameControl::FlyinControlOn);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(tutorial->activeSelf());
  // The flag silences only the tutorial; the flying indicator still appears.
  EXPECT_TRUE(flyingIndicator->activeSelf());
}

}  // namespace
}  // namespace sky::game::test
