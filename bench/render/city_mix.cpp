/*
 * Adds a city's lights, sea and HUD to a scene the caller supplies, and moves a camera through it.
 * The three Add functions each create their own objects in that scene and share no state with one
 * another. FlyingCamera works differently: it is a component whose Update advances a stored angle
 * and rewrites its object's position and rotation from it.
 */
#include "bench/render/city_mix.h"

#include <cmath>
#include <string>

#include "engine/ocean/ocean.h"
#include "engine/ocean/ocean_environment.h"
#include "engine/ocean/ocean_surface.h"
#include "engine/render/light.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/widget_factory.h"

namespace sky::bench {

void AddStreetLamps(Scene& scene, int count, int columns, float pitch) {
  // Two columns are taken per lamp and three rows per wrap, so `columns` must not be zero. With
  // 100 columns and a pitch of 6, lamp 50 gets column 0 and row 4, which puts it at x = -297, z =
  // 27.
  for (int i = 0; i < count; ++i) {
    // Every other street corner, on both sides of the grid's middle.
    const int col = (i * 2) % columns, row = (i * 2) / columns * 3 + 1;
    GameObject& lamp = scene.CreateObject("StreetLamp");
    lamp.transform().setLocalPosition(
        {(static_cast<float>(col) - static_cast<float>(columns) / 2.0f + 0.5f) * pitch, 5.0f,
         static_cast<float>(row) * pitch + pitch * 0.5f});
    auto& light = lamp.AddComponent<Light>(LightType::Point);
    // Lamps 0, 3, 6 and so on take the bluish colour, the others the warm one.
    light.colour = i % 3 ? Colour{1.0f, 0.85f, 0.6f} : Colour{0.8f, 0.9f, 1.0f};
    light.intensity = 1.2f;
    light.range = 14.0f;
  }
}

void AddSea(Scene& scene) {
  GameObject& sea = scene.CreateObject("Ocean");
  sea.transform().setLocalPosition({0, -0.5f, 0});
  auto& ocean = sea.AddComponent<Ocean>();
  // Kept equal to the object's own height set above; change both together.
  ocean.seaLevel = -0.5f;
  ocean.pWindx = 5.0f;
  ocean.pWindy = -4.0f;
  ocean.choppy_scale = 0.8f;
  auto& surface = sea.AddComponent<OceanSurface>();
  // The bounds are set before Build is called. The far edge stops at -2, just short of z = 0.
  surface.areaMin = {-480, -480};
  surface.areaMax = {480, -2};
  surface.Build();
  scene.CreateObject("Env").AddComponent<OceanEnvironment>();
}

// Counts widgets as `place` lays them out, so one that skips `place` is missing from the result.
// As written it returns 15.
int AddHud(Scene& scene) {
  Canvas& canvas = ui::CreateCanvas(scene, "HUD");
  GameObject& root = canvas.gameObject();
  int widgets = 0;
  auto place = [&](RectTransform& r, Vec2 anchor, Vec2 position, Vec2 size) {
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    ++widgets;
  };
  // Mini-map: a frame with a dark map and a player arrow.
  Image& frame = ui::CreateImage(root, "MiniMapFrame", Colour{0.9f, 0.9f, 0.9f, 0.9f});
  place(ui::RectOf(frame.gameObject()), {0, 1}, {110, -110}, {200, 200});
  Image& map = ui::CreateImage(frame.gameObject(), "MiniMap", Colour{0.15f, 0.2f, 0.25f, 1.0f});
  place(ui::RectOf(map.gameObject()), {0.5f, 0.5f}, {0, 0}, {190, 190});
  Image& arrow = ui::CreateImage(map.gameObject(), "PlayerArrow", Colour{1, 0.8f, 0.1f, 1});
  place(ui::RectOf(arrow.gameObject()), {0.5f, 0.5f}, {0, 0}, {14, 14});
  // Money, wanted level and health.
  Text& money = ui::CreateText(root, "Money", "$ 12,450", 32, TextAnchor::MiddleRight);
  place(ui::RectOf(money.gameObject()), {1, 1}, {-150, -40}, {260, 48});
  Text& mission = ui::CreateText(root, "Mission", "Reach the observation wheel", 24);
  place(ui::RectOf(mission.gameObject()), {0.5f, 1}, {0, -40}, {520, 40});
  for (int i = 0; i < 2; ++i) {
    Slider& bar = ui::CreateSlider(root, i ? "Armour" : "Health", 0, 100, i ? 40.0f : 85.0f);
    // Health sits at -90 and Armour 30 lower, at -120.
    place(ui::RectOf(bar.gameObject()), {1, 1}, {-150, -90.0f - 30.0f * static_cast<float>(i)}, {240, 20});
  }
  // The on-screen controls: a stick area and action buttons.
  Image& stick = ui::CreateImage(root, "Joystick", Colour{1, 1, 1, 0.25f});
  place(ui::RectOf(stick.gameObject()), {0, 0}, {150, 150}, {220, 220});
  const char* buttons[] = {"Jump", "Fire", "Punch", "Enter", "Run", "Weapon"};
  for (int i = 0; i < 6; ++i) {
    Button& b = ui::CreateButton(root, buttons[i], buttons[i]);
    // Three to a row, filling leftwards and then up: "Run" (i = 4) lands at -210, 160.
    place(ui::RectOf(b.gameObject()), {1, 0}, {-90.0f - 120.0f * static_cast<float>(i % 3), 70.0f + 90.0f * static_cast<float>(i / 3)},
          {100, 70});
  }
  Button& pause = ui::CreateButton(root, "Pause", "II");
  place(ui::RectOf(pause.gameObject()), {1, 1}, {-40, -180}, {60, 60});
  return widgets;
}

void FlyingCamera::Update() {
  // Scaled by frame time, so a lap takes secondsPerLap at any frame rate; that must not be zero.
  // At 60 frames a second and 20 seconds, a lap is 1200 frames.
  angle_ += 6.2831853f * Time::deltaTime() / secondsPerLap;
  const Vec3 at{centre.x + radiusX * std::cos(angle_), height, centre.z + radiusZ * std::sin(angle_)};
  // The aim point is 0.3 radians further round and at 0.3 of the height, which tilts the view
  // down.
  const Vec3 ahead{centre.x + radiusX * std::cos(angle_ + 0.3f), height * 0.3f,
                   centre.z + radiusZ * std::sin(angle_ + 0.3f)};
  transform().setLocalPosition(at);
  const Vec3 d = ahead - at;
  // Yaw is measured from +z, hence x before z.
  const float yaw = std::atan2(d.x, d.z) * 57.29578f;
  // Negated so that a target below gives a positive pitch: at angle 0 with the default radii and
  // height, about 27 degrees.
  const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f;
  transform().setEulerAngles({pitch, yaw, 0});
}

}  // namespace sky::bench
