// Floats a physics body on the sea. A grid of points spread over the body's box footprint
// samples the sea's height; each point is pushed up in proportion to how deep it lies
// (down when it is above the water), with vertical damping, optional averaging of each
// point's push over a few steps, a shared extra push down while sinking, and, where asked
// for, a sideways push from the waves, a push from the wind and a slide down a pitched
// hull. Runs every frame, or every physics step with usePhysicsStep. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/random.h"
#include "engine/math/vec.h"
#include "engine/ocean/ocean.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky {
class Rigidbody;
}

namespace sky::game {

class Buoyancy : public Component {
 public:
  // The push of a point while sinking never falls below this (newtons, downward push).
  static constexpr float kSinkFloor = -3.0f;
  // Frames that must pass between two height snaps when the body comes into view.
  static constexpr int kSnapFrames = 16;

  Ref<Ocean> ocean;
  int renderQueue = 0;
  bool usePhysicsStep = false;
  bool moreAccurate = false;
  float magnitude = 2;                // newtons per metre of depth, per point
  float ypos = 0;                     // height of the sample grid, body space
  std::vector<Vec3> blobs;            // the sample points, body space
  std::vector<std::vector<float>> prevBoya;  // per point: its last `interpolation` pushes
  std::vector<float> sinkForces;      // per point: its share of sinkForce
  float CenterOfMassOffset = -1;      // body-space height of the centre of mass
  float dampCoeff = 0.1f;
  int SlicesX = 2, SlicesZ = 2;
  int interpolation = 3;
  int intplt = 0;
  bool ChoppynessAffectsPosition = false;
  float ChoppynessFactor = 0.2f;
  bool WindAffectsPosition = false;
  float WindFactor = 0.1f;
  bool xAngleAddsSliding = false;
  float slideFactor = 0.1f;
  bool cvisible = false, wvisible = false, svisible = false;
  Ref<MeshRenderer> _visual;
  bool sink = false;
  float sinkForce = 3;
  float iF = 0;
  bool interpolate = false;
  Ref<Rigidbody> rbody;
  int tick = 0;
  int tack = 0;
  Vec3 wpos, cpos;
  bool useGravity = true;
  float accel = 0;
  int prevAngleX = 0, currAngleX = 0;
  float bbboyancy = 0;
  float prevBuoyancy = 0;
  bool visible = true, lastvisible = true;
  int64_t lastFrame = -15;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void Sink(bool isActive) { sink = isActive; }
  static Vec3 Lerp(Vec3 from, Vec3 to, float t);

  // One float step (what the frame or the physics step runs).
  void Step();

 private:
  void BuildSamplePoints(Vec3 boxSize);
  float DepthTerm(Ocean& sea, Vec3 w);
  void PushSideways(Ocean* sea);
  void Slide();

  RandomStream noise;  // the sink shares, the wave point and the push timing
};

}  // namespace sky::game
