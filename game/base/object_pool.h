// The pool record on every poolable object (projectiles, shells, blood and hit effects).
// The pool manager spawns a copy through OnSpawn and the object goes back through
// Destroying(), hidden and put back as it was, ready for the next spawn of its template.
//
// Timed returns belong to the spawn that started them: each OnSpawn begins a new spawn
// generation, and a return that fires after its spawn was returned (or the object was
// spawned again since) does nothing, so a return left over from an earlier use never cuts
// a later use short. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/line_component.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/trail_component.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/template.h"

namespace sky::game {

class ObjectPool : public Component {
 public:
  bool Active = false;                      // in use: spawned and not yet returned
  const Template* SourceTemplate = nullptr;  // the template this object was made from
  float LifeTime = 0;                       // seconds until it returns by itself; <= 0: never
  Vec3 positionTemp;                        // world position at the last spawn (at creation: the first)
  Quat rotationTemp;                        // world rotation at the last spawn
  Vec3 scaleTemp{1, 1, 1};                  // local scale at the last spawn
  std::vector<float> trailTemp;             // each trail's configured duration, seconds, saved at creation

  // Takes the object into use at a placement. `lifetime` -1 keeps the record's own LifeTime.
  void OnSpawn(Vec3 position, Vec3 scale, const Quat& rotation, const Template* source, float lifetime);
  // Returns the object to the pool now: hidden, put back where it was spawned, effects off.
  void Destroying();
  // A timed return: Destroying() after `seconds` of game time, if this spawn is still out
  // then. Ignored (with a log line) while the object is hidden.
  void ReturnAfter(float seconds);

  // How many spawns this record has had; a timed return belongs to the one it was started in.
  uint64_t spawnGeneration() const { return generation_; }

  void OnCreate() override;
  void OnEnable() override;

 private:
  Routine ReturnLater(float seconds, uint64_t generation);
  void ResetEffects(Vec3 position);
  void ResetBodyMotion();

  Ref<Rigidbody> body_;
  Ref<MeshRenderer> renderer_;
  Ref<LineRendererComponent> line_;
  std::vector<Ref<TrailRendererComponent>> trails_;
  std::vector<Ref<ParticleEmitter>> particles_;
  uint64_t generation_ = 0;
};

}  // namespace sky::game
