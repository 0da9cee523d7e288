/*
 * Turns pattern text into timed notes and mixes them into one loop buffer. Parse gives each note a
 * step and a length. RenderSong repeats each pattern over the song, asks the track's instrument
 * for the sound of each distinct note, and adds it at the note's sample position. Tails that pass
 * the end are wrapped to the start, which is what makes the loop seamless.
 */
#include "engine/audio/synth_sequencer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/audio/synth_oscillator.h"
#include "engine/core/log.h"

namespace sky::synth {

// Accepts a capital letter, an optional # or b, then the octave. F#3 gives 5 + 1 = 6, then (3 + 1)
// * 12 + 6 = 54.
int NoteNameToMidi(std::string_view name) {
  if (name.empty()) return -1;
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return -1;
  int note = kSemitone[letter - 'A'];
  size_t i = 1;
  if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
    note += name[i] == '#' ? 1 : -1;
    ++i;
  }
  int octave = 0;
  const auto [end, err] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
  // The octave must use up the rest of the name, so "C" and "C4x" are both refused.
  if (err != std::errc() || end != name.data() + name.size() || i == name.size()) return -1;
  const int midi = (octave + 1) * 12 + note;
  return midi >= 0 && midi <= 127 ? midi : -1;
}

namespace {

// One chord member: its MIDI number, or -1 if unreadable.
int ParseNote(std::string_view token) {
  // Names start with a letter and numbers do not, so the order of the two attempts cannot change a
  // result.
  int midi = NoteNameToMidi(token);
  if (midi >= 0) return midi;
  int number = 0;
  const auto [end, err] = std::from_chars(token.data(), token.data() + token.size(), number);
  if (err == std::errc() && end == token.data() + token.size() && number >= 0 && number <= 127) return number;
  return -1;
}

}  // namespace

Pattern Pattern::Parse(std::string_view text) {
  Pattern p;
  std::vector<size_t> sounding;  // indices in p.notes started by the last note step
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos >= text.size()) break;
    size_t end = pos;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    std::string_view token = text.substr(pos, end - pos);
    pos = end;
    // Skipped before the step count and with the sounding notes kept, so a hold works across a bar
    // line.
    if (token == "|") continue;
    // Counted before the token is read, so holds, rests and unreadable tokens take up their step
    // too.
    const int step = p.steps++;
    if (token == "-") {
      // "C4 - -" gives a length of 3. After a rest the list is empty and a hold only passes time.
      for (size_t i : sounding) ++p.notes[i].lengthSteps;
      continue;
    }
    sounding.clear();
    if (token == ".") continue;
    if (token == "x" || token == "X") {
      sounding.push_back(p.notes.size());
      p.notes.push_back(NoteEvent{step, 60, 1, token == "X" ? 1.0f : 0.6f});
      continue;
    }
    float velocity = 0.8f;
    // Removed before the chord is split, so one accent at the end covers all its notes.
    if (token.back() == '!') {
      velocity = 1.0f;
      token.remove_suffix(1);
    }
    size_t start = 0;
    // The <= lets a trailing + produce an empty part, which is then logged. An unreadable part
    // drops only itself; the other chord notes still sound.
    while (start <= token.size()) {
      size_t plus = token.find('+', start);
      if (plus == std::string_view::npos) plus = token.size();
      const std::string_view part = token.substr(start, plus - start);
      const int midi = ParseNote(part);
      if (midi < 0) {
        log::Warning("sequencer: unreadable note '" + std::string(part) + "' at step " +
                     std::to_string(step) + ", read as a rest");
      } else {
        sounding.push_back(p.notes.size());
        p.notes.push_back(NoteEvent{step, midi, 1, velocity});
      }
      start = plus + 1;
    }
  }
  return p;
}

Samples RenderSong(const Song& song, int sampleRate) {
  Samples out = Silence(song.lengthSeconds(), sampleRate);
  const int total = song.totalSteps();
  if (out.empty() || total <= 0) return out;
  // Taken from the buffer's rounded length, so the steps fill the loop exactly. At 120 bpm with 4
  // steps a beat and 44100 Hz, a step is 5512.5 samples; rounding happens per note, so the error
  // does not add up.
  const double stepSamples = double(out.size()) / double(total);
  const float swing = std::clamp(song.swing, 0.0f, 0.5f);

  for (const Track& track : song.tracks) {
    if (!track.instrument || track.pattern.steps <= 0) continue;
    // Such a track still plays, with its last repeat cut short: 6 steps in a song of 16 start at
    // 0, 6 and 12, and the last pass plays only its first 4.
    if (total % track.pattern.steps != 0) {
      log::Warning("sequencer: track '" + track.name + "' has " + std::to_string(track.pattern.steps) +
                   " steps, which do not divide the song's " + std::to_string(total));
    }
    // Identical notes (drum hits, repeated bass notes) are rendered once.
    std::map<std::tuple<int, int, int>, Samples> rendered;
    for (int base = 0; base < total; base += track.pattern.steps) {
      for (const NoteEvent& n : track.pattern.notes) {
        const int step = base + n.step;
        if (step >= total) continue;
        // Velocity is keyed in hundredths (0.8 becomes 80). Notes with equal keys share the first
        // rendering, so an instrument cannot vary from one repeat to the next.
        const auto key = std::make_tuple(n.midi, n.lengthSteps, int(std::lround(n.velocity * 100.0f)));
        auto it = rendered.find(key);
        if (it == rendered.end()) {
          NoteRequest req;
          req.midi = n.midi;
          req.frequency = MidiToHz(float(n.midi));
          req.gate = song.stepSeconds() * float(n.lengthSteps);
          req.velocity = n.velocity;
          req.sampleRate = sampleRate;
          it = rendered.emplace(key, track.instrument(req)).first;
        }
        double start = double(step) * stepSamples;
        // Odd steps are counted from the song's start, so a pattern of odd length swings different
        // notes on alternate repeats.
        if (step % 2 == 1) start += double(swing) * stepSamples;
        MixIntoWrapped(out, it->second, int(std::lround(start)), track.gain);
      }
    }
  }
  return out;
}

}  // namespace sky::synth
