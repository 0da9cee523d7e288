#include "game/effects/animation_starters.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace sky::game {

void AnimationDelay::Start() {
  ClipPlayer* player = GetComponent<ClipPlayer>();
  if (!player) {
    log::Warning("AnimationDelay on \"" + name() + "\" has no clip player");
    return;
  }
  float t = delay;
  // A looping clip starts part-way round; a one-off one can't start past its end.
  if (player->clip && player->clip->length() > 0)
    t = player->clip->loop ? std::fmod(delay, player->clip->length()) : std::fmin(delay, player->clip->length());
  player->setTime(t);
}

void AnimationPlay::Start() {
  anim = GetComponent<ClipPlayer>();
  if (ClipPlayer* player = anim.get())
    player->Play();
  else
    log::Warning("AnimationPlay on \"" + name() + "\" has no clip player");
}

}  // namespace sky::game
