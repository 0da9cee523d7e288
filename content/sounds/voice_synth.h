// A small formant voice for the game's cries, calls, grunts and breaths: a glottal buzz
// (with vibrato and jitter) and breath noise, both through three vowel formants, plus a
// hiss band for consonants like "s". Every control is a line over time in seconds.
// Any thread.
#pragma once

#include <cstdint>

#include "content/sounds/sound_helpers.h"
#include "engine/audio/synth_envelope.h"

namespace sky::content::sounds {

struct VoiceShape {
  synth::Breakpoints pitch{{0.0f, 120.0f}};      // fundamental, Hz
  synth::Breakpoints voiced{{0.0f, 1.0f}};       // buzz level, 0..1
  synth::Breakpoints aspiration{{0.0f, 0.0f}};   // breath noise through the formants, 0..1
  synth::Breakpoints frication{{0.0f, 0.0f}};    // hiss band level, 0..1
  synth::Breakpoints f1{{0.0f, 700.0f}};         // formant centres, Hz
  synth::Breakpoints f2{{0.0f, 1200.0f}};
  synth::Breakpoints f3{{0.0f, 2600.0f}};
  float bandwidth = 90.0f;       // formant bandwidth, Hz (wider = duller, less vowel-like)
  float fricationHz = 5000.0f;   // centre of the hiss band
  float vibratoHz = 5.5f;
  float vibratoDepth = 0.012f;   // fraction of the pitch
  float jitter = 0.01f;          // random pitch wander, fraction
  std::uint32_t seed = 1;
};

Samples RenderVoice(const VoiceShape& shape, float seconds, int sampleRate);

}  // namespace sky::content::sounds
