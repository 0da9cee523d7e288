// The game's sound bank, synthesised once per process on first use and shared by every
// scene's sound board. Main thread only.
#pragma once

namespace sky::content {
class SoundBank;

const SoundBank& GameSounds();

}  // namespace sky::content
