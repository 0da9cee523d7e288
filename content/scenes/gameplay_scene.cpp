#include "content/scenes/gameplay_scene.h"

#include <array>
#include <string>

#include "content/scenes/gameplay_dressing.h"
#include "content/scenes/player_placeholders.h"
#include "content/scenes/sound_board.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/camera/vehicle_camera.h"
#include "game/core/control_mode.h"
#include "game/core/game_control.h"
#include "game/core/game_controller.h"
#include "game/screens/game_ui.h"
#include "game/world/ai_contoller.h"

namespace sky::content {

namespace {

// Where each story mission starts: the player's spawn point and the first place the
// direction arrow points at. The play area is flat ground at height 0, about 600 m by
// 600 m around the city centre at the origin (x east, z north, metres).
struct MissionStart {
  Vec3 spawn;
  Vec3 firstTarget;
  const char* where;
};

constexpr std::array<MissionStart, 11> kMissionStarts = {{
    {{0, 0, 0}, {0, 0, 60}, "mission 0: city centre, first guide point up the main avenue"},
    {{120, 0, 40}, {180, 0, 120}, "mission 1: east avenue, towards the police block"},
    {{-140, 0, 60}, {-200, 0, 140}, "mission 2: west market"},
    {{60, 0, -150}, {140, 0, -200}, "mission 3: south ring road"},
    {{-80, 0, -180}, {-160, 0, -240}, "mission 4: south-west docks road"},
    {{220, 0, -60}, {260, 0, 20}, "mission 5: east industrial park"},
    {{-240, 0, -40}, {-280, 0, 60}, "mission 6: far west suburbs"},
    {{40, 0, 220}, {-40, 0, 280}, "mission 7: north park by the wheel"},
    {{180, 0, 200}, {240, 0, 260}, "mission 8: north-east towers"},
    {{-180, 0, 220}, {-240, 0, 160}, "mission 9: north-west hills road"},
    {{0, 0, -260}, {80, 0, -300}, "mission 10: southern waterfront"},
}};

// Every mission's spawn heading, degrees about the vertical axis (90 = facing east).
constexpr float kPlayerRotation = 90.0f;

// The fixed view of the first start: behind and above the player, looking east.
constexpr Vec3 kStartViewOffset{-9, 3.6f, -2.5f};
constexpr Vec3 kStartViewTarget{30, 6, 3};

// A hidden object: its components wake when something first shows it.
GameObject& MakeHidden(Scene& scene, const std::string& name, Transform* parent = nullptr) {
  GameObject& object = scene.CreateObject(name, parent);
  object.SetActive(false);
  return object;
}

void BuildGameplay(Scene& scene) {
  BuildGameplayDressing(scene);
  BuildSoundBoard(scene);

  // Components start in the order they are added: the controller's start (which shows
  // the AI population) runs before the control hub's, which asks the population manager
  // for the car camera.
  GameObject& controllerObject = scene.CreateObject("GameController");
  GameObject& controlObject = scene.CreateObject("GameControl");

  // HUD root and the control hub's buttons and panels inside it.
  GameObject& canvas = MakeHidden(scene, "Canvas");
  canvas.AddComponent<game::GameUI>();
  GameObject& getInVehicle = MakeHidden(scene, "getInVehicle", &canvas.transform());
  GameObject& getInBicycle = MakeHidden(scene, "getInBicycle", &canvas.transform());
  GameObject& heliOut = MakeHidden(scene, "heliOut", &canvas.transform());
  GameObject& changeVehicelControl = MakeHidden(scene, "changeVehicelControl", &canvas.transform());
  GameObject& heliControlTutorial = MakeHidden(scene, "heliControlTutorial", &canvas.transform());
  GameObject& timerPannel = MakeHidden(scene, "TimerPannel", &canvas.transform());

  GameObject& aiControl = MakeHidden(scene, "AIControl");
  auto& aiManager = aiControl.AddComponent<game::AIContoller>();
  GameObject& firstPoint = MakeHidden(scene, "firstPoint");

  // Camera root: the player camera and the car camera with its two alternative views.
  GameObject& cameraRoot = MakeHidden(scene, "CameraRoot");
  GameObject& mainCamera = scene.CreateObject("MainCamera", &cameraRoot.transform());
  mainCamera.setTag("MainCamera");
  // Until the orbit camera follows the player, the view looks east from behind the first
  // start, down the avenue to the wheel.
  mainCamera.transform().setPosition(kMissionStarts[0].spawn + kStartViewOffset);
  mainCamera.transform().LookAt(kMissionStarts[0].spawn + kStartViewTarget);
  auto& lens = mainCamera.AddComponent<Camera>();
  lens.fieldOfView = 55.0f;
  lens.farClip = 1500.0f;
  mainCamera.AddComponent<AudioListener>();
  GameObject& vehicleCameraObject = scene.CreateObject("VehicleCamera", &cameraRoot.transform());
  auto& vehicleCamera = vehicleCameraObject.AddComponent<game::VehicleCamera>();
  for (int view = 1; view <= 2; ++view) {
    GameObject& placement = scene.CreateObject("CameraView" + std::to_string(view), &vehicleCameraObject.transform());
    placement.transform().setLocalPosition({view == 1 ? 0.0f : 2.0f, 1.5f + view, -3.0f - view});
    vehicleCamera.cameraSwitchView.push_back(&placement);
  }
  aiManager.vehicleCamera = &vehicleCamera;

  auto& controller = controllerObject.AddComponent<game::GameController>();
  controller.Players = RegisterPlayerPlaceholders();
  controller.playerRotation = kPlayerRotation;
  controller.Canvas = &canvas;
  controller.camera = &cameraRoot;
  controller.AIControl = &aiControl;
  controller.firstPoint = &firstPoint;
  controller.TimerPannel = &timerPannel;
  GameObject& spawnRoot = scene.CreateObject("PlayerSpawnPoints");
  GameObject& targetRoot = scene.CreateObject("ArrowTargets");
  for (size_t n = 0; n < kMissionStarts.size(); ++n) {
    GameObject& spawn = scene.CreateObject("SpawnPoint" + std::to_string(n), &spawnRoot.transform());
    spawn.transform().setPosition(kMissionStarts[n].spawn);
    controller.PlayerSpawnPoints.push_back(&spawn);
    GameObject& target = scene.CreateObject("Target" + std::to_string(n), &targetRoot.transform());
    target.transform().setPosition(kMissionStarts[n].firstTarget);
    controller.target.push_back(&target);
  }

  auto& control = controlObject.AddComponent<game::GameControl>();
  control.controlMode = game::ControlMode::simple;
  control.getInVehicle = &getInVehicle;
  control.getInBicycle = &getInBicycle;
  control.heliOut = &heliOut;
  control.changeVehicelControl = &changeVehicelControl;
  control.heliControlTutorial = &heliControlTutorial;
}

}  // namespace

void RegisterGameplayScene() {
  Scene::Register(SceneDefinition{kGameplaySceneName, kGameplaySceneIndex, BuildGameplay});
}

}  // namespace sky::content
