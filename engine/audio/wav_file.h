// Writes a clip as a 16-bit mono PCM WAV file, so synthesised sounds can be listened to
// and inspected with ordinary tools. Main thread or any thread.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"

namespace sky {

// False (with a warning) when the file cannot be written.
bool WriteWavFile(const std::string& path, const AudioClip& clip);

}  // namespace sky
