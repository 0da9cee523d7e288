#include "content/scenes/game_sounds.h"

#include "content/sounds/sound_bank.h"

namespace sky::content {

const SoundBank& GameSounds() {
  static const SoundBank bank;
  return bank;
}

}  // namespace sky::content
