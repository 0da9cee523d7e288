/*
 * Builds the whole file in memory, a 44-byte header followed by the samples, and writes it in one
 * go. The sizes in the header come from the sample count, so they must agree with the bytes
 * appended after it.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/core/log.h"

namespace sky {

namespace {

// WAV numbers are stored low byte first; shifting gives that order on any machine.
void PutU32(std::vector<char>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
}
void PutU16(std::vector<char>& b, std::uint16_t v) {
  b.push_back(char(v & 0xFF));
  b.push_back(char(v >> 8));
}
void PutTag(std::vector<char>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

}  // namespace

bool WriteWavFile(const std::string& path, const AudioClip& clip) {
  const auto& s = clip.samples();
  const std::uint32_t dataBytes = std::uint32_t(s.size() * 2);
  std::vector<char> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  // Counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data chunk's
  // header, then the samples.
  PutU32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  PutU32(b, 16);
  PutU16(b, 1);  // PCM
  PutU16(b, 1);  // mono
  PutU32(b, std::uint32_t(clip.sampleRate()));
  // Bytes per second, at 2 bytes per mono sample.
  PutU32(b, std::uint32_t(clip.sampleRate()) * 2);
  PutU16(b, 2);
  PutU16(b, 16);
  PutTag(b, "data");
  PutU32(b, dataBytes);
  for (float v : s) {
    // Clamped before scaling, because a louder sample would not fit 16 bits.
    PutU16(b, std::uint16_t(std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
  }
  std::ofstream out(path, std::ios::binary);
  if (out) out.write(b.data(), std::streamsize(b.size()));
  if (!out) {
    log::Warning("audio: could not write WAV file '" + path + "'");
    return false;
  }
  return true;
}

}  // namespace sky
