/*
 * Switches an outline on once at start, and rewrites a material value on every frame.
 */
#include "game/effects/highlight.h"

#include <cmath>

#include "engine/render/render_system.h"
#include "engine/time/time.h"

namespace sky::game {

void ConstantHighlighting::Start() {
  Outline::Start();
  ConstantOn(color);
}

void newtest1::Update() {
  // The sine swings between -1 and 1, one full pulse taking about 6.3 seconds.
  if (Material* m = GetMaterial(mat)) m->SetFloat(kLerpValue, std::sin(static_cast<float>(Time::time())));
}

}  // namespace sky::game
