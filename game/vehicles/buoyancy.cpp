/*
 * Computes a vertical push for each sample point and applies it at that point, so uneven water
 * also tilts the body. Start builds the points and their sink shares, then Step runs from either
 * Update or FixedUpdate. Inside Step a point's term c counts downwards: positive above the water,
 * negative below it, and the force applied is its opposite. Visibility decides which parts run,
 * and the sideways pushes and the slide come after the points because they use the wave point
 * chosen there.
 */
#include "game/vehicles/buoyancy.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace sky::game {

namespace {

constexpr float kFadeSpeed = 0.02f;   // the wave and wind pushes fade out towards 1 / this m/s
constexpr float kSlideLimit = 20.0f;  // m/s^2 of slide at most
constexpr float kSlideSettle = 0.05f; // the slide's fall back to rest per step

bool SeaReady(const Ocean& sea) { return sea.canCheckBuoyancyNow[0] == 1; }

}  // namespace

Vec3 Buoyancy::Lerp(Vec3 from, Vec3 to, float t) {
  if (t < 0) return from;
  if (t > 1) return to;
  return from + (to - from) * t;
}

void Buoyancy::Start() {
  if (!_visual) {
    _visual = gameObject().GetComponent<MeshRenderer>();
    if (!_visual) _visual = gameObject().GetComponentInChildren<MeshRenderer>(true);
  }
  if (MeshRenderer* look = _visual.get()) {
    if (renderQueue > 0)
      if (Material* m = look->MakeMaterialUnique()) m->renderQueue = renderQueue;
  } else {
    for (bool* flag : {&cvisible, &wvisible, &svisible})
      if (*flag) {
        log::Info("Renderer to check visibility not assigned.");
        *flag = false;
      }
  }
  // Its own child of the game's source, named by the object: the floats' draws every step
  // leave the rest of the game's random sequence (people, traffic) as it would be.
  noise = Random::Stream().Derive("buoyancy:" + gameObject().name());
  // A negative coefficient would push along with the vertical motion and feed the bobbing instead
  // of damping it.
  dampCoeff = std::fabs(dampCoeff);
  rbody = gameObject().GetComponent<Rigidbody>();
  // Remembers whether gravity was on at the start, so Step never switches it on for a body set up
  // without it.
  if (Rigidbody* body = rbody.get()) useGravity = body->useGravity();
  if (interpolation > 0) {
    interpolate = true;
    iF = 1.0f / static_cast<float>(interpolation);
    intplt = interpolation;
  }
  // BuildSamplePoints divides by the slice count less one, so a single slice would divide by zero.
  if (SlicesX < 2) SlicesX = 2;
  if (SlicesZ < 2) SlicesZ = 2;
  ocean = Ocean::instance();
  if (Rigidbody* body = rbody.get()) body->setCenterOfMass({0, CenterOfMassOffset, 0});
  const BoxCollider* box = gameObject().GetComponent<BoxCollider>();
  // Comes last because it needs the final slice counts, the averaging length and the noise stream.
  BuildSamplePoints(box ? box->size() : Vec3{1, 1, 1});
}

void Buoyancy::BuildSamplePoints(Vec3 s) {
  blobs.clear();
  prevBoya.clear();
  sinkForces.clear();
  float sum = 0;
  for (int i = 0; i < SlicesX; ++i)
    for (int j = 0; j < SlicesZ; ++j) {
      // Spreads the points from edge to edge: three slices over a 4 m box lie at -2, 0 and 2.
      const float fx = static_cast<float>(i) / static_cast<float>(SlicesX - 1) - 0.5f;
      const float fz = static_cast<float>(j) / static_cast<float>(SlicesZ - 1) - 0.5f;
      blobs.push_back({s.x * fx, ypos, s.z * fz});
      // The rings start at zero, so the averaged push builds up over the first intplt steps.
      if (interpolate) prevBoya.emplace_back(static_cast<size_t>(intplt), 0.0f);
      const float r = noise.Value();
      sinkForces.push_back(r * r);
      sum += r * r;
    }
  // Shares of the sinking push that add up to sinkForce; should every draw have come out
  // 0, the points share it equally rather than dividing by nothing.
  const float n = static_cast<float>(sinkForces.size());
  // Draws of 1, 0.5, 0.5 and 0 square to 1, 0.25, 0.25 and 0; a sinkForce of 3 is then shared as
  // 2, 0.5, 0.5 and 0, so the body goes down unevenly.
  for (float& share : sinkForces) share = sum > 0 ? share * sinkForce / sum : sinkForce / n;
}

void Buoyancy::Update() {
  if (!usePhysicsStep) Step();
}

void Buoyancy::FixedUpdate() {
  if (usePhysicsStep) Step();
}

// Returns the undamped term for one point: with magnitude 2, a point 1 m under water gives -2, a
// push of 2 N upwards. While the sea cannot be sampled, the last term computed for the body stands
// in for every point.
float Buoyancy::DepthTerm(Ocean& sea, Vec3 w) {
  if (!sea.enabled()) return magnitude * w.y;  // a switched-off sea is calm water at height 0
  if (!SeaReady(sea)) return bbboyancy;
  const float dx = sea.choppy_scale > 0 ? sea.GetWaveOffset(w.x, w.z) : 0.0f;
  float c;
  if (moreAccurate) {
    c = magnitude * (w.y - sea.GetWaterHeight(w.x - dx, w.z));
  } else {
    // Averages the new term with the one before it: -2 followed by -4 gives -3. prevBuoyancy is
    // one value for the whole body, so the term before is usually that of the previous point.
    c = prevBuoyancy + (magnitude * (w.y - sea.GetWaterHeightFast(w.x - dx, w.z)) - prevBuoyancy) * 0.5f;
    prevBuoyancy = c;
  }
  bbboyancy = c;
  return c;
}

void Buoyancy::Step() {
  Ocean* sea = ocean.get();
  Rigidbody* body = rbody.get();
  if (!sea || !body || blobs.empty()) return;
  Transform& t = transform();
  // Without a renderer (a headless run) everything counts as seen, so such a run floats
  // the body as a watched window would.
  visible = !_visual || !RenderSystem::active() || _visual->isVisible();
  // A body that was not floated while out of view may be far from the surface, so it is set onto
  // the waves on its return. The frame gap keeps a body flickering in and out of view from jumping
  // each time.
  if (visible && !lastvisible && Time::frameCount() - lastFrame >= kSnapFrames) {
    const Vec3 p = t.position();
    t.setPosition({p.x, sea->GetHeightWithWaves(p.x, p.z), p.z});
    lastFrame = Time::frameCount();
  }
  lastvisible = visible;
  if (cvisible) {
    // Gravity goes off together with the floating push; with gravity alone, an unseen body would
    // fall through the sea.
    if (useGravity && body->useGravity() != visible) body->setUseGravity(visible);
    if (!visible && wvisible && svisible) return;
  }

  // Picks the point whose world position becomes cpos, where the wave and wind pushes act when
  // they are off centre.
  const int b = noise.Range(0, static_cast<int>(blobs.size()) - 1);
  const bool floatNow = !(cvisible && !visible);
  for (size_t k = 0; k < blobs.size(); ++k) {
    wpos = t.TransformPoint(blobs[k]);
    if (static_cast<int>(k) == b && ChoppynessAffectsPosition) cpos = wpos;
    if (!floatNow) continue;
    float c = DepthTerm(*sea, wpos);
    // The floor limits the upward push before the share is added: a term of -5 with a share of 2
    // becomes -1, so 1 N of lift remains.
    if (sink) c = std::max(c, kSinkFloor) + sinkForces[k];
    const float v = body->GetPointVelocity(wpos).y;
    if (interpolate && visible) {
      std::vector<float>& ring = prevBoya[k];
      // All points write to the same ring slot in a step, so tick moves on only after the loop.
      ring[static_cast<size_t>(tick)] = c;
      float sum = 0;
      for (float f : ring) sum += f;
      c = sum * iF;
    }
    body->AddForceAtPosition({0, -(dampCoeff * v + c), 0}, wpos);
  }
  if (interpolate) tick = (tick + 1) % intplt;

  // Times the off-centre pushes: at 0 the wave push acts at cpos, at 1 the wind push does, and
  // otherwise both act at the centre. The random draw makes the interval irregular, and the cap at
  // 10 restarts the count at 1.
  ++tack;
  if (tack == noise.Range(2, 9)) tack = 0;
  else if (tack >= 10) tack = 1;

  PushSideways(sea);
  Slide();
}

void Buoyancy::PushSideways(Ocean* sea) {
  Rigidbody& body = *rbody;
  const float speed = body.velocity().magnitude();
  if (!(speed * kFadeSpeed < 1)) return;
  // Falls linearly with speed: 0.8 of the push is left at 10 m/s and nothing from 50 m/s on.
  const float f = 1 - speed * kFadeSpeed;
  const Vec3 centre = transform().position();
  if (ChoppynessAffectsPosition && !(cvisible && !visible) && sea->choppy_scale > 0) {
    const float offset = moreAccurate ? sea->GetLastWaveOffset() : sea->GetLastWaveOffsetFast();
    const float amount = offset * ChoppynessFactor * noise.Range(0.5f, 1.3f);
    body.AddForceAtPosition({f * amount, 0, 0}, tack != 0 ? centre : cpos);
  }
  if (WindAffectsPosition && !(wvisible && !visible))
    body.AddForceAtPosition(Vec3{sea->pWindx, 0, sea->pWindy} * (f * WindFactor), tack == 1 ? cpos : centre);
}

void Buoyancy::Slide() {
  if (!xAngleAddsSliding || (svisible && !visible)) return;
  const float x = transform().localEulerAngles().x;
  currAngleX = static_cast<int>(x);
  // The slide grows only when the pitch reaches another whole degree, so a steady pitch adds
  // nothing. With slideFactor 0.1, a pitch of 20 adds 0.2 and one of 350 takes off 0.1.
  if (currAngleX != prevAngleX) {
    if (x > 270 && x < 355) accel = std::max(accel + (360 - x) * -0.1f * slideFactor, -kSlideLimit);
    if (x > 5 && x < 90) accel = std::min(accel + x * 0.1f * slideFactor, kSlideLimit);
    prevAngleX = currAngleX;
  }
  // The cast drops the fraction, so a slide below 1 m/s^2 is stored but not applied.
  if (static_cast<int>(accel) != 0) rbody->AddForce(transform().forward() * accel, ForceMode::Acceleration);
  accel = MoveTowards(accel, 0.0f, kSlideSettle);
}

}  // namespace sky::game
