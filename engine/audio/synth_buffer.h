// Sample buffers for synthesising clips: mixing, gain, normalising, fades. Part of the
// synthesis toolkit (synth_*.h) with which content code builds every sound of the game;
// everything is deterministic. Pure functions, any thread.
#pragma once

#include <vector>

namespace sky::synth {

using Samples = std::vector<float>;

// Number of samples in `seconds` (rounded, at least 0).
int SampleCount(float seconds, int sampleRate);
Samples Silence(float seconds, int sampleRate);

// Adds src x gain into dst starting at `offset`; what falls outside dst is dropped.
void MixInto(Samples& dst, const Samples& src, int offset, float gain = 1.0f);
// Same, but what runs past the end of dst wraps to its start (for seamless loops).
void MixIntoWrapped(Samples& dst, const Samples& src, int offset, float gain = 1.0f);

void Gain(Samples& s, float gain);
float Peak(const Samples& s);
// Root mean square level.
float Rms(const Samples& s);
// Scales so the largest magnitude is `peak` (silence stays silent).
void Normalize(Samples& s, float peak = 0.9f);
// Linear fades at the start / end, seconds.
void FadeIn(Samples& s, int sampleRate, float seconds);
void FadeOut(Samples& s, int sampleRate, float seconds);
// tanh saturation: drive 1 is gentle, 5 is heavy distortion; the output stays in -1..1.
void SoftClip(Samples& s, float drive);
// Removes a constant offset (mean).
void RemoveDc(Samples& s);

}  // namespace sky::synth
