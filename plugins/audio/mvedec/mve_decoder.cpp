#include "plugins/audio/mvedec/mve_decoder.h"

#include <algorithm>
#include <array>

#include "plugins/common/little_endian.h"

namespace kvl::mvedec {
namespace {

// Entries 44 to 127 of the delta table; 0 to 43 are their own index.
constexpr int16_t kDeltasFrom44[84] = {
    47,     51,     56,     61,     66,     72,     79,     86,     94,     102,    112,    122,
    133,    145,    158,    173,    189,    206,    225,    245,    267,    292,    318,    348,
    379,    414,    452,    493,    538,    587,    640,    699,    763,    832,    908,    991,
    1081,   1180,   1288,   1405,   1534,   1673,   1826,   1993,   2175,   2373,   2590,   2826,
    3084,   3365,   3672,   4008,   4373,   4772,   5208,   5683,   6202,   6767,   7385,   8059,
    8794,   9597,   10472,  11428,  12471,  13609,  14851,  16206,  17685,  19298,  21060,  22981,
    25078,  27367,  29864,  32589,  -29973, -26728, -23186, -19322, -15105, -10503, -5481,  -1,
};

constexpr std::array<int16_t, 256> MakeDeltas() {
  std::array<int16_t, 256> t{};
  for (int i = 0; i < 44; ++i) t[i] = int16_t(i);
  for (int i = 44; i < 128; ++i) t[i] = kDeltasFrom44[i - 44];
  t[128] = 1;
  for (int k = 1; k < 128; ++k) t[256 - k] = int16_t(-t[k]);
  return t;
}
constexpr std::array<int16_t, 256> kDeltas = MakeDeltas();

void Store16(uint8_t* out, int16_t v) { common::StoreLe16(out, uint16_t(v)); }

// Adds a delta with 16-bit wrap-around, as the coding's decoder does.
int16_t Step(int16_t predictor, uint8_t code) { return int16_t(uint16_t(predictor) + uint16_t(kDeltas[code])); }

// Enters the next audio data opcode: skips its 6-byte header and, for a
// compressed soundtrack, writes the first sample of each channel. Returns
// the bytes written, or nothing when the soundtrack ends.
std::optional<uint32_t> EnterOpcode(MveDecodeState& s, audio::ByteSource& source, uint8_t* out) {
  for (;;) {
    std::optional<uint32_t> length = NextMveAudioOpcode(s.cursor, source);
    if (!length) return std::nullopt;
    const uint32_t first_samples = s.compressed ? 2u * s.channels : 0u;
    if (*length < kMveAudioDataHeader + first_samples) continue;  // too short to hold anything
    uint8_t head[kMveAudioDataHeader + 4];
    if (source.Read(head, kMveAudioDataHeader + first_samples) != kMveAudioDataHeader + first_samples) {
      return std::nullopt;
    }
    uint32_t samples = *length - kMveAudioDataHeader - first_samples;
    // Bytes of an incomplete frame at the opcode's end are passed over.
    s.remaining = samples - samples % (s.compressed ? s.channels : s.frame_size);
    if (!s.compressed) return 0;
    s.left = int16_t(common::LoadLe16(head + kMveAudioDataHeader));
    Store16(out, s.left);
    if (s.channels == 2) {
      s.right = int16_t(common::LoadLe16(head + kMveAudioDataHeader + 2));
      Store16(out + 2, s.right);
    }
    return first_samples;
  }
}

// The predictors are kept in locals: stores through `out` may alias the
// state, which would make the compiler write and reload them at every step.
uint32_t DecodeCodes(MveDecodeState& s, uint32_t count, uint8_t* out) {
  const uint8_t* codes = s.data;
  int16_t left = s.left;
  int16_t right = s.right;
  if (s.channels == 2) {
    for (uint32_t i = 0; i < count; i += 2) {
      left = Step(left, codes[i]);
      right = Step(right, codes[i + 1]);
      Store16(out + 2 * i, left);
      Store16(out + 2 * i + 2, right);
    }
  } else {
    for (uint32_t i = 0; i < count; ++i) {
      left = Step(left, codes[i]);
      Store16(out + 2 * i, left);
    }
  }
  s.left = left;
  s.right = right;
  return 2 * count;
}

}  // namespace

int16_t MveDelta(uint8_t code) { return kDeltas[code]; }

void StartMveDecode(MveDecodeState& state, const MveSoundtrack& track, uint8_t* data_buffer) {
  state = MveDecodeState{};
  state.compressed = track.compressed;
  state.channels = track.channels;
  state.bits = track.bits;
  state.frame_size = uint16_t(track.bits / 8 * track.channels);
  state.rate = track.rate;
  state.cursor = StartMveCursor();
  state.data = data_buffer;
}

uint32_t DecodeMve(MveDecodeState& s, audio::ByteSource& source, uint8_t* out, uint32_t size) {
  if (s.frame_size == 0 || (s.compressed && s.data == nullptr)) return 0;
  // Budget: output samples for a compressed soundtrack, bytes otherwise.
  uint32_t c = s.compressed ? std::min(size / 2, kMveDataBufferSize) : size;
  c -= c % (s.compressed ? s.channels : s.frame_size);
  uint32_t written = 0;
  while (c != 0) {
    if (s.remaining == 0) {
      if (s.compressed && 2 * c < s.frame_size) break;
      std::optional<uint32_t> first = EnterOpcode(s, source, out + written);
      if (!first) break;
      written += *first;
      c -= *first / 2;
      continue;
    }
    uint32_t n = std::min(c, s.remaining);
    uint32_t got = 0;
    if (s.compressed) {
      got = source.Read(s.data, n);
      got -= got % s.channels;
      written += DecodeCodes(s, got, out + written);
    } else {
      got = source.Read(out + written, n);
      got -= got % s.frame_size;
      written += got;
    }
    if (got == 0) {
      s.remaining = 0;  // the data ends inside the opcode
      break;
    }
    s.remaining -= got;
    c -= got;
  }
  return written;
}

}  // namespace kvl::mvedec
