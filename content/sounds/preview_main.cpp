// skyline_sound_preview DIR: synthesises the sound bank and writes every clip as
// DIR/<name>.wav, printing each clip's length and peak, so the sounds can be heard and
// inspected with ordinary audio tools.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/sounds/sound_bank.h"
#include "engine/audio/synth_buffer.h"
#include "engine/audio/wav_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), error.message().c_str());
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  const sky::content::SoundBank bank;
  bank.MakeAll();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("built %zu clips in %.1f ms\n", bank.names().size(), ms);
  int failed = 0;
  for (const std::string& name : bank.names()) {
    const auto clip = bank.Get(name);
    const std::string path = (dir / (name + ".wav")).string();
    if (!sky::WriteWavFile(path, *clip)) ++failed;
    std::printf("%-18s %6.2f s  %5d Hz  peak %.2f  rms %.3f%s\n", name.c_str(), clip->length(), clip->sampleRate(),
                sky::synth::Peak(clip->samples()), sky::synth::Rms(clip->samples()), clip->loopHint() ? "  loop" : "");
  }
  return failed == 0 ? 0 : 1;
}
