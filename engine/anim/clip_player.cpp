/*
 * Steps a clock through keyframed placements and writes the sampled one to the object's local
 * transform. Update advances `time_` and settles wrapping or ending; Apply does the sampling and
 * writing, also for setTime and the named Play. With `playing_` null, Apply falls back to the
 * default clip.
 */
#include "engine/anim/clip_player.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace sky {

PlacementKey AnimationClip::Sample(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front();
  if (t >= keys.back().time) return keys.back();
  size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  // With keys in time order, t lies after a.time and no later than b.time: for keys at 0, 2 and 4
  // s, t = 3 gives i = 2 and f = 0.5.
  const PlacementKey& a = keys[i - 1];
  const PlacementKey& b = keys[i];
  float span = b.time - a.time;
  float f = span > 0 ? (t - a.time) / span : 1.0f;
  PlacementKey out;
  out.time = t;
  out.position = Lerp(a.position, b.position, f);
  out.scale = Lerp(a.scale, b.scale, f);
  out.euler = Slerp(Quat::Euler(a.euler), Quat::Euler(b.euler), f).eulerAngles();
  return out;
}

void ClipPlayer::Play() {
  if (!clip) {
    log::Warning("ClipPlayer on \"" + name() + "\" has no default clip to play");
    return;
  }
  // `time_` is kept, so a one-shot clip that has run out needs setTime(0) first to be seen again.
  playing_ = clip;
}

bool ClipPlayer::Play(const std::string& clipName) {
  for (const auto& c : clips)
    if (c && c->name == clipName) {
      playing_ = c;
      time_ = 0;
      Apply();
      return true;
    }
  if (clip && clip->name == clipName) {
    playing_ = clip;
    time_ = 0;
    Apply();
    return true;
  }
  log::Warning("ClipPlayer on \"" + name() + "\" has no clip named \"" + clipName + "\"");
  return false;
}

void ClipPlayer::Stop() { playing_ = nullptr; }

void ClipPlayer::setTime(float seconds) {
  time_ = seconds < 0 ? 0 : seconds;
  Apply();
}

void ClipPlayer::Start() {
  if (playAutomatically && clip) Play();
}

void ClipPlayer::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime();
  float length = playing_->length();
  if (length <= 0) {
    Apply();
    playing_ = nullptr;
    return;
  }
  if (time_ >= length) {
    if (playing_->loop) {
      time_ = std::fmod(time_, length);
    } else {
      time_ = length;
      // Show the last key before clearing `playing_`; afterwards Apply would sample the default
      // clip instead.
      Apply();
      playing_ = nullptr;
      return;
    }
  }
  Apply();
}

void ClipPlayer::Apply() {
  const AnimationClip* c = playing_ ? playing_.get() : clip.get();
  if (!c || c->keys.empty()) return;
  float t = time_;
  if (c->loop && c->length() > 0) t = std::fmod(t, c->length());
  PlacementKey k = c->Sample(t);
  transform().setLocalPosition(k.position);
  transform().setLocalEulerAngles(k.euler);
  transform().setLocalScale(k.scale);
}

}  // namespace sky
