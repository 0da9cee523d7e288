// Builds a scene's sound board: the `SoundManger` with its four sources and every clip
// from the game's sound bank. Main thread only.
#pragma once

namespace sky {
class Scene;
}

namespace sky::game {
class SoundManger;
}

namespace sky::content {

game::SoundManger& BuildSoundBoard(Scene& scene);

}  // namespace sky::content
