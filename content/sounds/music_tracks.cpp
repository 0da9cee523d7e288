// The game's music: eight loops of 8 to 20 seconds in different styles, each with
// melody, bass and drums, made with the step sequencer. Tails of notes wrap round to the
// start, so every loop repeats without a seam. Lengths here must match the catalogue.
#include <string>
#include <string_view>
#include <vector>

#include "content/sounds/music_instruments.h"
#include "content/sounds/sound_recipes.h"
#include "engine/audio/synth_sequencer.h"

namespace sky::content::sounds {

using namespace synth;
namespace in = instruments;

namespace {

std::string Repeat(std::string_view pattern, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) (out += pattern) += ' ';
  return out;
}

// `token` held for `steps` steps.
std::string Hold(std::string_view token, int steps) {
  std::string out(token);
  for (int i = 1; i < steps; ++i) out += " -";
  return out + ' ';
}

// A pattern written in semitones above `root` (a MIDI number), e.g. "0 . 12 0+3+7 -".
std::string Rel(std::string_view pattern, int root) {
  std::string out;
  size_t pos = 0;
  while (pos < pattern.size()) {
    const size_t end = std::min(pattern.find(' ', pos), pattern.size());
    std::string_view token = pattern.substr(pos, end - pos);
    pos = end + 1;
    if (token.empty()) continue;
    if (token == "." || token == "-" || token == "|") {
      out += token;
    } else {
      size_t start = 0;
      bool first = true;
      while (start <= token.size()) {
        const size_t plus = std::min(token.find('+', start), token.size());
        if (!first) out += '+';
        out += std::to_string(root + std::stoi(std::string(token.substr(start, plus - start))));
        first = false;
        start = plus + 1;
      }
    }
    out += ' ';
  }
  return out;
}

// Up-and-down arpeggio over `notes` (MIDI numbers), one note a step.
std::string Arp(std::vector<int> notes, int steps) {
  std::vector<int> order = notes;
  for (size_t i = notes.size() - 1; i > 1; --i) order.push_back(notes[i - 1]);
  std::string out;
  for (int i = 0; i < steps; ++i) out += std::to_string(order[size_t(i) % order.size()]) + ' ';
  return out;
}

Track T(std::string name, const std::string& pattern, Instrument instrument, float gain) {
  return Track{std::move(name), Pattern::Parse(pattern), std::move(instrument), gain};
}

SoundData Master(const Song& song, float drive) {
  Samples s = RenderSong(song, kMusicRate);
  RemoveDc(s);
  Normalize(s, 1.0f);
  SoftClip(s, drive);
  Normalize(s, 0.85f);
  return {s, kMusicRate, true};
}

}  // namespace

// Calm synthwave for the menus: Am F C G, pad, plucked arpeggio, gentle beat.
SoundData MusicMenu() {
  Song song;
  song.bpm = 100.0f;
  song.bars = 4;  // 9.6 s
  const int roots[4] = {45, 41, 48, 43};  // A2 F2 C3 G2
  const int minor[4] = {1, 0, 0, 0};
  std::string pad, arp, bass;
  for (int b = 0; b < 4; ++b) {
    const int r = roots[b] + 12;
    const int third = minor[b] ? 3 : 4;
    pad += Hold(std::to_string(r) + "+" + std::to_string(r + third) + "+" + std::to_string(r + 7), 16);
    arp += Arp({r + 12, r + 12 + third, r + 19, r + 24}, 16);
    bass += Rel("0 - 12 . 0 - 12 . 0 - 12 . 0 - 12 .", roots[b] - 12);
  }
  song.tracks = {
      T("pad", pad, in::Pad(1400.0f), 1.0f),
      T("arp", arp, in::Pluck(0.4f), 0.5f),
      T("bass", bass, in::SawBass(350.0f, 600.0f, 1.0f), 0.8f),
      T("lead",
        "E5 - - - C5 - - - A4 - B4 - C5 - - - | A4 - - - - - - - F4 - G4 - A4 - C5 - | "
        "G5 - - - E5 - - - C5 - D5 - E5 - - - | D5 - - - B4 - - - G4 - A4 - B4 - - -",
        in::SquareLead(0.3f, 0.012f), 0.6f),
      T("kick", "X . . . . . . . X . . . . . . .", in::Kick(130.0f, 48.0f, 0.18f), 0.8f),
      T("snare", ". . . . x . . . . . . . x . . .", in::Snare(200.0f, 0.12f), 0.4f),
      T("hat", ". . x . . . x . . . x . . . x .", in::HiHat(0.03f), 0.4f),
  };
  return Master(song, 1.2f);
}

// Driving action in D minor: resonant sixteenth bass, brass stabs, square lead.
SoundData MusicGameplay() {
  Song song;
  song.bpm = 120.0f;
  song.bars = 6;  // 12 s
  const int roots[6] = {38, 34, 36, 38, 34, 33};  // D2 Bb1 C2 D2 Bb1 A1
  const int minor[6] = {1, 0, 0, 1, 0, 0};
  std::string bass, stabs;
  for (int b = 0; b < 6; ++b) {
    bass += Rel("0 . 0 12 . 0 . 0 12 . 0 . 10 . 0 .", roots[b]);
    const std::string chord = minor[b] ? "0+3+7" : "0+4+7";
    stabs += Rel(". . . . . . " + chord + " . . . " + chord + " . . . . .", roots[b] + 24);
  }
  song.tracks = {
      T("bass", bass, in::SawBass(300.0f, 2500.0f, 4.0f), 0.9f),
      T("stabs", stabs, in::SawLead(1800.0f), 0.7f),
      T("lead",
        "D5 - - A4 - - D5 - E5 - F5 - E5 - D5 - | F5 - - - D5 - - - Bb4 - - - - - - - | "
        "G5 - - E5 - - C5 - E5 - G5 - A5 - G5 - | F5 - E5 - D5 - - - A4 - - - - - - - | "
        "D5 - F5 - Bb5 - - - A5 - G5 - F5 - D5 - | E5 - - - C#5 - - - A4 - - - E5 - - -",
        in::SquareLead(0.5f, 0.008f), 0.5f),
      T("kick", "X . . . . . . x . . X . . . . .", in::Kick(), 1.0f),
      T("snare", ". . . . X . . . . . . . X . . x", in::Snare(), 0.6f),
      T("hat", "x x X x x x X x x x X x x x X x", in::HiHat(0.02f), 0.35f),
  };
  return Master(song, 1.5f);
}

// House for the club: four on the floor, claps, open hats off the beat, organ stabs,
// an off-beat bass and a plucked hook, in F minor.
SoundData MusicClubDance() {
  Song song;
  song.bpm = 125.0f;
  song.bars = 8;  // 15.36 s
  const int roots[4] = {41, 46, 37, 39};  // F2 Bb2 Db2 Eb2, two bars each
  const char* chords[4] = {"0+3+7+10", "0+3+7+10", "0+4+7+11", "0+4+7+10"};
  std::string bass, organ;
  for (int b = 0; b < 8; ++b) {
    const int c = b / 2;
    bass += Rel(". . 0 . . . 0 . . . 0 . . . 0 12", roots[c]);
    const std::string ch = chords[c];
    organ += Rel(". . . " + ch + " . . " + ch + " . . . . . . . . .", roots[c] + 24);
  }
  song.tracks = {
      T("kick", "X . . . X . . . X . . . X . . .", in::Kick(160.0f, 52.0f, 0.16f), 1.0f),
      T("clap", ". . . . X . . . . . . . X . . .", in::Clap(), 0.5f),
      T("open hat", ". . x . . . x . . . x . . . x .", in::HiHat(0.12f), 0.45f),
      T("closed hat", "x . . x x . . x x . . x x . . x", in::HiHat(0.015f), 0.25f),
      T("bass", bass, in::SawBass(250.0f, 900.0f, 2.0f), 0.9f),
      T("organ", organ, in::Organ(), 0.8f),
      T("hook",
        "C5 . Ab4 . F4 . Ab4 C5 . . Eb5 . C5 . . . | C5 . Ab4 . F4 . Ab4 C5 . . Bb4 . Ab4 . . .",
        in::Pluck(0.8f), 0.6f),
  };
  return Master(song, 1.6f);
}

// Slow and sad in C minor: a pad, an electric piano sighing downwards, a heartbeat kick.
SoundData MusicGameOver() {
  Song song;
  song.bpm = 72.0f;
  song.bars = 3;  // 10 s
  song.tracks = {
      T("pad", Hold("48+51+55", 16) + Hold("44+48+51", 16) + Hold("43+47+50", 16), in::Pad(1100.0f), 1.0f),
      T("bass", Hold("36", 16) + Hold("32", 16) + Hold("31", 16), in::SubBass(), 0.7f),
      T("piano",
        "G4 - - - Eb4 - - - C4 - - - D4 - Eb4 - | C4 - - - Ab3 - - - C4 - - - Eb4 - - - | "
        "D4 - - - - - - - B3 - - - - - - -",
        in::EPiano(), 0.9f),
      T("kick", "x . . x . . . . . . . . . . . .", in::Kick(100.0f, 45.0f, 0.2f), 0.7f),
      T("rim", ". . . . . . . . x . . . . . . .", in::Rim(), 0.4f),
  };
  return Master(song, 1.1f);
}

// Radio 1, rock in E: chugging overdriven power chords, a driving beat, a saw solo.
SoundData MusicRadio1() {
  Song song;
  song.bpm = 140.0f;
  song.bars = 6;  // about 10.3 s
  const int roots[6] = {40, 43, 45, 40, 36, 38};  // E2 G2 A2 E2 C2 D2
  std::string guitar, bass;
  for (int b = 0; b < 6; ++b) {
    guitar += Rel("0+7+12 - 0+7+12 - 0+7 0+7 0+7+12 - . 0+7 0+7+12 - 0+7 - 0+7+12 -", roots[b] + 12);
    bass += Rel("0 . 0 . 0 . 0 . 0 . 0 . 0 . 12 .", roots[b]);
  }
  song.tracks = {
      T("guitar", guitar, in::PowerGuitar(), 0.9f),
      T("bass", bass, in::SawBass(600.0f, 800.0f, 1.2f), 0.7f),
      T("solo",
        ". . . . . . . . . . . . . . . . | . . . . . . . . . . . . . . . . | "
        "E5 - G5 - A5 - - - B5 - A5 - G5 - E5 - | D5 - E5 - - - - - . . . . . . . . | "
        "E5 - G5 - C6 - - - B5 - G5 - A5 - - - | B5 - - - A5 - G5 - E5 - - - - - - -",
        in::SawLead(3000.0f), 0.6f),
      T("kick", "X . . . . . . . X . X . . . . .", in::Kick(140.0f, 55.0f, 0.12f), 1.0f),
      T("snare", ". . . . X . . . . . . . X . . .", in::Snare(180.0f, 0.1f), 0.8f),
      T("hat", "x . x . x . x . x . x . x . x .", in::HiHat(0.03f), 0.4f),
      T("crash", "X " + Repeat(".", 95), in::Crash(), 0.6f),
  };
  return Master(song, 1.8f);
}

// Radio 2, lo-fi hip-hop: swung boom-bap, jazzy electric piano chords, sub bass.
SoundData MusicRadio2() {
  Song song;
  song.bpm = 88.0f;
  song.bars = 4;  // about 10.9 s
  song.swing = 0.3f;
  const int roots[4] = {41, 40, 38, 36};  // Fmaj7 Em7 Dm7 Cmaj7
  const char* chords[4] = {"0+4+7+11", "0+3+7+10", "0+3+7+10", "0+4+7+11"};
  std::string keys, bass;
  for (int b = 0; b < 4; ++b) {
    const std::string ch = chords[b];
    keys += Rel(ch + " - - - - - . . . . " + ch + " - - . . .", roots[b] + 12);
    bass += Rel("0 - - - - - . . . . 0 - 7 - . .", roots[b] - 12);
  }
  song.tracks = {
      T("keys", keys, in::EPiano(), 0.8f),
      T("bass", bass, in::SubBass(), 0.9f),
      T("melody",
        ". . . . . . . . E5 - C5 - A4 - . . | . . . . . . . . D5 - B4 - G4 - . . | "
        ". . . . . . . . C5 - A4 - F4 - . . | E4 - G4 - B4 - - - . . . . . . . .",
        in::Pluck(0.3f), 0.5f),
      T("kick", "X . . . . . . x . . X . . . . .", in::Kick(120.0f, 50.0f, 0.2f), 1.0f),
      T("snare", ". . . . X . . . . . . . X . . .", in::Snare(170.0f, 0.11f), 0.7f),
      T("hat", "x . x . x . x . x . x . x . x x", in::HiHat(0.025f), 0.35f),
  };
  return Master(song, 1.3f);
}

// Radio 3, chiptune: a fast pulse-wave tune, stepped triangle bass, noise drums,
// arpeggiated chords, in C.
SoundData MusicRadio3() {
  Song song;
  song.bpm = 150.0f;
  song.bars = 8;  // 12.8 s
  const int roots[8] = {48, 45, 41, 43, 48, 45, 41, 43};  // C Am F G twice
  const int minor[8] = {0, 1, 0, 0, 0, 1, 0, 0};
  std::string arp, bass;
  for (int b = 0; b < 8; ++b) {
    const int r = roots[b] + 12;
    const int third = minor[b] ? 3 : 4;
    arp += Arp({r, r + third, r + 7, r + 12}, 16);
    bass += Rel("0 . 12 . 0 . 12 . 0 . 12 . 0 . 12 .", roots[b] - 12);
  }
  song.tracks = {
      T("lead",
        "C6 . G5 . E5 . G5 . C6 . D6 . E6 - - . | A5 . E5 . C5 . E5 . A5 . B5 . C6 - - . | "
        "F5 . A5 . C6 . A5 . F6 - - . E6 - D6 . | D6 - - . B5 . G5 . B5 . D6 . G6 - - . | "
        "E6 . D6 . C6 . G5 . E6 . D6 . C6 - - . | C6 . B5 . A5 . E5 . A5 . B5 . C6 - - . | "
        "A5 . C6 . F6 - - . E6 . D6 . C6 . A5 . | B5 . D6 . G6 - - . F6 . D6 . B5 . G5 .",
        in::ChipSquare(0.125f), 0.8f),
      T("arp", arp, in::ChipSquare(0.25f), 0.35f),
      T("bass", bass, in::ChipTriangle(), 0.9f),
      T("kick", "36 . . . . . . . 36 . 36 . . . . .", in::ChipNoise(0.04f), 1.0f),
      T("snare", ". . . . 72 . . . . . . . 72 . . .", in::ChipNoise(0.08f), 0.8f),
      T("hat", "96 . 96 . 96 . 96 . 96 . 96 . 96 . 96 96", in::ChipNoise(0.015f), 0.4f),
  };
  return Master(song, 1.2f);
}

// For riding the bike: drum'n'bass at 172 BPM, rolling two-step beat, a growling
// reese bass under a dark pad, in E minor.
SoundData MusicBike() {
  Song song;
  song.bpm = 172.0f;
  song.bars = 8;  // about 11.2 s
  const int roots[4] = {40, 36, 38, 35};  // Em C D Bm, two bars each
  const int minor[4] = {1, 0, 0, 1};
  std::string pad, bass;
  for (int b = 0; b < 8; ++b) {
    const int c = b / 2;
    const int r = roots[c] + 12;
    const int third = minor[c] ? 3 : 4;
    pad += Hold(std::to_string(r + 12) + "+" + std::to_string(r + 12 + third) + "+" + std::to_string(r + 19), 16);
    bass += Rel(b % 2 == 0 ? "0 - - - - - - - - - 0 - 12 - 0 -" : "0 - - - - - - - 7 - - - 10 - 12 -", roots[c] - 12);
  }
  song.tracks = {
      T("kick", "X . . . . . . . . . X . . . . .", in::Kick(170.0f, 55.0f, 0.1f), 1.0f),
      T("snare", ". . . . X . . x . . . . X . . x", in::Snare(210.0f, 0.08f), 0.8f),
      T("hat", "x . X . x . X . x . X . x . X x", in::HiHat(0.015f), 0.35f),
      T("bass", bass, in::ReeseBass(), 1.0f),
      T("pad", pad, in::Pad(2200.0f), 0.8f),
      T("lead",
        "B5 - - - - - - - G5 - - - A5 - B5 - | E5 - - - - - - - . . . . . . . . | "
        "C6 - - - - - - - B5 - - - G5 - E5 - | G5 - - - - - - - . . . . . . . . | "
        "A5 - - - - - - - F#5 - - - D5 - F#5 - | A5 - - - B5 - - - . . . . . . . . | "
        "F#5 - - - - - - - D5 - - - B4 - D5 - | F#5 - - - - - - - . . . . . . . .",
        in::SquareLead(0.25f, 0.01f), 0.45f),
  };
  return Master(song, 1.6f);
}

}  // namespace sky::content::sounds
