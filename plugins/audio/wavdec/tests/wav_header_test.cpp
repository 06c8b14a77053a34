/*
 * Checks the RIFF/WAVE header reader against synthesized files. Each fixture is built afresh and
 * read in both FmtBody modes from a new MemoryByteSource. When the header is accepted, the test
 * then searches that same source for the data chunk and the fact frame count. The data search runs
 * after the header read and must leave the source at the data body. Two more tests cover what
 * kWhole keeps of the fmt body, and use a byte-counting source to bound how much of an oversized
 * fmt chunk gets read.
 */
#include "plugins/audio/wavdec/wav_header.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/common/mul_div.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/riff_builder.h"

namespace kvl::wavdec {
namespace {

using Bytes = std::vector<uint8_t>;
using testgen::FillerChunk;
using testgen::PcmWaveSpec;
using testgen::RiffBuilder;
using testgen::WaveFormatBody;

// Marks a missing data chunk in data_start and a missing fact count in fact; the loop substitutes
// the same value when FindWavChunk finds nothing.
constexpr uint32_t kNone = common::kUnknown;

// Fills the data chunk with data_bytes bytes of 0x80; the default of 400 is the data_size most
// fixtures expect.
Bytes Wave(PcmWaveSpec wanted, uint32_t data_bytes = 400) { return testgen::MakePcmWave(wanted, Bytes(data_bytes, 0x80)); }

// Little-endian 32-bit count, low byte first: 12345 (0x3039) gives {0x39, 0x30, 0, 0}.
Bytes FactBody(uint32_t frames) { return {uint8_t(frames), uint8_t(frames >> 8), uint8_t(frames >> 16), uint8_t(frames >> 24)}; }

struct Expected {
  bool accepted;
  // Listed in the order ExpectFormat compares: tag, channels, rate, bytes per second, block align,
  // bits.
  WavFormat format;
  uint32_t data_start;  // kNone: no data chunk
  uint32_t data_size;
  // The count ReadWavFactFrames reports, kNone in fixtures with no fact chunk or one cut short.
  uint32_t fact;
};

// Only accepted is checked for these, because the loop moves on as soon as the header is refused.
constexpr Expected kRejected{false, {0, 0, 0, 0, 0, 0}, kNone, 0, kNone};

// file is a builder, so each fixture's bytes are made when the test runs and can be edited after
// RiffBuilder finishes.
struct HeaderCase {
  const char* name;
  std::function<Bytes()> file;
  Expected expected;
};

// Offsets add a 12-byte RIFF header, 8 bytes per chunk header and a pad byte after an odd body. A
// 7-byte LIST before fmt takes 8 + 7 + 1 = 16, a 16-byte fmt body takes 24, and the data header
// takes 8, so the data body starts at 12 + 16 + 24 + 8 = 60.
const HeaderCase kCases[] = {
    {"16-bit stereo",
     [] { return Wave({2, 16, 44100, {}, {}, {}}); },
     {true, {1, 2, 44100, 176400, 4, 16}, 44, 400, kNone}},
    {"8-bit mono",
     [] { return Wave({1, 8, 11025, {}, {}, {}}, 301); },
     {true, {1, 1, 11025, 11025, 1, 8}, 44, 301, kNone}},
    {"16-bit mono, chunks after the data",
     [] { return Wave({1, 16, 22050, {}, {}, {FillerChunk("LIST", 9)}}); },
     {true, {1, 1, 22050, 44100, 2, 16}, 44, 400, kNone}},
    {"odd chunk before fmt is skipped with its pad byte",
     [] { return Wave({2, 8, 8000, {FillerChunk("LIST", 7)}, {}, {}}); },
     {true, {1, 2, 8000, 16000, 2, 8}, 12 + 16 + 24 + 8, 400, kNone}},
    {"fact and an odd chunk between fmt and data",
     [] { return Wave({1, 16, 22050, {}, {{"fact", FactBody(12345)}, FillerChunk("junk", 3)}, {}}); },
     {true, {1, 1, 22050, 44100, 2, 16}, 12 + 24 + 12 + 12 + 8, 400, 12345}},
    {"compressed format with extra bytes",
     [] {
       // The fmt body is 16 bytes plus a 2-byte extra-size field plus 32 extra bytes, 50 in all.
       // With its header that is 58, so the data body starts at 12 + 58 + 12 + 8 = 90.
       return RiffBuilder()
           .Chunk("fmt ", WaveFormatBody(2, 2, 22050, 11155, 1024, 4, Bytes(32, 7)))
           .Chunk("fact", FactBody(44100))
           .Chunk("data", Bytes(2048, 0))
           .Finish();
     },
     {true, {2, 2, 22050, 11155, 1024, 4}, 12 + 58 + 12 + 8, 2048, 44100}},
    {"fmt body of 8 bytes: the fields it lacks read 0",
     [] { return RiffBuilder().Chunk("fmt ", Bytes{1, 0, 2, 0, 0x22, 0x56, 0, 0}).Chunk("data", Bytes(4)).Finish(); },
     {true, {1, 2, 22050, 0, 0, 0}, 12 + 16 + 8, 4, kNone}},
    {"no data chunk",
     [] { return RiffBuilder().Chunk("fmt ", WaveFormatBody(1, 1, 8000, 8000, 1, 8)).Finish(); },
     {true, {1, 1, 8000, 8000, 1, 8}, kNone, 0, kNone}},
    {"fact body cut short by the end",
     [] {
       // The fact chunk is too short to hold a count, so the header is still accepted but no fact
       // frames are reported, and there is no data chunk.
       Bytes f = RiffBuilder().Chunk("fmt ", WaveFormatBody(1, 1, 8000, 8000, 1, 8)).Chunk("fact", Bytes{1, 2}).Finish();
       f.pop_back();  // no pad byte: only 2 bytes follow the fact header
       return f;
     },
     {true, {1, 1, 8000, 8000, 1, 8}, kNone, 0, kNone}},
    {"not RIFF", [] { Bytes f = Wave({}); f[0] = 'X'; return f; }, kRejected},
    {"not WAVE", [] { Bytes f = Wave({}); f[11] = 'X'; return f; }, kRejected},
    {"no fmt chunk", [] { return RiffBuilder().Chunk("data", Bytes(100)).Finish(); }, kRejected},
    {"truncated inside the RIFF header", [] { Bytes f = Wave({}); f.resize(11); return f; }, kRejected},
    {"truncated inside a chunk header",
     [] { Bytes f = Wave({1, 16, 22050, {FillerChunk("LIST", 4)}, {}, {}}); f.resize(12 + 12 + 5); return f; },
     kRejected},
    {"fmt body cut short by the end", [] { Bytes f = Wave({}); f.resize(12 + 8 + 10); return f; }, kRejected},
    {"chunk size that would wrap backwards",
     [] { return RiffBuilder().ChunkWithStatedSize("LIST", 0xFFFFFFF8, Bytes(8)).Chunk("fmt ", WaveFormatBody(1, 1, 8000, 8000, 1, 8)).Finish(); },
     kRejected},
    {"fmt stating 4 GB", [] { return RiffBuilder().ChunkWithStatedSize("fmt ", 0xFFFFFFF0, Bytes(16)).Finish(); }, kRejected},
};

// Each field is compared on its own so a failure names the field as well as the fixture.
void ExpectFormat(const WavFormat& got, const WavFormat& want, const char* name) {
  EXPECT_EQ(got.format_tag, want.format_tag) << name;
  EXPECT_EQ(got.channels, want.channels) << name;
  EXPECT_EQ(got.sample_rate, want.sample_rate) << name;
  EXPECT_EQ(got.avg_bytes_per_second, want.avg_bytes_per_second) << name;
  EXPECT_EQ(got.block_align, want.block_align) << name;
  EXPECT_EQ(got.bits_per_sample, want.bits_per_sample) << name;
}

TEST(WavHeader, ReadsFixtures) {
  for (const HeaderCase& c : kCases) {
    Bytes file = c.file();
    // A new source per mode means the second read starts at offset 0, not where the first left
    // off.
    for (FmtBody mode : {FmtBody::kFirst18Bytes, FmtBody::kWhole}) {
      audio::MemoryByteSource source(file);
      std::optional<WavHeader> h = ReadWavHeader(source, mode);
      ASSERT_EQ(h.has_value(), c.expected.accepted) << c.name;
      if (!h) continue;
      ExpectFormat(h->format, c.expected.format, c.name);
      std::optional<WavChunk> data = FindWavChunk(source, "data");
      EXPECT_EQ(data ? data->body_start : kNone, c.expected.data_start) << c.name;
      if (data) {
        EXPECT_EQ(data->size, c.expected.data_size) << c.name;
        // Requires the search to leave the source at the data body's first byte.
        EXPECT_EQ(source.Tell(), data->body_start) << c.name;
      }
      // Runs on the source the data search moved, so the expected count must come out whatever
      // position that search left.
      EXPECT_EQ(ReadWavFactFrames(source), c.expected.fact) << c.name;
    }
  }
}

// kWhole keeps the complete fmt body, extra bytes included, in fmt_body; kFirst18Bytes leaves
// fmt_body empty.
TEST(WavHeader, WholeBodyKeepsTheExtraBytes) {
  Bytes fmt = WaveFormatBody(0x11, 1, 22050, 11100, 512, 4, Bytes{0xF9, 0x03});
  Bytes file = RiffBuilder().Chunk("fmt ", fmt).Chunk("data", Bytes(512)).Finish();
  audio::MemoryByteSource source(file);
  EXPECT_EQ(ReadWavHeader(source, FmtBody::kWhole)->fmt_body, fmt);
  // Reuses the source the first read moved, so this expects ReadWavHeader to start from the file's
  // beginning on its own.
  EXPECT_TRUE(ReadWavHeader(source, FmtBody::kFirst18Bytes)->fmt_body.empty());
}

// Counts the bytes read through it.
class CountingSource final : public audio::ByteSource {
 public:
  // Wraps a MemoryByteSource over the same bytes and forwards every call; only Read adds to the
  // count.
  explicit CountingSource(const Bytes& bytes) : inner_(bytes) {}
  uint32_t Size() override { return inner_.Size(); }
  uint32_t Tell() override { return inner_.Tell(); }
  bool AtEnd() override { return inner_.AtEnd(); }
  bool SeekTo(uint32_t position) override { return inner_.SeekTo(position); }
  uint32_t Read(void* buffer, uint32_t count) override {
    uint32_t n = inner_.Read(buffer, count);
    // Adds what Read returned, not what was asked for, so a read cut short at the end counts only
    // the bytes delivered.
    read_ += n;
    return n;
  }
  uint64_t read_ = 0;

 private:
  audio::MemoryByteSource inner_;
};

// A "fmt " chunk that claims most of a large file is read only as far as
// the record and its stated extra bytes go: its size allocates nothing.
TEST(WavHeader, WholeBodyReadsOnlyWhatTheRecordStates) {
  const struct {
    const char* name;
    Bytes extra;        // the stated extra bytes
    uint32_t filler;    // bytes of the body after them
  } cases[] = {
      {"8 MB after the record", Bytes{0xF9, 0x03}, 8u << 20},
      {"no extra bytes, 8 MB after the record", Bytes{}, 8u << 20},
      {"extra size past the body", Bytes(40, 7), 0},
  };
  // Each case pads the fmt body with filler after the record, so the chunk's stated size covers
  // the filler while the record's own extra-size field does not.
  for (const auto& c : cases) {
    Bytes fmt = WaveFormatBody(0x11, 1, 22050, 11100, 512, 4, c.extra);
    // The record before padding, which is what kWhole must return as fmt_body.
    Bytes record = fmt;
    fmt.resize(fmt.size() + c.filler, 0x55);
    Bytes file = RiffBuilder().Chunk("fmt ", fmt).Chunk("data", Bytes(512)).Finish();
    CountingSource source(file);
    std::optional<WavHeader> h = ReadWavHeader(source, FmtBody::kWhole);
    ASSERT_TRUE(h.has_value()) << c.name;
    EXPECT_EQ(h->fmt_body, record) << c.name;
    // With 8 MB of filler, reading the chunk to its stated size would pass this 64 KiB bound many
    // times over.
    EXPECT_LE(source.read_, 64u * 1024) << c.name;
  }
  // An extra-size field stating more bytes than the file holds is a short read.
  Bytes fmt = WaveFormatBody(0x11, 1, 22050, 11100, 512, 4, Bytes{1, 2});
  // Sets the extra-size field, bytes 16 and 17 of the record, to 0xFFFF while only 2 extra bytes
  // follow.
  fmt[16] = 0xFF;
  fmt[17] = 0xFF;
  // States a fmt size of 0xFFFF00 though only the 20-byte body is written, and no data chunk
  // follows.
  Bytes file = RiffBuilder().ChunkWithStatedSize("fmt ", 0xFFFF00, fmt).Finish();
  audio::MemoryByteSource source(file);
  // kWhole tries to read the 65535 stated extra bytes and meets the end, so the header is refused;
  // kFirst18Bytes reads only 18 bytes and accepts it.
  EXPECT_FALSE(ReadWavHeader(source, FmtBody::kWhole).has_value());
  EXPECT_TRUE(ReadWavHeader(source, FmtBody::kFirst18Bytes).has_value());
}

}  // namespace
}  // namespace kvl::wavdec
