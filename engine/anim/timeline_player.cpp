/*
 * Runs a clock from 0 to a set duration, moved on by each frame's game time while playing, and
 * calls a handler at the end.
 */
#include "engine/anim/timeline_player.h"

#include "engine/time/time.h"

namespace sky {

void TimelinePlayer::Play() {
  if (ended_) {
    time_ = 0;
    ended_ = false;
  }
  playing_ = true;
}

void TimelinePlayer::Pause() { playing_ = false; }

void TimelinePlayer::Stop() {
  playing_ = false;
  ended_ = false;
  time_ = 0;
}

void TimelinePlayer::setTime(float seconds) {
  time_ = seconds < 0 ? 0 : (seconds > duration ? duration : seconds);
  ended_ = false;
}

void TimelinePlayer::Start() {
  if (playOnAwake) Play();
}

void TimelinePlayer::Update() {
  if (playing_) Advance(Time::deltaTime());
}

void TimelinePlayer::Advance(float dt) {
  time_ += dt;
  if (time_ < duration) return;
  time_ = duration;
  // The state is settled before the handler runs, so a handler that calls Play() restarts from 0.
  playing_ = false;
  ended_ = true;
  if (onEnd) onEnd();
}

}  // namespace sky
