// Deterministic sample inputs for the compressor's tests and benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvl::dcl::sample {

// English-like prose with punctuation and line breaks.
std::vector<uint8_t> Text(size_t size, uint32_t seed = 1);

// Game-like binary: 8-bit and 16-bit PCM tones, tiled sprite bytes with runs,
// little-endian record tables and zero padding, in alternating stretches.
std::vector<uint8_t> GameData(size_t size, uint32_t seed = 1);

// Uniform random bytes: does not compress.
std::vector<uint8_t> Random(size_t size, uint32_t seed = 1);

}  // namespace kvl::dcl::sample
