// The report's "scene", "loading", "frame", "time", "timeScale" and "objects".
#include <nlohmann/json.hpp>

#include "app/state_sections.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace sky::app {

void WriteSceneState(nlohmann::json& state, const StateSources& from) {
  const Scene& scene = from.scene;
  state["scene"] = scene.sceneName();
  // A background load that has not switched scenes yet (null when none is under way).
  if (const AsyncLoad* load = scene.backgroundLoad())
    state["loading"] = {{"scene", load->sceneName},
                        {"progress", load->progress},
                        {"allowSceneActivation", load->allowSceneActivation}};
  else
    state["loading"] = nullptr;
  state["frame"] = Time::frameCount();
  state["time"] = Time::time();
  state["timeScale"] = Time::timeScale();
  state["objects"] = scene.objectCount();
}

}  // namespace sky::app
