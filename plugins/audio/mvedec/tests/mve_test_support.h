// What the MVE tests share: decoding a whole soundtrack from memory through
// the plug-in's decoder, and a plain reading of the format to compare with.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/mvedec/mve_decoder.h"
#include "tests/support/decode_to_end.h"
#include "tools/testgen/mve_file.h"

namespace kvl::mvedec {

using Bytes = std::vector<uint8_t>;

// Open's steps and Decode to the end, in calls of `block` bytes.
inline std::optional<Bytes> DecodeMveFile(const Bytes& file, uint32_t block = 65536) {
  audio::MemoryByteSource source(file);
  auto track = ReadMveSoundtrack(source);
  if (!track) return std::nullopt;
  Bytes data(kMveDataBufferSize);
  MveDecodeState state{};
  StartMveDecode(state, *track, data.data());
  return test::DecodeToEnd(block, [&](uint8_t* out, uint32_t size) { return DecodeMve(state, source, out, size); });
}

// The reference: every audio data opcode (type 8) of every chunk of type 1
// or 3, in file order; the samples after its 6 header bytes as stored, or
// for a compressed soundtrack the first sample of each channel followed by
// one sample per code byte (the channel's last sample plus the code's delta,
// wrapped to 16 bits), channels alternating. Bytes of an incomplete frame at
// an opcode's end are left out.
inline Bytes ReferenceMvePcm(const Bytes& f, unsigned channels, unsigned bits, bool compressed) {
  auto le16 = [&](size_t at) { return unsigned(f[at] | (f[at + 1] << 8)); };
  const std::vector<int>& deltas = testgen::MveDpcmDeltas();
  Bytes pcm;
  size_t at = 26;
  while (at + 4 <= f.size()) {
    size_t length = le16(at), type = le16(at + 2), body = at + 4;
    at = body + length;
    if (type != 1 && type != 3) continue;
    for (size_t op = body; op + 4 <= body + length;) {
      size_t op_length = le16(op), op_body = op + 4;
      if (f[op + 2] == 8 && op_body + op_length <= f.size()) {
        const uint8_t* data = &f[op_body + 6];
        size_t count = op_length - 6;
        if (!compressed) {
          size_t frame = bits / 8 * channels;
          pcm.insert(pcm.end(), data, data + count - count % frame);
        } else {
          int16_t last[2];
          for (unsigned ch = 0; ch < channels; ++ch) {
            last[ch] = int16_t(data[2 * ch] | (data[2 * ch + 1] << 8));
            pcm.push_back(data[2 * ch]);
            pcm.push_back(data[2 * ch + 1]);
          }
          size_t codes = count - 2 * channels;
          codes -= codes % channels;
          for (size_t i = 0; i < codes; ++i) {
            int16_t& v = last[i % channels];
            v = int16_t(uint16_t(v + deltas[data[2 * channels + i]]));
            pcm.push_back(uint8_t(v));
            pcm.push_back(uint8_t(uint16_t(v) >> 8));
          }
        }
      }
      op = op_body + op_length;
    }
  }
  return pcm;
}

}  // namespace kvl::mvedec
