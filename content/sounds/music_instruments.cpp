/*
 * Builds playable voices as closures: a call here fixes the tone settings and returns a lambda,
 * and the sequencer later hands that lambda a NoteRequest and gets back a buffer for that one
 * note. Settings are captured by value because the lambda outlives the call that made it.
 * Oscillators, filters, noise and phase counters are created inside the lambda, so no state passes
 * from one note to the next and the order of notes does not matter. Most voices compute a sample
 * at a time through Render, while Pluck and PowerGuitar share the delay line in PluckString.
 * Velocity is applied at the end, so it changes loudness but not timbre.
 */
#include "content/sounds/music_instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/sounds/sound_helpers.h"
#include "engine/audio/synth_envelope.h"
#include "engine/audio/synth_filter.h"
#include "engine/audio/synth_noise.h"
#include "engine/audio/synth_oscillator.h"

namespace sky::content::sounds::instruments {

using namespace synth;

namespace {

constexpr float kTwoPi = 6.2831853f;

// Seeds differ per note so repeated notes of a track do not sound identical between
// pitches, yet every build is the same.
std::uint32_t SeedFor(const NoteRequest& n, std::uint32_t salt) { return std::uint32_t(n.midi) * 2654435761u ^ salt; }

}  // namespace

// The length comes from decay alone, not from the note's gate: the default 0.15 gives a 0.75 s
// buffer.
Instrument Kick(float punchHz, float bodyHz, float decay) {
  return [=](const NoteRequest& n) {
    const int sr = n.sampleRate;
    double phase = 0.0;
    Samples s = Render(decay * 5.0f, sr, [&](float t) {
      const float f = SweepExp(punchHz, bodyHz, t / 0.04f);
      // The pitch changes from sample to sample, so phase has to be summed step by step; sin(2 pi
      // f t) with a moving f would give the wrong pitch.
      phase += double(f) / sr;
      // The beater's click: a 1.5 ms bump on top of the falling sine.
      const float click = t < 0.0015f ? 0.5f * std::sin(3.14159f * t / 0.0015f) : 0.0f;
      // Only the fraction of the phase goes into the float, which keeps precision as the cycle
      // count grows. The click is added outside the envelope so the 1 ms attack does not soften
      // it.
      return std::sin(kTwoPi * float(phase - std::floor(phase))) * AttackDecay(t, 0.001f, decay) + click;
    });
    Gain(s, n.velocity);
    return s;
  };
}

Instrument Snare(float toneHz, float decay) {
  return [=](const NoteRequest& n) {
    const int sr = n.sampleRate;
    // The salt differs between the noise instruments, so two of them playing the same note number
    // do not draw the same noise. Hits of one instrument at one pitch do share a seed and come out
    // alike.
    Noise noise(SeedFor(n, 17));
    Biquad hp(Biquad::Mode::HighPass, 1500.0f, 0.7f, float(sr));
    Samples s = Render(decay * 4.0f, sr, [&](float t) {
      return std::sin(kTwoPi * toneHz * t) * ExpDecay(t, 0.05f) * 0.6f + hp.Process(noise.White()) * AttackDecay(t, 0.001f, decay);
    });
    Gain(s, n.velocity);
    return s;
  };
}

Instrument Clap() {
  return [](const NoteRequest& n) {
    const int sr = n.sampleRate;
    Noise noise(SeedFor(n, 23));
    Biquad band(Biquad::Mode::BandPass, 1200.0f, 1.0f, float(sr));
    Samples s = Render(0.35f, sr, [&](float t) {
      // Three quick slaps then a short tail, like several hands.
      const float slap = std::fmod(t, 0.011f) < 0.004f && t < 0.033f ? 1.0f : 0.0f;
      // The slaps open at 0, 11 and 22 ms for 4 ms each, and the tail starts at full level at 33
      // ms. Gating comes after the filter, so the edges stay sharp while the filter keeps running
      // through the gaps.
      return band.Process(noise.White()) * (t < 0.033f ? slap : ExpDecay(t - 0.033f, 0.08f));
    });
    Gain(s, n.velocity * 1.5f);
    return s;
  };
}

Instrument HiHat(float decay) {
  return [=](const NoteRequest& n) {
    const int sr = n.sampleRate;
    Noise noise(SeedFor(n, 29));
    // The cap keeps the cutoff below half the sample rate: at 22050 Hz it becomes 6615, at 44100
    // Hz the full 7000 is used.
    Biquad hp(Biquad::Mode::HighPass, std::min(7000.0f, float(sr) * 0.3f), 0.7f, float(sr));
    Samples s = Render(decay * 5.0f, sr, [&](float t) { return hp.Process(noise.White()) * AttackDecay(t, 0.0005f, decay); });
    Gain(s, n.velocity * 0.6f);
    return s;
  };
}

Instrument Rim() {
  return [](const NoteRequest& n) {
    const int sr = n.sampleRate;
    Samples s = Render(0.06f, sr, [&](float t) {
      return (std::sin(kTwoPi * 1700.0f * t) + 0.5f * std::sin(kTwoPi * 820.0f * t)) * ExpDecay(t, 0.008f);
    });
    Gain(s, n.velocity * 0.6f);
    return s;
  };
}

Instrument ChipNoise(float decay) {
  return [=](const NoteRequest& n) {
    const int sr = n.sampleRate;
    Noise noise(SeedFor(n, 31));
    // One octave up doubles the rate: note 36 gives 500 Hz, 60 gives 2000 and 96 gives 16000.
    const float rate = 2000.0f * std::exp2(float(n.midi - 60) / 12.0f);  // sample-and-hold rate, Hz
    // Starting the clock at 1 forces a draw on the first sample; from 0 the note would open with
    // silence until the first tick.
    float held = 0.0f, clock = 1.0f;
    Samples s = Render(decay * 5.0f, sr, [&](float t) {
      clock += rate / float(sr);
      if (clock >= 1.0f) {
        // Subtracting 1 instead of resetting to 0 carries the remainder over, so the average rate
        // stays right when it does not divide the sample rate. At most one value is drawn per
        // sample.
        clock -= 1.0f;
        held = noise.White() > 0.0f ? 1.0f : -1.0f;
      }
      // Volume in 16 steps, as an old sound chip would (after a 1 ms ramp, no click).
      return held * std::floor(ExpDecay(t, decay) * 15.0f) / 15.0f * std::min(t / 0.001f, 1.0f);
    });
    Gain(s, n.velocity * 0.5f);
    return s;
  };
}

Instrument Crash() {
  return [](const NoteRequest& n) {
    const int sr = n.sampleRate;
    Noise noise(SeedFor(n, 37));
    Biquad hp(Biquad::Mode::HighPass, 4000.0f, 0.7f, float(sr));
    Samples s = Render(1.6f, sr, [&](float t) { return hp.Process(noise.White()) * AttackDecay(t, 0.002f, 0.45f); });
    Gain(s, n.velocity * 0.5f);
    return s;
  };
}

Instrument SawBass(float cutoffHz, float envAmount, float resonance) {
  return [=](const NoteRequest& n) {
    const int sr = n.sampleRate;
    Oscillator saw(Wave::Saw), sub(Wave::Square);
    Biquad lp;
    const Adsr amp{0.004f, 0.1f, 0.8f, 0.05f};
    int k = 0;
    Samples s = Render(amp.Length(n.gate), sr, [&](float t) {
      // The cutoff is refreshed every 16 samples to save work. k starts at 0, so the filter is set
      // before it processes its first sample. With the defaults the cutoff falls from 2400 Hz
      // towards 900.
      if ((k++ & 15) == 0) lp.Set(Biquad::Mode::LowPass, cutoffHz + envAmount * ExpDecay(t, 0.08f), resonance, float(sr));
      // The square runs an octave below the note at half level, for weight.
      const float raw = saw.Next(n.frequency, float(sr)) + 0.5f * sub.Next(n.frequency * 0.5f, float(sr));
      return lp.Process(raw) * amp.At(t, n.gate);
    });
    Gain(s, n.velocity * 0.6f);
    return s;
  };
}

Instrument SubBass() {
  return [](const NoteRequest& n) {
    const int sr = n.sampleRate;
    const Adsr amp{0.005f, 0.05f, 0.9f, 0.06f};
    Samples s = Render(amp.Length(n.gate), sr, [&](float t) {
      const float p = kTwoPi * n.frequency * t;
      return (std::sin(p) + 0.25f * std::sin(2.0f * p)) * amp.At(t, n.gate);
    });
    Gain(s, n.velocity * 0.8f);
    return s;
  };
}

Instrument ReeseBass() {
  return [](const NoteRequest& n) {
    const int sr = n.sampleRate;
    // The second saw starts half a cycle away, so the two do not begin in step.
    Oscillator a(Wave::Saw), b(Wave::Saw, 0.5f);
    Biquad lp(Biquad::Mode::LowPass, 700.0f, 1.0f, float(sr));
    const Adsr amp{0.01f, 0.1f, 0.9f, 0.08f};
    Samples s = Render(amp.Length(n.gate), sr, [&](float t) {
      // The detuned pair drifts in and out of phase at 1.4% of the note frequency: a 100 Hz note
      // gives 99.3 and 100.7 Hz, or 1.4 beats a second.
      const float raw = a.Next(n.frequency * 0.993f, float(sr)) + b.Next(n.frequency * 1.007f, float(sr)) +
                        0.8f * std::sin(kTwoPi * n.frequency * 0.5f * t);
      return lp.Process(raw) * amp.At(t, n.gate);
    });
    Gain(s, n.velocity * 0.5f);
    return s;
  };
}

Instrument ChipTriangle() {
  return [](const NoteRequest& n) {
    const int sr = n.sampleRate;
    Oscillator tri(Wave::Triangle, 0.25f);  // starts at 0, rising
    // The last tenth of the step is silent, which separates repeated notes. The buffer ends with
    // the gate, so this voice has no tail.
    const float gate = n.gate * 0.9f;
    Samples s = Render(n.gate, sr, [&](float t) {
      const float v = std::round(tri.Next(n.frequency, float(sr)) * 7.5f) / 7.5f;  // 16 levels
      return t < gate ? v : 0.0f;
    });
    Gain(s, n.velocity * 0.8f);
    return s;
  };
}

Instrument SquareLead(float pulseWidth, float vibrato) {
  return [=](const NoteRequest& n) {
    const int sr = n.sampleRate;
    Oscillator sq(Wave::Square);
    sq.SetPulseWidth(pulseWidth);
    OnePole lp(OnePole::Mode::LowPass, 3500.0f, float(sr));
    const Adsr amp{0.01f, 0.1f, 0.7f, 0.1f};
    Samples s = Render(amp.Length(n.gate), sr, [&](float t) {
      // Vibrato fades in over 0.2 s, leaving the attack in tune. A depth of 0.01 swings a 440 Hz
      // note by 4.4 Hz either way.
      const float vib = 1.0f + vibrato * std::sin(kTwoPi * 5.5f * t) * std::min(t / 0.2f, 1.0f);
      return lp.Process(sq.Next(n.frequency * vib, float(sr))) * amp.At(t, n.gate);
    });
    Gain(s, n.velocity * 0.35f);
    return s;
  };
}

Instrument ChipSquare(float duty) {
  return [=](const NoteRequest& n) {
    const int sr = n.sampleRate;
    double phase = 0.0;
    const float gate = n.gate * 0.85f;
    Samples s = Render(n.gate, sr, [&](float t) {
      phase += double(n.frequency) / sr;
      phase -= std::floor(phase);
      // Volume drops in steps of 1/15 towards 0.6 over 0.3 s: at 0.075 s the value 0.9 becomes
      // 13/15.
      const float level = t < gate ? std::floor((1.0f - 0.4f * std::min(t / 0.3f, 1.0f)) * 15.0f) / 15.0f : 0.0f;
      // A duty other than 0.5 leaves a constant offset: 0.125 averages -0.75 of the level. Master
      // in music_tracks.cpp calls RemoveDc on the mixed song.
      return (phase < duty ? 1.0f : -1.0f) * level * std::min(t / 0.001f, 1.0f);
    });
    Gain(s, n.velocity * 0.3f);
    return s;
  };
}

Instrument SawLead(float cutoffHz) {
  return [=](const NoteRequest& n) {
    const int sr = n.sampleRate;
    Oscillator a(Wave::Saw), b(Wave::Saw, 0.4f);
    Biquad lp(Biquad::Mode::LowPass, cutoffHz, 1.0f, float(sr));
    const Adsr amp{0.01f, 0.15f, 0.75f, 0.15f};
    Samples s = Render(amp.Length(n.gate), sr, [&](float t) {
      const float vib = 1.0f + 0.008f * std::sin(kTwoPi * 5.0f * t) * std::min(t / 0.25f, 1.0f);
      // Both saws take the same vibrato factor, so their 0.5% detune stays constant while the
      // pitch moves.
      return lp.Process(a.Next(n.frequency * vib, float(sr)) + 0.7f * b.Next(n.frequency * 1.005f * vib, float(sr))) *
             amp.At(t, n.gate);
    });
    Gain(s, n.velocity * 0.3f);
    return s;
  };
}

namespace {

// A plucked string: a noise burst circulating in a delay line one period long, averaged
// a little each time round so the highs die first.
Samples PluckString(const NoteRequest& n, float brightness, float seconds) {
  const int sr = n.sampleRate;
  // The period is rounded to whole samples: 440 Hz at 44100 gives 100. The minimum of 2 keeps the
  // current and next slots distinct.
  const int period = std::max(2, int(std::lround(float(sr) / n.frequency)));
  std::vector<float> line(static_cast<size_t>(period));
  Noise noise(SeedFor(n, 41));
  OnePole soften(OnePole::Mode::LowPass, 1000.0f + 6000.0f * brightness, float(sr));
  for (float& v : line) v = soften.Process(noise.White());
  // The loss applies once per trip round the line, so high notes die sooner: after a second about
  // 17% is left at 440 Hz and 64% at 110 Hz, before the averaging takes its share.
  const float damping = 0.996f;
  Samples s(size_t(SampleCount(seconds, sr)));
  const float rampSamples = 0.0015f * float(sr);  // no click at the pluck
  size_t pos = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const size_t next = (pos + 1) % line.size();
    s[i] = line[pos] * std::min(float(i) / rampSamples, 1.0f);
    // The slot is played before it is overwritten. The two weights add up to 1 before damping, so
    // the loop cannot grow while brightness stays within 0 to 1. At 0 it is an even average that
    // dulls quickly; at 1 there is no averaging, only the steady fade.
    line[pos] = damping * (0.5f + 0.5f * brightness) * line[pos] + damping * (0.5f - 0.5f * brightness) * line[next];
    pos = next;
  }
  return s;
}

}  // namespace

Instrument Pluck(float brightness) {
  return [=](const NoteRequest& n) {
    const float release = 0.08f;
    // The string rings for the whole gate and the extra 0.08 s holds the fade: a 0.3 s gate gives
    // a 0.38 s buffer.
    const float length = n.gate + release;
    Samples s = PluckString(n, brightness, length);
    FadeOut(s, n.sampleRate, release);
    Gain(s, n.velocity * 0.6f);
    return s;
  };
}

Instrument PowerGuitar() {
  return [](const NoteRequest& n) {
    const float release = 0.05f;
    Samples s = PluckString(n, 0.7f, n.gate + release);
    // Sustain: re-excite less and drive hard, then tame the fizz.
    for (float& v : s) v *= 4.0f;
    SoftClip(s, 3.0f);
    // The filter must follow the clipping, which creates the new harmonics it removes.
    OnePole lp(OnePole::Mode::LowPass, 2800.0f, float(n.sampleRate));
    for (float& v : s) v = lp.Process(v);
    // Fading after the clip matters too, since the drive would flatten a fade made before it.
    // Velocity also comes later, so soft notes are as distorted as loud ones.
    FadeOut(s, n.sampleRate, release);
    Gain(s, n.velocity * 0.35f);
    return s;
  };
}

Instrument EPiano() {
  return [](const NoteRequest& n) {
    const int sr = n.sampleRate;
    FmVoice tine;
    const Adsr amp{0.002f, 0.6f, 0.35f, 0.25f};
    Samples s = Render(amp.Length(n.gate), sr, [&](float t) {
      // The modulation index falls from 2.5 to 0.3, so the note starts bright and mellows as it
      // rings.
      const float index = 0.3f + 2.2f * ExpDecay(t, 0.25f);
      return tine.Next(n.frequency, 1.0f, index, float(sr)) * amp.At(t, n.gate) +
             0.15f * std::sin(kTwoPi * n.frequency * 14.0f * t) * ExpDecay(t, 0.01f);  // the tine's strike
    });
    Gain(s, n.velocity * 0.35f);
    return s;
  };
}

Instrument Organ() {
  return [](const NoteRequest& n) {
    const int sr = n.sampleRate;
    const Adsr amp{0.004f, 0.05f, 0.9f, 0.03f};
    Samples s = Render(amp.Length(n.gate), sr, [&](float t) {
      const float p = kTwoPi * n.frequency * t;
      // The four harmonics can add up to 2.15, which is why the final gain is as low as 0.2.
      return (std::sin(p) + 0.6f * std::sin(2.0f * p) + 0.35f * std::sin(3.0f * p) + 0.2f * std::sin(4.0f * p)) * amp.At(t, n.gate);
    });
    Gain(s, n.velocity * 0.2f);
    return s;
  };
}

Instrument Pad(float cutoffHz) {
  return [=](const NoteRequest& n) {
    const int sr = n.sampleRate;
    Oscillator a(Wave::Saw), b(Wave::Saw, 0.33f), c(Wave::Saw, 0.66f);
    Biquad lp(Biquad::Mode::LowPass, cutoffHz, 0.8f, float(sr));
    // The slow attack and the 0.6 s release let successive chords overlap and blend.
    const Adsr amp{0.35f, 0.3f, 0.8f, 0.6f};
    Samples s = Render(amp.Length(n.gate), sr, [&](float t) {
      const float f = n.frequency;
      // The uneven detuning makes the pairs beat at different speeds: at 200 Hz the outer saws sit
      // 1 Hz below and 1.2 Hz above the middle one.
      return lp.Process(a.Next(f * 0.995f, float(sr)) + b.Next(f, float(sr)) + c.Next(f * 1.006f, float(sr))) * amp.At(t, n.gate);
    });
    Gain(s, n.velocity * 0.12f);
    return s;
  };
}

}  // namespace sky::content::sounds::instruments
