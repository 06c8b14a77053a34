/*
 * Tests the XA decoder through a memory source. DecodeFile opens a file with the default checks
 * and starts decoding into a buffer sized for its channel count. It then drains DecodeXa with a
 * fixed output size, counting non-empty calls and noting any count that is not a whole number of
 * frames. The tests cover hand-built blocks, many buffer sizes and short reads against a
 * large-buffer reference, a truncated last block, refused channel counts, an encoder round trip,
 * and the clipping flag.
 */
#include "plugins/audio/xadec/xa_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "tests/support/decode_to_end.h"
#include "tools/testgen/ea_xa_encoder.h"
#include "tools/testgen/test_signal.h"
#include "tools/testgen/xa_file.h"

namespace kvl::xadec {
namespace {

using Bytes = std::vector<uint8_t>;

// Opens the file as the plug-in does and decodes it with calls of
// `buffer_size` bytes; every call must deliver whole frames.
struct DecodeRun {
  Bytes pcm;
  size_t calls = 0;
  // Stays true only if every call returns a multiple of frame_bytes.
  bool whole_frames = true;
};

DecodeRun DecodeFile(const Bytes& file, uint32_t buffer_size, uint32_t read_limit = 0, bool clip = true) {
  DecodeRun run;
  audio::MemoryByteSource source(file);
  std::optional<XaHeader> header = ReadXaHeader(source, XaChecks{});
  if (!header) return run;
  // Set after the header has been read, so only the data reads are shortened.
  source.LimitReadsTo(read_limit);
  Bytes buffer(XaDataBufferSize(header->channels));
  XaDecodeState state{};
  if (!StartXaDecode(state, *header, buffer.data())) return run;
  run.pcm = test::DecodeToEnd(buffer_size, [&](uint8_t* out, uint32_t size) {
    uint32_t n = DecodeXa(state, source, out, size, clip);
    if (n != 0) ++run.calls;
    if (n % state.frame_bytes != 0) run.whole_frames = false;
    return n;
  });
  return run;
}

std::vector<int16_t> Samples(const Bytes& pcm) {
  std::vector<int16_t> s(pcm.size() / 2);
  // Output PCM is little-endian 16-bit.
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(pcm[2 * i] | (pcm[2 * i + 1] << 8));
  return s;
}

TEST(XaDecoder, DecodesHandBuiltBlocksAcrossTheFile) {
  // Block 1: index 0, shift 20 (samples are the signed codes), ending 3, 7.
  // Block 2: index 2 (460, -208), shift 20, codes 0: the predictor carries.
  Bytes blocks(30, 0);
  blocks[0] = 0x0C;
  blocks[1] = 0x70;
  blocks[2] = 0x8F;
  blocks[14] = 0x37;
  blocks[15] = 0x2C;
  // 30 bytes of mono data make two 15-byte blocks of 28 samples each.
  Bytes file = testgen::MakeXaFile({false, 1, 22050, std::nullopt}, blocks);
  std::vector<int16_t> s = Samples(DecodeFile(file, 4096).pcm);
  ASSERT_EQ(s.size(), 56u);
  EXPECT_EQ((std::vector<int16_t>(s.begin(), s.begin() + 4)), (std::vector<int16_t>{7, 0, -8, -1}));
  EXPECT_EQ((std::vector<int16_t>(s.begin() + 26, s.begin() + 30)), (std::vector<int16_t>{3, 7, 10, 12}));
}

struct ChunkCase {
  uint16_t channels;
  uint32_t buffer_size;
  uint32_t read_limit;
};

// Buffers smaller than a block, not a multiple of a frame, of many blocks;
// sources that return short reads.
const ChunkCase kChunkCases[] = {
    {1, 2, 0},   {1, 3, 0},    {1, 56, 0},   {1, 58, 0},    {1, 1001, 0},   {1, 1 << 20, 0},
    {2, 4, 0},   {2, 6, 0},    {2, 112, 0},  {2, 113, 0},   {2, 4096, 0},   {2, 1 << 20, 0},
    {1, 4096, 7}, {2, 4096, 29}, {2, 4096, 31}, {2, 100, 1},
};

TEST(XaDecoder, AnyBufferSizeGivesTheSamePcmInWholeFrames) {
  for (uint16_t channels : {1, 2}) {
    // 12000 blocks' worth of frames plus 17 more. The encoder pads the tail to a 13th block, hence
    // 12001 blocks of 56 bytes per channel.
    std::vector<int16_t> signal = testgen::MakeTestSignal(3 * 4000 * 28 + 17, channels, 22050);
    Bytes file = testgen::EncodeXaFile({false, channels, 22050, std::nullopt}, signal);
    // A 16 MB buffer decodes everything in one pass to give the reference.
    Bytes reference = DecodeFile(file, 1 << 24).pcm;
    ASSERT_EQ(reference.size(), (3 * 4000 + 1) * 56u * channels);
    for (const ChunkCase& c : kChunkCases) {
      if (c.channels != channels) continue;
      DecodeRun run = DecodeFile(file, c.buffer_size, c.read_limit);
      EXPECT_TRUE(run.whole_frames) << "buffer " << c.buffer_size;
      EXPECT_TRUE(run.pcm == reference) << channels << " ch, buffer " << c.buffer_size << ", reads of " << c.read_limit;
    }
  }
}

TEST(XaDecoder, StopsBeforeABlockCutShortByTheEnd) {
  for (uint16_t channels : {1, 2}) {
    // Two full blocks plus a third that is one byte short. Only the two whole blocks decode.
    Bytes blocks(2 * 15 * channels + 15 * channels - 1, 0x33);
    Bytes file = testgen::MakeXaFile({false, channels, 22050, std::nullopt}, blocks);
    EXPECT_EQ(DecodeFile(file, 4096).pcm.size(), 2 * 56u * channels) << channels << " ch";
  }
}

TEST(XaDecoder, BufferBelowOneFrameGivesNothing) {
  Bytes file = testgen::MakeXaFile({false, 2, 22050, std::nullopt}, Bytes(30, 0));
  // A stereo frame is 4 bytes, so a 3-byte buffer cannot hold one.
  EXPECT_TRUE(DecodeFile(file, 3).pcm.empty());
}

TEST(XaDecoder, RefusesChannelCountsItCannotDecode) {
  for (uint16_t channels : {0, 3, 4}) {
    XaHeader h{{'X', 'A', 'I', 0}, 0, 1, channels, 22050, 0, 0, 16};
    XaDecodeState state{};
    uint8_t buffer[16];
    EXPECT_FALSE(StartXaDecode(state, h, buffer)) << channels;
  }
}

double SignalToNoiseDb(const std::vector<int16_t>& wanted, const std::vector<int16_t>& got) {
  double signal = 0, noise = 0;
  for (size_t i = 0; i < wanted.size(); ++i) {
    signal += double(wanted[i]) * wanted[i];
    double d = double(got[i]) - wanted[i];
    noise += d * d;
  }
  // Flooring the noise at 1 keeps an exact decode from dividing by zero.
  return 10 * std::log10(signal / std::max(noise, 1.0));
}

struct RoundTripCase {
  uint16_t channels;
  uint32_t rate;
  bool music;
};

const RoundTripCase kRoundTrips[] = {{1, 22050, false}, {2, 22050, true}, {2, 44100, false}, {1, 11025, true}};

TEST(XaDecoder, RoundTripThroughTheEncoderKeepsTheSignal) {
  for (const RoundTripCase& c : kRoundTrips) {
    size_t frames = c.rate / 2;
    std::vector<int16_t> signal = testgen::MakeTestSignal(frames, c.channels, c.rate);
    Bytes file = testgen::EncodeXaFile({c.music, c.channels, c.rate, std::nullopt}, signal);
    std::vector<int16_t> decoded = Samples(DecodeFile(file, 65536).pcm);
    ASSERT_GE(decoded.size(), signal.size());
    // The decoder pads its output to whole blocks, so it is trimmed to the signal's length before
    // comparing.
    decoded.resize(signal.size());
    EXPECT_GT(SignalToNoiseDb(signal, decoded), 30.0) << c.channels << " ch at " << c.rate;
  }
}

TEST(XaDecoder, ClippingOptionReachesTheDecoder) {
  // Index 1, shift 8, code 7 twice: the second sample passes 32767.
  Bytes blocks(15, 0);
  blocks[0] = 0x10;
  blocks[1] = 0x77;
  Bytes file = testgen::MakeXaFile({false, 1, 22050, std::nullopt}, blocks);
  EXPECT_EQ(Samples(DecodeFile(file, 4096, 0, true).pcm)[1], 32767);
  // With clipping off the same block must give a different value, which shows the flag reaches the
  // decoder.
  EXPECT_EQ(Samples(DecodeFile(file, 4096, 0, false).pcm)[1], -9984);
}

}  // namespace
}  // namespace kvl::xadec
