/*
 * Hides the marker by disabling its mesh renderer, if it has one.
 */
#include "game/world/waypoint.h"

#include "engine/render/mesh_renderer.h"

namespace sky::game {

void Waypoint::OnEnable() {
  if (MeshRenderer* mesh = GetComponent<MeshRenderer>()) mesh->setEnabled(false);
}

}  // namespace sky::game
