/*
 * Shapes one seeded random stream into several noise colours. Pink and Brown each take one White
 * value per call, so the order in which calls are mixed changes the results.
 */
#include "engine/audio/synth_noise.h"

#include <algorithm>

namespace sky::synth {

Noise::Noise(std::uint32_t seed) : random_(RandomStream().Derive("synth noise").Derive(seed)) {}

float Noise::Uniform() { return random_.Value(); }

float Noise::White() { return Uniform() * 2.0f - 1.0f; }

float Noise::Pink() {
  // Paul Kellet's filter bank over white noise.
  const float w = White();
  float* b = pink_;
  b[0] = 0.99886f * b[0] + w * 0.0555179f;
  b[1] = 0.99332f * b[1] + w * 0.0750759f;
  b[2] = 0.96900f * b[2] + w * 0.1538520f;
  b[3] = 0.86650f * b[3] + w * 0.3104856f;
  b[4] = 0.55000f * b[4] + w * 0.5329522f;
  b[5] = -0.7616f * b[5] - w * 0.0168980f;
  const float out = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362f;
  // Stored after the sum, so this term reaches the output one sample late.
  b[6] = w * 0.115926f;
  return std::clamp(out * 0.2f, -1.0f, 1.0f);
}

float Noise::Brown() {
  // Leaky integration keeps it centred.
  brown_ = brown_ * 0.995f + White() * 0.06f;
  // The leaky sum can reach 0.06 / 0.005 = 12 in theory, hence the clamp.
  return std::clamp(brown_ * 1.5f, -1.0f, 1.0f);
}

}  // namespace sky::synth
