#include "game/base/object_pool.h"

#include <cstddef>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace sky::game {

void ObjectPool::OnCreate() {
  SourceTemplate = gameObject().sourceTemplate();  // null for an object not made from a template
  body_ = Ref<Rigidbody>(GetComponent<Rigidbody>());
  renderer_ = Ref<MeshRenderer>(GetComponent<MeshRenderer>());
  line_ = Ref<LineRendererComponent>(gameObject().GetComponentInChildren<LineRendererComponent>(true));
  for (TrailRendererComponent* trail : gameObject().GetComponentsInChildren<TrailRendererComponent>(true)) {
    trails_.emplace_back(trail);
    trailTemp.push_back(trail->time());
  }
  for (ParticleEmitter* emitter : gameObject().GetComponentsInChildren<ParticleEmitter>(true))
    particles_.emplace_back(emitter);
  positionTemp = transform().position();
  rotationTemp = transform().rotation();
  scaleTemp = transform().localScale();
}

void ObjectPool::OnEnable() {
  // Shown again (a reuse, or a copy shown by hand): it returns by itself after LifeTime.
  if (LifeTime > 0) ReturnAfter(LifeTime);
}

void ObjectPool::OnSpawn(Vec3 position, Vec3 scale, const Quat& rotation, const Template* source, float lifetime) {
  ++generation_;  // returns started before this line belong to earlier spawns
  if (lifetime != -1.0f) LifeTime = lifetime;
  if (MeshRenderer* r = renderer_.get()) r->setEnabled(true);
  SourceTemplate = source;
  Transform& t = transform();
  t.setPosition(position);
  t.setRotation(rotation);
  t.setLocalScale(scale);
  positionTemp = t.position();
  rotationTemp = t.rotation();
  scaleTemp = scale;
  ResetBodyMotion();
  if (LineRendererComponent* line = line_.get()) {
    line->SetPosition(0, positionTemp);
    line->SetPosition(1, positionTemp);
  }
  for (auto& emitter : particles_)
    if (ParticleEmitter* e = emitter.get()) e->Play();
  for (size_t i = 0; i < trails_.size(); ++i)
    if (TrailRendererComponent* trail = trails_[i].get()) trail->setTime(trailTemp[i]);
  Active = true;
  gameObject().SetActive(true);
  if (LifeTime > 0) ReturnAfter(LifeTime);
}

void ObjectPool::Destroying() {
  if (MeshRenderer* r = renderer_.get()) r->setEnabled(false);
  Transform& t = transform();
  t.setLocalScale(scaleTemp);
  t.setPosition(positionTemp);
  t.setRotation(rotationTemp);
  ResetBodyMotion();
  if (LineRendererComponent* line = line_.get()) {
    line->SetPosition(0, positionTemp);
    line->SetPosition(1, positionTemp);
  }
  // Cleared too, so an emitter that does not replay on enable shows nothing stale on reuse.
  for (auto& emitter : particles_)
    if (ParticleEmitter* e = emitter.get()) e->Stop(true);
  for (auto& trail : trails_)
    if (TrailRendererComponent* tr = trail.get()) {
      tr->setTime(0);
      tr->Clear();
    }
  gameObject().SetActive(false);
  Active = false;
}

void ObjectPool::ReturnAfter(float seconds) {
  if (!gameObject().activeInHierarchy()) {
    log::Warning("ObjectPool: timed return on hidden \"" + gameObject().name() + "\" ignored");
    return;
  }
  StartRoutine(ReturnLater(seconds, generation_));
}

Routine ObjectPool::ReturnLater(float seconds, uint64_t generation) {
  co_await WaitForSeconds(seconds);
  // Only the spawn that started this wait may be returned by it.
  if (generation == generation_ && Active) Destroying();
}

void ObjectPool::ResetBodyMotion() {
  // A reused copy must not keep the speed it had when it went back.
  if (Rigidbody* body = body_.get()) {
    body->setVelocity(Vec3::zero());
    body->setAngularVelocity(Vec3::zero());
  }
}

}  // namespace sky::game
