/*
 * Checks pattern text turned into timed notes, and songs of such patterns rendered into one loop
 * of samples. The rendering tests use an instrument of constant level, so single samples read at
 * chosen times tell whether a note sounds there and how loud. Bad tokens and patterns of unfit
 * length are expected to give a warning and still a result.
 */
#include <gtest/gtest.h>

#include "engine/audio/synth_sequencer.h"
#include "log_capture.h"
#include "tests/support/log_guard.h"

namespace sky::synth {

using sky::test::ExpectLog;
namespace {

TEST(PatternTest, NotesChordsHoldsRestsAndHits) {
  const Pattern p = Pattern::Parse("C4 - . E4+G4 - - | x X 61! 50");
  EXPECT_EQ(p.steps, 10);
  // Ten steps give seven notes: the chord makes two, each dash lengthens the notes before it by
  // one step, and the bar sign takes no step. C4 with one dash lasts 2 steps, the chord with two
  // lasts 3.
  ASSERT_EQ(p.notes.size(), 7u);
  const NoteEvent expected[] = {{0, 60, 2, 0.8f}, {3, 64, 3, 0.8f}, {3, 67, 3, 0.8f}, {6, 60, 1, 0.6f},
                                {7, 60, 1, 1.0f}, {8, 61, 1, 1.0f}, {9, 50, 1, 0.8f}};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(p.notes[i].step, expected[i].step) << i;
    EXPECT_EQ(p.notes[i].midi, expected[i].midi) << i;
    EXPECT_EQ(p.notes[i].lengthSteps, expected[i].lengthSteps) << i;
    EXPECT_FLOAT_EQ(p.notes[i].velocity, expected[i].velocity) << i;
  }
}

TEST(PatternTest, NoteNamesAndBadTokens) {
  ExpectLog(LogLevel::Warning, "unreadable note 'Q7' at step 1, read as a rest");
  // -1 stands for an unreadable name; G#9 would be 128, one past the top MIDI note.
  const std::pair<const char*, int> names[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb2", 46},
                                               {"C-1", 0},  {"H2", -1}, {"C", -1},   {"G#9", -1}};
  for (const auto& [name, midi] : names) EXPECT_EQ(NoteNameToMidi(name), midi) << name;
  test::LogCapture logs;
  const Pattern p = Pattern::Parse("C4 Q7 .");
  EXPECT_EQ(p.steps, 3);
  EXPECT_EQ(p.notes.size(), 1u);
  EXPECT_EQ(logs.Count("warning: sequencer: unreadable note 'Q7' at step 1"), 1);
}

// An instrument that plays a constant level for the note's gate plus a long tail, so
// where each note lands is visible.
Instrument Block(float tailSeconds) {
  return [=](const NoteRequest& n) { return Samples(size_t((n.gate + tailSeconds) * float(n.sampleRate)), n.velocity); };
}

TEST(SequencerTest, LoopHasExactLengthAndTailsWrapToTheStart) {
  Song song;
  song.bpm = 120.0f;  // steps of 0.125 s
  song.bars = 1;
  song.tracks.push_back(Track{"block", Pattern::Parse(". . . . . . . . . . . . . . . X"), Block(0.25f), 1.0f});
  const Samples s = RenderSong(song, 8000);
  ASSERT_EQ(s.size(), size_t(2.0f * 8000));
  EXPECT_FLOAT_EQ(song.lengthSeconds(), 2.0f);
  // The note starts at 15 * 0.125 = 1.875 s and lasts 0.125 + 0.25 = 0.375 s, to 2.25 s; the part
  // past 2 s lands on 0 to 0.25 s.
  EXPECT_FLOAT_EQ(s[size_t(1.9f * 8000)], 1.0f);   // the last step
  EXPECT_FLOAT_EQ(s[size_t(0.2f * 8000)], 1.0f);   // its tail, wrapped round
  EXPECT_FLOAT_EQ(s[size_t(0.3f * 8000)], 0.0f);
  EXPECT_FLOAT_EQ(s[size_t(1.0f * 8000)], 0.0f);
}

TEST(SequencerTest, ShortPatternsRepeatAndSwingDelaysOffSteps) {
  ExpectLog(LogLevel::Warning, "track 'odd' has 3 steps, which do not divide the song's 4");
  Song song;
  song.bpm = 60.0f;
  song.stepsPerBeat = 1;
  song.beatsPerBar = 4;
  song.bars = 1;
  song.swing = 0.5f;
  song.tracks.push_back(Track{"x", Pattern::Parse("X ."), Block(-0.5f), 1.0f});   // half-step blips
  song.tracks.push_back(Track{"y", Pattern::Parse(". x"), Block(-0.5f), 0.5f});
  const Samples s = RenderSong(song, 1000);
  ASSERT_EQ(s.size(), 4000u);
  EXPECT_FLOAT_EQ(s[100], 1.0f);
  EXPECT_FLOAT_EQ(s[2100], 1.0f);  // the pattern repeated
  EXPECT_FLOAT_EQ(s[1100], 0.0f);  // the off step comes half a step late
  // Swing moves step 1 from 1.0 to 1.5 s; the level is the velocity 0.6 times the track's 0.5.
  EXPECT_FLOAT_EQ(s[1600], 0.3f);
  test::LogCapture logs;
  song.tracks.push_back(Track{"odd", Pattern::Parse("x . ."), Block(0.0f), 1.0f});
  RenderSong(song, 1000);
  EXPECT_EQ(logs.Count("warning: sequencer: track 'odd'"), 1);
}

}  // namespace
}  // namespace sky::synth
