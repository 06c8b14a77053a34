/*
 * Tests playing time and seek arithmetic for WAVE files: WavTimeMs on whole files, plus the size
 * helpers. PCM and converted data count the whole frames of the data chunk over the sample rate,
 * rounded to nearest. Without a data chunk, the time is the RIFF size less 36 over the byte rate.
 * Compressed data needs a fact chunk, otherwise the time is kNone. Further tests pin the RIFF item
 * length, read amounts in whole blocks, seek targets and the codec record's extra-size limit.
 */
#include "plugins/audio/wavdec/wav_timing.h"

#include <gtest/gtest.h>

#include <vector>

#include "plugins/common/little_endian.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/common/mul_div.h"
#include "plugins/audio/wavdec/wav_format_record.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/riff_builder.h"

namespace kvl::wavdec {
namespace {

using Bytes = std::vector<uint8_t>;
// The unknown time, also expected for bytes that are not accepted.
constexpr uint32_t kNone = common::kUnknown;

// Tag 2 at 22050 Hz with 32 extra bytes and 1024 data bytes. Only the fact count gives a time:
// 22050 frames at 22050 Hz is 1000 ms.
Bytes Compressed(bool with_fact) {
  testgen::RiffBuilder riff;
  riff.Chunk("fmt ", testgen::WaveFormatBody(2, 1, 22050, 11155, 512, 4, Bytes(32)));
  if (with_fact) riff.Chunk("fact", Bytes{0x22, 0x56, 0, 0});  // 22050 frames
  return riff.Chunk("data", Bytes(1024)).Finish();
}

struct TimeCase {
  const char* name;
  Bytes file;
  uint32_t ms;
};

// 8000 Hz files of 1004 frames: 125.5 ms, 126 rounded to nearest.
Bytes Wave8k(Bytes fmt, Bytes data, std::vector<testgen::ExtraChunk> before, std::vector<testgen::ExtraChunk> after,
             uint32_t stated_size = 0) {
  testgen::RiffBuilder riff;
  riff.Chunk("fmt ", fmt);
  for (const auto& c : before) riff.Chunk(c.id, c.body);
  // A stated size of 0 means the data chunk takes its real size, so 0 itself can never be stated.
  if (stated_size != 0) {
    riff.ChunkWithStatedSize("data", stated_size, data);
  } else {
    riff.Chunk("data", data);
  }
  for (const auto& c : after) riff.Chunk(c.id, c.body);
  return riff.Finish();
}

TEST(WavTime, CountsTheWholeFramesOfTheDataChunk) {
  using testgen::FillerChunk;
  const Bytes mono16 = testgen::WaveFormatBody(1, 1, 8000, 16000, 2, 16);
  const Bytes data = Bytes(2008, 0x11);
  const std::vector<testgen::ExtraChunk> tags = {FillerChunk("LIST", 26), FillerChunk("id3 ", 128),
                                                 FillerChunk("PAD ", 7)};
  // 2008 bytes of mono 16-bit are 1004 frames: 1004 / 8000 s = 125.5 ms, rounded to 126. A stray
  // byte past the last frame, chunks around the data, a stated size beyond the file and a
  // disagreeing fact count all leave it at 126. Without data, the RIFF size is 4 + 24 + 1008 =
  // 1036; less 36 gives 1000 bytes, which at 16000 bytes per second is 62.5 ms, rounded to 63.
  const TimeCase cases[] = {
      {"PCM", Wave8k(mono16, data, {}, {}), 126},
      {"LIST, id3 and PAD after the data", Wave8k(mono16, data, {}, tags), 126},
      {"odd chunks before the data", Wave8k(mono16, data, tags, {}), 126},
      {"data ending inside a frame", Wave8k(mono16, Bytes(2009), {}, tags), 126},
      {"data size past the end of the item", Wave8k(mono16, data, {}, {}, 50000), 126},
      {"data size never filled in", Wave8k(mono16, data, {}, {}, 0xFFFFFFFF), 126},
      // A stereo header with a mono block align and byte rate plays 502
      // frames of 4 bytes: 62.75 ms.
      {"stereo with a mono block align",
       Wave8k(testgen::WaveFormatBody(1, 2, 8000, 16000, 2, 16), data, {}, tags), 63},
      {"24-bit stereo with a fact chunk that says otherwise",
       Wave8k(testgen::WaveFormatBody(1, 2, 8000, 48000, 6, 24), Bytes(6 * 1004), {{"fact", Bytes{5, 0, 0, 0}}},
              tags),
       126},
      {"extensible float", Wave8k(testgen::ExtensibleFormatBody(3, 1, 8000, 32, 32), Bytes(4 * 1004), {}, tags), 126},
      // Without a data chunk: the size less 36 over the byte rate.
      {"PCM without data", testgen::RiffBuilder().Chunk("fmt ", mono16).Chunk("LIST", Bytes(1000)).Finish(), 63},
  };
  for (const TimeCase& c : cases) {
    audio::MemoryByteSource source(c.file);
    EXPECT_EQ(WavTimeMs(source), c.ms) << c.name;
  }
}

TEST(WavTime, FollowsTheFormat) {
  // 176400 bytes of 16-bit stereo at 44100 Hz are 44100 frames, 1000 ms; 64 zero bytes are not a
  // RIFF file.
  const TimeCase cases[] = {
      {"PCM: the data over the byte rate", testgen::MakePcmWave({2, 16, 44100, {}, {}, {}}, Bytes(176400)), 1000},
      {"compressed with fact", Compressed(true), 1000},
      {"compressed without fact", Compressed(false), kNone},
      {"not accepted", Bytes(64, 0), kNone},
  };
  for (const TimeCase& c : cases) {
    audio::MemoryByteSource source(c.file);
    EXPECT_EQ(WavTimeMs(source), c.ms) << c.name;
  }
}

// The size is the RIFF size, and the time is (size - 36) over sample rate times block align; the
// byte rate field is 0 in every row. So 44100 bytes at 22050 × 2 bytes per second is 1000 ms, and
// 2205 bytes is 50 ms. A zero block align or rate gives kNone, as does a time above 2147483647,
// while 2147483000 fits.
TEST(WavTime, PcmRuleOnSizes) {
  const struct {
    uint32_t size;
    WavFormat format;
    uint32_t ms;
  } cases[] = {
      {36 + 44100, {1, 1, 22050, 0, 2, 16}, 1000},
      {36 + 2205, {1, 1, 22050, 0, 2, 16}, 50},
      {30, {1, 1, 22050, 0, 2, 16}, 0},          // shorter than 36: nothing to play
      {1000, {1, 1, 22050, 0, 0, 16}, kNone},    // no byte rate
      {1000, {1, 1, 0, 0, 2, 16}, kNone},
      // 3 MB at one byte per second: 3e9 ms does not fit a signed time.
      {36 + 3000000, {1, 1, 1, 0, 1, 8}, kNone},
      {36 + 2147483, {1, 1, 1, 0, 1, 8}, 2147483000},
  };
  for (const auto& c : cases) EXPECT_EQ(WavPcmTimeMs(c.size, c.format), c.ms) << c.size;
}

// The length is the stated RIFF size plus 8, so 100 gives 108. 0xFFFFFFF8 would wrap to 0 when 8
// is added, and fewer than 12 bytes cannot hold the header; both give nullopt.
TEST(WavRiffItemLength, IsRiffSizePlus8AsStated) {
  const struct {
    Bytes first;
    std::optional<uint32_t> length;
  } cases[] = {
      {{'R', 'I', 'F', 'F', 100, 0, 0, 0, 'W', 'A', 'V', 'E'}, 108},
      {{'R', 'I', 'F', 'F', 0, 0, 0, 0x10, 'W', 'A', 'V', 'E'}, 0x10000008},  // past any real resource
      {{'R', 'I', 'F', 'F', 0xF8, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E'}, std::nullopt},
      {{'R', 'I', 'F', 'F', 100, 0, 0, 0, 'W', 'A', 'V'}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(WavRiffItemLength(c.first.data(), uint32_t(c.first.size())), c.length);
}

// The smaller of the buffer and what remains, cut down to whole blocks: 65535 becomes 65532, 1002
// becomes 1000, and a block of 0 gives 0.
TEST(WavPcmReadAmount, WholeBlocksOfWhatRemains) {
  EXPECT_EQ(WavPcmReadAmount(65536, 1000000, 4), 65536u);
  EXPECT_EQ(WavPcmReadAmount(65535, 1000000, 4), 65532u);
  EXPECT_EQ(WavPcmReadAmount(65536, 1002, 4), 1000u);
  EXPECT_EQ(WavPcmReadAmount(65536, 1002, 0), 0u);
}

TEST(WavSeek, StartsAtTheBlockBeforeTheTime) {
  // 1000 Hz, 4-byte blocks: 1 ms = 4 bytes; 22050 Hz x 3-byte blocks: 10 ms = 661.5 -> 662 -> 660.
  const struct {
    // Each row's remaining is its last argument less the offset (100 - 40, 1000 - 660, 10240 -
    // 5120), and 0 once the offset passes it, as the 4000-byte offset against 100 shows. Both
    // compressed rows land on 5120, ten 512-byte blocks; 510 ms moves less than a block past 500
    // ms.
    WavSeekTarget got;
    uint32_t offset, remaining;
  } cases[] = {
      {WavSeekPcm(10, 1000, 4, 100), 40, 60},
      {WavSeekPcm(10, 22050, 3, 1000), 660, 340},
      {WavSeekPcm(1000, 1000, 4, 100), 4000, 0},   // past the end
      {WavSeekCompressed(500, 22050, 22050, 512, 10240), 5120, 5120},
      {WavSeekCompressed(510, 22050, 22050, 512, 10240), 5120, 5120},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.data_offset, c.offset);
    EXPECT_EQ(c.got.remaining, c.remaining);
  }
}

// Record size is the 18-byte base plus the extra bytes kept. A bare 16-byte body becomes 18 with
// extra size 0, and a body with 32 extra bytes keeps all 50. A body stating 500 extra bytes with
// only 4 present becomes 22, with the field lowered to 4.
TEST(CodecFormatRecord, NeverStatesMoreExtraBytesThanPresent) {
  const struct {
    Bytes body;
    size_t size;
    uint16_t extra;
  } cases[] = {
      {Bytes(16, 0), 18, 0},
      {testgen::WaveFormatBody(2, 1, 8000, 4000, 256, 4, Bytes(32)), 50, 32},
      {[] { Bytes b = testgen::WaveFormatBody(2, 1, 8000, 4000, 256, 4, Bytes(4)); common::StoreLe16(&b[16], 500); return b; }(), 22, 4},
  };
  for (const auto& c : cases) {
    Bytes record = MakeCodecFormatRecord(c.body);
    EXPECT_EQ(record.size(), c.size);
    // Bytes 16 and 17 of the record hold the extra-size field.
    EXPECT_EQ(common::LoadLe16(&record[16]), c.extra);
  }
}

}  // namespace
}  // namespace kvl::wavdec
