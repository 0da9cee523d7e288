#include "content/scenes/gameplay_scene.h"

#include <string>

#include "content/city/city_layers.h"
#include "content/city/city_plan.h"
#include "content/scenes/air_vehicles.h"
#include "content/scenes/combat_hud.h"
#include "content/scenes/fly_hud.h"
#include "content/scenes/combat_props.h"
#include "content/scenes/car_controls.h"
#include "content/scenes/city_people.h"
#include "content/scenes/car_sale_and_garages.h"
#include "content/scenes/game_sounds.h"
#include "content/sounds/sound_bank.h"
#include "content/scenes/gameplay_dressing.h"
#include "content/scenes/harbour_boats.h"
#include "content/scenes/parked_bikes.h"
#include "content/scenes/parked_cars.h"
#include "content/scenes/route_cars.h"
#include "content/scenes/traffic_cars.h"
#include "content/scenes/player_placeholders.h"
#include "content/scenes/sound_board.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/base/finder_pool.h"
#include "game/base/global_constant.h"
#include "game/base/object_pool_manager.h"
#include "game/base/weapon_system_manager.h"
#include "game/player/camera_effects.h"
#include "game/camera/follow_target_camera.h"
#include "game/camera/vehicle_camera.h"
#include "game/core/control_mode.h"
#include "game/core/game_control.h"
#include "game/core/game_controller.h"
#include "game/vehicles/vehicle_horn.h"
#include "game/screens/game_ui.h"
#include "game/world/ai_contoller.h"
#include "game/world/create_ai.h"

namespace sky::content {

namespace {

// Every mission's spawn heading, degrees about the vertical axis (180 = facing south,
// towards the harbour and the wheel from most of the city).
constexpr float kPlayerRotation = 180.0f;

// The view of the first start, until the orbit camera follows the player: the city's
// "start" viewpoint (down the avenue to the wheel), else its first one.
const city::Viewpoint& StartView(const city::CityPlan& plan) {
  if (const city::Viewpoint* v = plan.FindViewpoint("start")) return *v;
  return plan.viewpoints.front();
}

// A hidden object: its components wake when something first shows it.
GameObject& MakeHidden(Scene& scene, const std::string& name, Transform* parent = nullptr) {
  GameObject& object = scene.CreateObject(name, parent);
  object.SetActive(false);
  return object;
}

void BuildGameplay(Scene& scene) {
  const city::CityPlan& city = *BuildGameplayDressing(scene).plan;
  BuildSoundBoard(scene);
  // The shared pool and tag finder, published in WeaponSystem's handles by the manager,
  // whose creation hook finds them (they are added first).
  GameObject& weaponSystem = scene.CreateObject("WeaponSystem");
  weaponSystem.AddComponent<game::ObjectPoolManager>();
  weaponSystem.AddComponent<game::FinderPool>();
  weaponSystem.AddComponent<game::WeaponSystemManager>();
  weaponSystem.AddComponent<game::CameraShaker>();
  // This scene has no mission objective panel yet, so a play starts with it closed (the
  // orbit camera takes the look input only while no panel is open).
  game::GlobalConstant::isGuidePanel = false;

  // Components start in the order they are added: the controller's start (which shows
  // the AI population) runs before the control hub's, which asks the population manager
  // for the car camera.
  GameObject& controllerObject = scene.CreateObject("GameController");
  GameObject& controlObject = scene.CreateObject("GameControl");

  // HUD root and the control hub's buttons and panels inside it.
  GameObject& canvas = MakeHidden(scene, "Canvas");
  auto& hud = canvas.AddComponent<game::GameUI>();
  GameObject& getInVehicle = MakeHidden(scene, "getInVehicle", &canvas.transform());
  GameObject& getInBicycle = MakeHidden(scene, "getInBicycle", &canvas.transform());
  GameObject& heliOut = MakeHidden(scene, "heliOut", &canvas.transform());
  GameObject& changeVehicelControl = MakeHidden(scene, "changeVehicelControl", &canvas.transform());
  GameObject& heliControlTutorial = MakeHidden(scene, "heliControlTutorial", &canvas.transform());
  GameObject& timerPannel = MakeHidden(scene, "TimerPannel", &canvas.transform());
  GameObject& hornButton = scene.CreateObject("HornButton", &canvas.transform());
  auto& hornSound = hornButton.AddComponent<AudioSource>();
  hornSound.setClip(GameSounds().Get("horn"));
  hornButton.AddComponent<game::VehicleHorn>().hornSound = &hornSound;

  GameObject& aiControl = MakeHidden(scene, "AIControl");
  auto& aiManager = aiControl.AddComponent<game::AIContoller>();
  GameObject& firstPoint = MakeHidden(scene, "firstPoint");

  // Camera root: the player camera and the car camera with its two alternative views.
  GameObject& cameraRoot = MakeHidden(scene, "CameraRoot");
  GameObject& mainCamera = scene.CreateObject("MainCamera", &cameraRoot.transform());
  mainCamera.setTag("MainCamera");
  // Until the orbit camera follows the player, the view looks down the avenue to the wheel.
  mainCamera.transform().setPosition(StartView(city).position);
  mainCamera.transform().LookAt(StartView(city).lookAt);
  auto& lens = mainCamera.AddComponent<Camera>();
  lens.fieldOfView = 55.0f;
  lens.farClip = 1500.0f;
  mainCamera.AddComponent<AudioListener>();
  AddPlayerCamera(mainCamera);
  GameObject& vehicleCameraObject = scene.CreateObject("VehicleCamera", &cameraRoot.transform());
  auto& vehicleCamera = vehicleCameraObject.AddComponent<game::VehicleCamera>();
  for (int view = 1; view <= 2; ++view) {
    GameObject& placement = scene.CreateObject("CameraView" + std::to_string(view), &vehicleCameraObject.transform());
    placement.transform().setLocalPosition({view == 1 ? 0.0f : 2.0f, 1.5f + view, -3.0f - view});
    vehicleCamera.cameraSwitchView.push_back(&placement);
  }
  aiManager.vehicleCamera = &vehicleCamera;
  // The car camera draws through its own lens while the player drives (the get-in machine
  // shows it and hides the orbit camera's).
  vehicleCamera.lineOfSightMask = city::kLineOfSightMask;
  vehicleCamera.rotationDamping = 3.0f;
  vehicleCamera.heightDamping = 2.0f;
  vehicleCameraObject.setTag("MainCamera");
  auto& carLens = vehicleCameraObject.AddComponent<Camera>();
  carLens.fieldOfView = 60.0f;
  carLens.farClip = 1500.0f;
  vehicleCameraObject.AddComponent<AudioListener>();
  vehicleCameraObject.SetActive(false);
  // The helicopter and flying cars' camera: the same kind of chase camera, further back
  // and higher, with its own lens.
  GameObject& heliCameraObject = scene.CreateObject("HelicopterCamera", &cameraRoot.transform());
  auto& heliCamera = heliCameraObject.AddComponent<game::FollowTargetCamera>();
  heliCamera.lineOfSightMask = city::kLineOfSightMask;
  heliCamera.rotationDamping = 2.5f;
  heliCamera.heightDamping = 2.0f;
  heliCameraObject.setTag("MainCamera");
  auto& heliLens = heliCameraObject.AddComponent<Camera>();
  heliLens.fieldOfView = 60.0f;
  heliLens.farClip = 2000.0f;
  heliCameraObject.AddComponent<AudioListener>();
  heliCameraObject.SetActive(false);
  aiManager.HelicopterCamera = &heliCamera;
  BuildCarSale(scene, BuildParkedCars(scene, city));
  BuildParkedBikes(scene, city);
  BuildGarageShutters(scene);
  BuildAirVehicles(scene, city);
  BuildRouteCars(scene, city);
  BuildHarbour(scene, city);
  SetUpTraffic(aiControl, aiManager);
  if (auto* spawner = aiControl.GetComponent<game::CreateAI>()) PlaceCityPeople(scene, city, aiManager, *spawner);

  auto& controller = controllerObject.AddComponent<game::GameController>();
  controller.Players = RegisterPlayerPlaceholders();
  PlaceCombatProps(scene, city, templates::Find("RocketBlast"));
  BuildCombatHud(scene);
  controller.playerRotation = kPlayerRotation;
  controller.Canvas = &canvas;
  controller.camera = &cameraRoot;
  controller.AIControl = &aiControl;
  controller.firstPoint = &firstPoint;
  controller.TimerPannel = &timerPannel;
  GameObject& spawnRoot = scene.CreateObject("PlayerSpawnPoints");
  GameObject& targetRoot = scene.CreateObject("ArrowTargets");
  // The mission starts come from the city's layout (each with a line saying where it is).
  for (const city::MissionStart& start : city.missions) {
    const std::string n = std::to_string(start.mission);
    GameObject& spawn = scene.CreateObject("SpawnPoint" + n, &spawnRoot.transform());
    spawn.transform().setPosition(start.spawn);
    controller.PlayerSpawnPoints.push_back(&spawn);
    GameObject& target = scene.CreateObject("Target" + n, &targetRoot.transform());
    target.transform().setPosition(start.target);
    controller.target.push_back(&target);
  }

  auto& control = controlObject.AddComponent<game::GameControl>();
  control.controlMode = game::ControlMode::simple;
  control.getInVehicle = &getInVehicle;
  control.getInBicycle = &getInBicycle;
  control.heliOut = &heliOut;
  control.changeVehicelControl = &changeVehicelControl;
  control.heliControlTutorial = &heliControlTutorial;
  BuildCarControls(scene, getInVehicle, control);
  BuildFlyHud(scene, heliOut, heliControlTutorial, control, hud);
}

}  // namespace

void RegisterGameplayScene() {
  Scene::Register(SceneDefinition{kGameplaySceneName, kGameplaySceneIndex, BuildGameplay});
}

}  // namespace sky::content
