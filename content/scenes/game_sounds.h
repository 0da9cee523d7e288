// The game's sound bank, shared by every scene's sound board and created on first use.
// Its clips are cached beside the saved data (with the navigation meshes) when a store
// is open, and made only when played, or ahead of play by MakeGameSoundsInBackground.
// Main thread only.
#pragma once

namespace sky::content {
class SoundBank;

const SoundBank& GameSounds();
// For runs that play sound: starts making every clip on a background thread.
void MakeGameSoundsInBackground();

}  // namespace sky::content
