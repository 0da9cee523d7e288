// A small step sequencer for music loops: tracks of notes on a grid of steps (MIDI note
// numbers), each played by an instrument function, rendered to one seamless loop whose
// note tails wrap round to its start. Any thread.
//
// Pattern text, one token per step, spaces between ("|" is a bar line and takes no step):
//   C4  F#3  Bb2  60      a note by name (C4 = MIDI 60) or by MIDI number
//   C4+E4+G4              a chord
//   -                     holds the notes of the step before one step longer
//   .                     rest
//   x  X                  a hit for drum tracks (MIDI 60), soft and accented
//   suffix ! (C4!)        accent (velocity 1; notes are 0.8, x is 0.6)
// A track's pattern repeats until the song's length is filled.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/synth_buffer.h"

namespace sky::synth {

struct NoteEvent {
  int step = 0;         // start, in steps from the pattern's start
  int midi = 60;        // MIDI note number
  int lengthSteps = 1;  // how long the note is held
  float velocity = 0.8f;  // 0..1
};

struct Pattern {
  std::vector<NoteEvent> notes;
  int steps = 0;  // pattern length in steps

  // Parses pattern text; a bad token is logged (with its position) and read as a rest.
  static Pattern Parse(std::string_view text);
};

// What an instrument is asked to play.
struct NoteRequest {
  int midi = 60;
  float frequency = 261.6f;  // Hz, from the MIDI number
  float gate = 0.1f;         // seconds the note is held
  float velocity = 0.8f;     // 0..1
  int sampleRate = 44100;
};

// Renders one note, its release tail included; the sequencer adds it at the note's start.
using Instrument = std::function<Samples(const NoteRequest&)>;

struct Track {
  std::string name;     // for log lines
  Pattern pattern;
  Instrument instrument;
  float gain = 1.0f;
};

struct Song {
  float bpm = 120.0f;
  int stepsPerBeat = 4;  // 4 = sixteenth notes
  int beatsPerBar = 4;
  int bars = 4;
  float swing = 0.0f;    // 0..0.5 of a step: delays every second step
  std::vector<Track> tracks;

  int totalSteps() const { return stepsPerBeat * beatsPerBar * bars; }
  float stepSeconds() const { return 60.0f / bpm / float(stepsPerBeat); }
  // The loop's length, seconds.
  float lengthSeconds() const { return stepSeconds() * float(totalSteps()); }
};

// The whole song as one loop of exactly lengthSeconds() (rounded to a sample), mixed but
// not normalised. Identical notes of a track are rendered once and reused.
Samples RenderSong(const Song& song, int sampleRate);

// MIDI number of a note name such as "C4", "F#3", "Bb2"; -1 if it is not one.
int NoteNameToMidi(std::string_view name);

}  // namespace sky::synth
