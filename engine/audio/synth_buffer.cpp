/*
 * Basic operations on sample buffers: making silence, mixing, measuring level, fading and shaping.
 * Apart from Silence, which makes a new buffer, they work in place or only read, and none changes
 * a buffer's length. Lengths in seconds go through SampleCount, so the fades round as Silence
 * does.
 */
#include "engine/audio/synth_buffer.h"

#include <algorithm>
#include <cmath>

namespace sky::synth {

int SampleCount(float seconds, int sampleRate) {
  // Written as a negated test so that NaN also gives 0.
  if (!(seconds > 0.0f) || sampleRate <= 0) return 0;
  return int(std::lround(double(seconds) * sampleRate));
}

Samples Silence(float seconds, int sampleRate) { return Samples(size_t(SampleCount(seconds, sampleRate)), 0.0f); }

// Parts of src outside dst are dropped: with 10 samples in dst and 4 in src, offset 8 mixes the
// first two and offset -1 skips the first.
void MixInto(Samples& dst, const Samples& src, int offset, float gain) {
  const int n = int(dst.size());
  const int begin = std::max(0, -offset);
  const int end = std::min(int(src.size()), n - offset);
  for (int i = begin; i < end; ++i) dst[size_t(i + offset)] += src[size_t(i)] * gain;
}

void MixIntoWrapped(Samples& dst, const Samples& src, int offset, float gain) {
  const int n = int(dst.size());
  if (n == 0) return;
  // Brings a negative offset into range: -3 with n = 10 becomes 7.
  int pos = ((offset % n) + n) % n;
  for (float v : src) {
    dst[size_t(pos)] += v * gain;
    if (++pos == n) pos = 0;
  }
}

void Gain(Samples& s, float gain) {
  for (float& v : s) v *= gain;
}

float Peak(const Samples& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

float Rms(const Samples& s) {
  if (s.empty()) return 0.0f;
  double sum = 0.0;
  for (float v : s) sum += double(v) * v;
  return float(std::sqrt(sum / double(s.size())));
}

void Normalize(Samples& s, float peak) {
  const float p = Peak(s);
  // A silent buffer is left as it is, since dividing by its peak would blow up.
  if (p > 1e-9f) Gain(s, peak / p);
}

void FadeIn(Samples& s, int sampleRate, float seconds) {
  const int n = std::min(SampleCount(seconds, sampleRate), int(s.size()));
  for (int i = 0; i < n; ++i) s[size_t(i)] *= float(i) / float(n);
}

void FadeOut(Samples& s, int sampleRate, float seconds) {
  const int n = std::min(SampleCount(seconds, sampleRate), int(s.size()));
  const size_t start = s.size() - size_t(n);
  // Four samples get 0.75, 0.5, 0.25 and 0, so the buffer ends at exact silence.
  for (int i = 0; i < n; ++i) s[start + size_t(i)] *= float(n - 1 - i) / float(n);
}

void SoftClip(Samples& s, float drive) {
  if (drive <= 0.0f) return;
  // Scales the curve so that an input of 1 still gives 1; louder input lands slightly above and is
  // clamped below.
  const float norm = 1.0f / std::tanh(drive);
  for (float& v : s) v = std::tanh(v * drive) * norm;
  for (float& v : s) v = std::clamp(v, -1.0f, 1.0f);
}

void RemoveDc(Samples& s) {
  if (s.empty()) return;
  double sum = 0.0;
  for (float v : s) sum += v;
  const float mean = float(sum / double(s.size()));
  for (float& v : s) v -= mean;
}

}  // namespace sky::synth
