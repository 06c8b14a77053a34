// A deterministic test signal: two tones per channel and a little noise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvl::testgen {

// Interleaved 16-bit samples, `frames` frames of `channels` channels, at a
// level of about half of full scale.
std::vector<int16_t> MakeTestSignal(size_t frames, unsigned channels, uint32_t sample_rate, uint32_t seed = 1);

// A short tune for demonstration files: notes of a pentatonic scale with a
// soft attack and decay, a quieter fifth below, and for more than one
// channel each channel a little apart. Interleaved 16-bit samples at about
// a third of full scale; `seed` picks the tune.
std::vector<int16_t> MakeMelody(size_t frames, unsigned channels, uint32_t sample_rate, uint32_t seed = 1);

// `count` pseudo-random bytes, the same for the same seed (coded data that
// reaches every code and state).
std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed);

}  // namespace kvl::testgen
