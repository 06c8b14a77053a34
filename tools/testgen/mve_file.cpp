/*
 * Writes movie files holding a video setup and audio. MveFileWriter appends a signature header,
 * then chunks; each chunk is a 16-bit length and type followed by opcodes of length, type, version
 * and body. MakeMveMovie calls VideoSetup and AudioSetup, then AudioFrame once per slice of
 * samples, then End. The audio is raw PCM or DPCM bytes that index MveDpcmDeltas.
 */
#include "tools/testgen/mve_file.h"

#include <algorithm>
#include <cstdlib>

#include "tools/testgen/le_bytes.h"
#include "tools/testgen/pcm_wave.h"

namespace kvl::testgen {

namespace {

const uint8_t kSignature[20] = {'I', 'n', 't', 'e', 'r', 'p', 'l', 'a', 'y', ' ',
                                'M', 'V', 'E', ' ', 'F', 'i', 'l', 'e', 0x1A, 0};

std::vector<int> Deltas() {
  static const int from44[84] = {
      47,    51,    56,    61,    66,    72,    79,    86,    94,    102,   112,   122,   133,   145,
      158,   173,   189,   206,   225,   245,   267,   292,   318,   348,   379,   414,   452,   493,
      538,   587,   640,   699,   763,   832,   908,   991,   1081,  1180,  1288,  1405,  1534,  1673,
      1826,  1993,  2175,  2373,  2590,  2826,  3084,  3365,  3672,  4008,  4373,  4772,  5208,  5683,
      6202,  6767,  7385,  8059,  8794,  9597,  10472, 11428, 12471, 13609, 14851, 16206, 17685, 19298,
      21060, 22981, 25078, 27367, 29864, 32589, -29973, -26728, -23186, -19322, -15105, -10503, -5481, -1};
  // Entries 0-43 equal their index, entries 44-127 come from from44, and entry 128 is 1. Each
  // entry 256-k for k from 1 to 127 is -t[k], so code 255 is -1.
  std::vector<int> t(256);
  for (int i = 0; i < 44; ++i) t[i] = i;
  for (int i = 44; i < 128; ++i) t[i] = from44[i - 44];
  t[128] = 1;
  for (int k = 1; k < 128; ++k) t[256 - k] = -t[k];
  return t;
}

}  // namespace

const std::vector<int>& MveDpcmDeltas() {
  // Built once, on the first call.
  static const std::vector<int> deltas = Deltas();
  return deltas;
}

MveFileWriter::MveFileWriter() {
  bytes_.assign(kSignature, kSignature + 20);
  AppendLe16(bytes_, 0x001A);
  AppendLe16(bytes_, 0x0100);
  AppendLe16(bytes_, 0x1133);
}

MveFileWriter& MveFileWriter::Chunk(uint16_t type, const std::vector<MveOpcode>& opcodes) {
  std::vector<uint8_t> body;
  for (const MveOpcode& op : opcodes) {
    AppendLe16(body, uint16_t(op.body.size()));
    body.push_back(op.type);
    body.push_back(op.version);
    body.insert(body.end(), op.body.begin(), op.body.end());
  }
  // The chunk length counts only the opcode bytes, not the chunk's own four header bytes.
  return RawChunk(uint16_t(body.size()), type, body);
}

MveFileWriter& MveFileWriter::RawChunk(uint16_t length, uint16_t type, std::span<const uint8_t> body) {
  AppendLe16(bytes_, length);
  AppendLe16(bytes_, type);
  bytes_.insert(bytes_.end(), body.begin(), body.end());
  return *this;
}

MveFileWriter& MveFileWriter::VideoSetup() {
  std::vector<uint8_t> timer, buffers;
  AppendLe32(timer, 8333);  // microseconds per subdivision
  AppendLe16(timer, 8);
  AppendLe16(buffers, 320 / 8);
  AppendLe16(buffers, 200 / 8);
  return Chunk(2, {{2, 0, timer}, {5, 0, buffers}, {1, 0, {}}});
}

MveFileWriter& MveFileWriter::AudioSetup(uint32_t rate, uint16_t channels, uint16_t bits, bool compressed,
                                         uint8_t version) {
  std::vector<uint8_t> body;
  AppendLe16(body, 0);
  // Flag bits are 1 for stereo, 2 for 16-bit and 4 for compressed, so compressed 16-bit stereo
  // gives 7.
  AppendLe16(body, uint16_t((channels == 2 ? 1 : 0) | (bits == 16 ? 2 : 0) | (compressed ? 4 : 0)));
  AppendLe16(body, uint16_t(rate));
  // Version 0 writes a 16-bit field here; any other version writes a 32-bit one.
  if (version == 0) {
    AppendLe16(body, 0x4000);
  } else {
    AppendLe32(body, 0x10000);
  }
  return Chunk(0, {{3, version, body}, {1, 0, {}}});
}

MveFileWriter& MveFileWriter::AudioFrame(uint16_t type, uint16_t sequence, std::span<const uint8_t> data,
                                         uint16_t decoded_bytes) {
  std::vector<uint8_t> audio, silence;
  AppendLe16(audio, sequence);
  AppendLe16(audio, 1);
  AppendLe16(audio, decoded_bytes);
  audio.insert(audio.end(), data.begin(), data.end());
  // A second opcode, type 9, repeats the sequence and size with 0xFFFE in place of 1 and carries
  // no data.
  AppendLe16(silence, sequence);
  AppendLe16(silence, 0xFFFE);
  AppendLe16(silence, decoded_bytes);
  return Chunk(type, {{8, 0, audio}, {9, 0, silence}, {1, 0, {}}});
}

MveFileWriter& MveFileWriter::End() {
  Chunk(4, {{0, 0, {}}, {1, 0, {}}});
  // A raw chunk of type 5 with zero length closes the file.
  return RawChunk(0, 5);
}

std::vector<uint8_t> EncodeMveDpcm(std::span<const int16_t> samples, unsigned channels) {
  const std::vector<int>& deltas = MveDpcmDeltas();
  std::vector<uint8_t> out;
  int predictor[2] = {0, 0};
  size_t i = 0;
  // Each call, and so each chunk, starts afresh: the first sample of each channel is stored whole
  // and seeds that channel's predictor.
  for (; i < channels && i < samples.size(); ++i) {
    predictor[i] = samples[i];
    AppendLe16(out, uint16_t(samples[i]));
  }
  for (unsigned ch = 0; i < samples.size(); ++i, ch = (ch + 1) % channels) {
    int best = 0, best_error = 1 << 30;
    // Tries every code and keeps the closest reachable value, skipping any code that leaves the
    // 16-bit range; on a tie the lowest code wins. For example, predictor 100 and target 103 pick
    // code 3, with error 0.
    for (int code = 0; code < 256; ++code) {
      int next = predictor[ch] + deltas[code];
      if (next < -32768 || next > 32767) continue;
      int error = std::abs(next - samples[i]);
      if (error < best_error) best = code, best_error = error;
    }
    predictor[ch] += deltas[best];
    out.push_back(uint8_t(best));
  }
  return out;
}

std::vector<uint8_t> MakeMveMovie(const MveMovieSpec& wanted, std::span<const int16_t> samples) {
  MveFileWriter mve;
  mve.VideoSetup().AudioSetup(wanted.rate, wanted.channels, wanted.bits, wanted.compressed, wanted.setup_version);
  const size_t per_chunk = size_t(wanted.frames_per_chunk) * wanted.channels;
  uint16_t sequence = 0;
  for (size_t at = 0; at < samples.size(); at += per_chunk, ++sequence) {
    std::span<const int16_t> piece = samples.subspan(at, std::min(per_chunk, samples.size() - at));
    std::vector<uint8_t> data =
        wanted.compressed ? EncodeMveDpcm(piece, wanted.channels) : PcmBytes(piece, wanted.bits);
    // The decoded size is 2 bytes per sample when compressed, otherwise bits/8. For example, 1470
    // stereo frames is 2940 samples, or 5880 bytes.
    uint16_t decoded = uint16_t(piece.size() * (wanted.compressed ? 2 : wanted.bits / 8));
    // The chunk type alternates 1, 3, 1, 3 by sequence parity.
    mve.AudioFrame(sequence % 2 ? 3 : 1, sequence, data, decoded);
  }
  return mve.End().Bytes();
}

}  // namespace kvl::testgen
