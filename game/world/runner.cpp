/*
 * Lays the corridor and moves the runner along it. `Start` has the pool make its copies before the
 * first `LayTile`, since `Reuse` does nothing for an unknown key. `Update` turns the button into
 * speed, passes it to view and sound, lays a tile when needed, then moves.
 */
#include "game/world/runner.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/world/pool_manager.h"

namespace sky::game {

void Runner::Start() {
  if (GameObject* main = scene().FindWithTag("MainCamera")) cam = main->GetComponent<Camera>();
  sound = GetComponent<AudioSource>();
  if (PoolManager* pool = PoolManager::Instance) {
    for (const Template* t : Tiles) {
      if (t) pool->CreatePool(*t, 2);
    }
  }
  for (int i = 0; i < starTiles; ++i) LayTile();
}

void Runner::LayTile() {
  std::vector<const Template*> tiles;
  for (const Template* t : Tiles) {
    if (t) tiles.push_back(t);
  }
  if (tiles.empty()) return;
  // Never the same tile twice in a row, when there is another to choose; with one
  // template it follows itself.
  const bool other = std::any_of(tiles.begin(), tiles.end(), [this](const Template* t) { return t->id != prevRand; });
  // `num` still equals `prevRand` from the last call, so a new key is drawn; `other` guarantees
  // the loop has one to find. A lone template with id 7 is drawn first, then repeated by the
  // branch below.
  if (num == prevRand && other) {
    while (num == prevRand) num = tiles[static_cast<size_t>(Random::Range(0, static_cast<int>(tiles.size())))]->id;
  } else if (num == 0 || !other) {
    num = tiles.front()->id;
  }
  if (PoolManager* pool = PoolManager::Instance) pool->Reuse(num, {0, 0, zPos}, Quat::identity());
  prevRand = num;
  zPos += kTileLength;
}

void Runner::Update() {
  const float dt = Time::deltaTime();
  if (speed <= 1.2f) {
    acceleration = Input::GetMouseButton(0) ? 0.15f : -std::sqrt(std::max(speed, 0.0f));
    speed += acceleration * dt;
    // Keeps widening at top speed, as `acceleration` stays 0.15 while the button is held: 1.5
    // degrees a second.
    if (Camera* view = cam.get()) view->fieldOfView = Clamp(view->fieldOfView + acceleration * dt * 10, 60.0f, 80.0f);
  }
  // Slowing can step below zero, so this must precede the pitch's square root.
  speed = Clamp01(speed);
  if (AudioSource* s = sound.get()) {
    s->setPitch(Clamp(std::sqrt(speed * 10), 1.25f, 3.0f));
    s->setVolume(Clamp(speed * 0.3f, 0.5f, 0.7f));
  }
  if (zPos < transform().position().z + kAhead) LayTile();
  transform().setPosition(transform().position() + Vec3{0, 0, speed});
}

}  // namespace sky::game
