/*
 * Generates samples from a seed, the same for the same arguments. MakeTestSignal sums two tones
 * per channel plus noise from a linear congruential generator. MakeMelody plays a seeded walk over
 * a pentatonic scale with an attack and decay envelope. RandomBytes keeps the low byte of each
 * Mersenne Twister output.
 */
#include "tools/testgen/test_signal.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace kvl::testgen {

std::vector<int16_t> MakeTestSignal(size_t frames, unsigned channels, uint32_t sample_rate, uint32_t seed) {
  std::vector<int16_t> out(frames * channels);
  uint32_t noise = seed * 2654435761u + 1;
  const double two_pi = 6.283185307179586;
  for (size_t f = 0; f < frames; ++f) {
    double t = double(f) / sample_rate;
    for (unsigned ch = 0; ch < channels; ++ch) {
      // The generator steps once per sample of every channel, so the channels get different noise.
      // Shifting right by 22 keeps 10 bits, which are centred to -512..511.
      noise = noise * 1664525u + 1013904223u;
      // Peaks stay below 9000 + 5000 + 512 = 14512, inside the 16-bit range. Channel 1 uses 330
      // and 1675 Hz.
      double v = 9000 * std::sin(two_pi * (220.0 + 110 * ch) * t) + 5000 * std::sin(two_pi * (1375.0 + 300 * ch) * t) +
                 double(int32_t(noise >> 22) - 512);
      out[f * channels + ch] = int16_t(std::lround(v));
    }
  }
  return out;
}

namespace {

// Frequencies of a major pentatonic scale from C4 over two octaves.
constexpr double kScale[] = {261.63, 293.66, 329.63, 392.00, 440.00, 523.25, 587.33, 659.25, 783.99, 880.00};
constexpr size_t kScaleSize = sizeof kScale / sizeof kScale[0];

// The tune's notes: a walk over the scale that mostly steps and ends on the
// tonic.
std::vector<double> TuneNotes(size_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<double> notes;
  int degree = int(rng() % 5);
  for (size_t i = 0; i < count; ++i) {
    notes.push_back(kScale[size_t(degree)]);
    int move = int(rng() % 5) - 2;
    // A drawn step of 0 becomes +1, so steps are -2, -1, +1, +1 or +2 and the walk drifts upward
    // within the ten degrees.
    degree = std::clamp(degree + (move == 0 ? 1 : move), 0, int(kScaleSize) - 1);
  }
  // Index 5 lies an octave above index 0, so the last note is the tonic for both even and odd
  // counts.
  if (!notes.empty()) notes.back() = kScale[count % 2 == 0 ? 0 : 5];
  return notes;
}

}  // namespace

std::vector<int16_t> MakeMelody(size_t frames, unsigned channels, uint32_t sample_rate, uint32_t seed) {
  std::vector<int16_t> out(frames * channels);
  const double two_pi = 6.283185307179586;
  const size_t note_frames = std::max<size_t>(1, sample_rate / 4);  // four notes a second
  // At 22050 Hz a note lasts 5512 frames. One more note than there are whole notes covers the
  // index of the last, partial note.
  std::vector<double> notes = TuneNotes(frames / note_frames + 1, seed);
  for (size_t f = 0; f < frames; ++f) {
    double pitch = notes[f / note_frames];
    double in_note = double(f % note_frames) / sample_rate;
    // The level rises linearly over the first 5 ms and then decays; at the end of a 0.25 s note,
    // exp(-1.5) is about 0.22.
    double envelope = std::min(1.0, in_note * 200) * std::exp(-in_note * 6);
    double t = double(f) / sample_rate;
    for (unsigned ch = 0; ch < channels; ++ch) {
      double detune = 1.0 + 0.002 * ch;
      double v = std::sin(two_pi * pitch * detune * t) + 0.3 * std::sin(two_pi * 2 * pitch * detune * t) +
                 0.35 * std::sin(two_pi * pitch / 1.5 * t);
      out[f * channels + ch] = int16_t(std::lround(7000 * envelope * v));
    }
  }
  return out;
}

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes(count);
  for (auto& b : bytes) b = uint8_t(rng());
  return bytes;
}

}  // namespace kvl::testgen
