// The FST soundtrack decoder against a plain reading of the format: the
// played frames' audio in order, for any host buffer size, with a lead-in,
// frames without audio, frames larger than the buffer and seeking.
#include <gtest/gtest.h>

#include <cstdlib>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/fstdec/fst_decoder.h"
#include "tests/support/decode_to_end.h"
#include "tools/testgen/fst_file.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/test_signal.h"

namespace kvl::fstdec {
namespace {

using Bytes = std::vector<uint8_t>;
using testgen::FstFrameSpec;

struct Decoder {
  explicit Decoder(const Bytes& file) : source(file) {
    auto header = ReadFstHeader(source, {});
    EXPECT_TRUE(header);
    StartFstDecode(state, *header, ReadFstTable(source, *header));
  }
  ~Decoder() { std::free(state.table); }
  Bytes All(uint32_t block) {
    return test::DecodeToEnd(
        block, [&](uint8_t* out, uint32_t size) { return DecodeFst(state, source, out, size); }, state.frame_size);
  }
  audio::MemoryByteSource source;
  FstDecodeState state{};
};

// The reference: the audio of frames 0 to N - s - 1 read from the file at
// the positions the table gives, in whole samples.
Bytes ReferencePcm(const Bytes& f) {
  auto le = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint32_t(f[at + i]) << (8 * i);
    return v;
  };
  uint32_t n = le(16, 4), bytes_per_sample = le(28, 2) / 8;
  long s = 0;
  if (n >= 2 && le(32 + 6 + 4, 2) != 0) s = std::max(0L, long(le(32 + 4, 2) / le(32 + 6 + 4, 2)) - 1);
  s = std::min<long>(s, n);
  Bytes pcm;
  size_t at = 32 + 6 * size_t(n);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t video = le(32 + 6 * i, 4), audio = le(32 + 6 * i + 4, 2);
    if (long(i) < long(n) - s) pcm.insert(pcm.end(), f.begin() + at + video, f.begin() + at + video + audio);
    at += video + audio;
  }
  pcm.resize(pcm.size() - pcm.size() % bytes_per_sample);
  return pcm;
}

Bytes Video(uint32_t lead_in, uint16_t bits, uint32_t seconds_x10 = 30) {
  testgen::FstHeaderSpec header;
  header.bits = bits;
  auto pcm = testgen::PcmBytes(testgen::MakeTestSignal(header.rate * seconds_x10 / 10, 1, header.rate), bits);
  return testgen::MakeFstVideo(header, pcm, lead_in);
}

Bytes OddFrames() {
  // 16-bit samples cut by frame ends, and frames without audio.
  auto pcm = testgen::PcmBytes(testgen::MakeTestSignal(3000, 1, 22050, 5), 16);
  std::vector<FstFrameSpec> frames;
  size_t at = 0;
  for (uint32_t size : {1001u, 0u, 999u, 1u, 0u, 0u, 1999u, 1u}) {
    frames.push_back({7 * size % 300, Bytes(pcm.begin() + at, pcm.begin() + at + size)});
    at += size;
  }
  return testgen::MakeFstFile({}, frames);
}

TEST(FstDecoder, MatchesTheReferenceForEveryBufferSize) {
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"16-bit with a lead-in of 3", Video(3, 16)},
      {"8-bit without lead-in", Video(0, 8)},
      {"odd and empty frames", OddFrames()},
  };
  for (const auto& c : cases) {
    Bytes expected = ReferencePcm(c.file);
    ASSERT_FALSE(expected.empty()) << c.name;
    // 4410 bytes is exactly one frame of the 16-bit video; 1000 is less.
    for (uint32_t block : {65536u, 4410u, 1000u, 3u}) {
      Decoder d(c.file);
      EXPECT_TRUE(d.All(block) == expected) << c.name << ", buffer " << block;
    }
  }
}

TEST(FstDecoder, LeadInFramesAreNotPlayed) {
  Bytes file = Video(3, 16);
  Decoder d(file);
  EXPECT_EQ(d.state.lead_in, 3u);
  Bytes pcm = d.All(65536);
  EXPECT_EQ(pcm.size(), size_t(22050 * 3 * 2));  // all of the signal, none of the trailing frames
}

TEST(FstDecoder, SeekGoesToTheStartOfTheFrameHoldingTheTime) {
  Bytes file = Video(2, 16);
  Bytes whole = Decoder(file).All(65536);
  const struct {
    uint32_t ms;
    size_t skipped;
  } cases[] = {{0, 0}, {299, 0}, {300, 13230}, {450, 13230 + 4410}, {2999, whole.size() - 4410}, {5000, whole.size()}};
  for (const auto& c : cases) {
    Decoder d(file);
    SeekFst(d.state, d.source, c.ms);
    if (c.ms == 0) EXPECT_EQ(d.source.Tell(), 32u + 6 * d.state.frames);
    Bytes got = d.All(8192);
    ASSERT_EQ(got.size(), whole.size() - c.skipped) << c.ms;
    EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin() + c.skipped)) << c.ms;
  }
}

TEST(FstDecoder, TruncatedVideoEndsTheOutput) {
  Bytes file = Video(0, 16);
  file.resize(file.size() * 2 / 3);
  Decoder d(file);
  Bytes got = d.All(4096);
  Bytes whole = ReferencePcm(Video(0, 16));
  EXPECT_GT(got.size(), 0u);
  EXPECT_LT(got.size(), whole.size());
  EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin()));
}

}  // namespace
}  // namespace kvl::fstdec
