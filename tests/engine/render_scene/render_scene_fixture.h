// What the scene-to-renderer tests share: a fresh clock, RenderSettings and Scene per test,
// a RenderSystem over a given renderer, added to the scene with a FrameStats, a box mesh
// and helpers to make objects with renderers and cameras.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_stats.h"
#include "engine/time/time.h"

namespace sky::test {

class RenderSceneTest : public ::testing::Test {
 protected:
  RenderSceneTest() {
    Time::Reset();
    RenderSettings::Reset();
  }
  ~RenderSceneTest() override {
    if (scene) scene->RemoveSystem(system.get());
    scene.reset();
    system.reset();
    RenderSettings::Reset();
    Time::Reset();
  }

  // Starts the scene and its render system over `r`.
  void Begin(std::unique_ptr<Renderer> r) {
    owned = std::move(r);
    renderer = owned.get();
    system = std::make_unique<RenderSystem>(renderer);
    system->SetStats(&stats);
    scene = std::make_unique<Scene>();
    scene->SetStats(&stats);
    scene->AddSystem(system.get());
    box = renderer->meshes().Add(sky::MakeBox(), "box");
  }

  void Frame() { scene->Frame(1.0 / 60.0); }

  GameObject& Make(const std::string& name, Vec3 position = {}, Transform* parent = nullptr) {
    GameObject& o = scene->CreateObject(name, parent);
    o.transform().setLocalPosition(position);
    return o;
  }
  MeshRenderer& MakeBox(const std::string& name, Vec3 position, MaterialHandle material = {},
                        Transform* parent = nullptr) {
    return Make(name, position, parent).AddComponent<MeshRenderer>(box, material);
  }
  // A camera at `position` looking along +z, tagged "MainCamera" unless told otherwise.
  Camera& MakeCamera(const std::string& name, Vec3 position = {}, bool tagged = true) {
    GameObject& o = Make(name, position);
    if (tagged) o.setTag(kMainCameraTag);
    return o.AddComponent<Camera>();
  }

  const RenderFrame& drawn() const { return system->lastFrame(); }

  // Torn down last, after the scene and the render system.
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> owned;
  Renderer* renderer = nullptr;
  FrameStats stats;
  std::unique_ptr<RenderSystem> system;
  std::unique_ptr<Scene> scene;
  MeshHandle box;
};

}  // namespace sky::test
