// The instruments of the game's music, for the step sequencer (engine/audio/
// synth_sequencer.h): drums, basses, leads, keys and pads. Each returns an Instrument
// that renders one note with its tail. Any thread.
#pragma once

#include "engine/audio/synth_sequencer.h"

namespace sky::content::sounds::instruments {

using synth::Instrument;

// Drums (the note number is ignored unless stated).
Instrument Kick(float punchHz = 150.0f, float bodyHz = 50.0f, float decay = 0.15f);
Instrument Snare(float toneHz = 190.0f, float decay = 0.09f);
Instrument Clap();
Instrument HiHat(float decay = 0.025f);  // 0.02 closed, 0.15 open
Instrument Rim();
// 8-bit noise drum: the note number sets the noise rate (higher = brighter).
Instrument ChipNoise(float decay = 0.05f);
Instrument Crash();

// Basses.
Instrument SawBass(float cutoffHz = 900.0f, float envAmount = 1500.0f, float resonance = 2.0f);
Instrument SubBass();                  // sine with a touch of second harmonic
Instrument ReeseBass();                // detuned saws, dark: drum'n'bass
Instrument ChipTriangle();             // stepped 4-bit triangle

// Leads and keys.
Instrument SquareLead(float pulseWidth = 0.5f, float vibrato = 0.01f);
Instrument ChipSquare(float duty = 0.125f);
Instrument SawLead(float cutoffHz = 2500.0f);
Instrument Pluck(float brightness = 0.5f);   // plucked string (Karplus-Strong)
Instrument PowerGuitar();                    // overdriven pluck for rock chords
Instrument EPiano();                         // FM electric piano
Instrument Organ();                          // drawbar-like sines, for off-beat stabs
Instrument Pad(float cutoffHz = 1800.0f);    // slow detuned saws

}  // namespace sky::content::sounds::instruments
