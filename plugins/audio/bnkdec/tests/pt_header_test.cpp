// PT headers: the tag walk, the audio sub-header's values and defaults, and
// finding an item's header in a single-sound file or a bank.
#include "plugins/audio/bnkdec/pt_header.h"

#include <gtest/gtest.h>

#include "plugins/audio/frame/memory_byte_source.h"
#include "tools/testgen/bnk_file.h"
#include "tools/testgen/test_signal.h"

namespace kvl::bnkdec {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads a PT header at offset 0 of an in-memory source.
std::optional<PtHeader> Read(const Bytes& bytes) {
  audio::MemoryByteSource source(bytes);
  return ReadPtHeader(source, 0);
}

// Prefixes the tags with the mark P, T, 0, 0; the "not PT" case shows that P, T, 0, 1 is refused.
Bytes Pt(std::initializer_list<uint8_t> tags) {
  Bytes out = {'P', 'T', 0, 0};
  out.insert(out.end(), tags);
  return out;
}

TEST(PtHeaderTest, TagWalks) {
  const struct {
    const char* name;
    Bytes bytes;
    bool accepted;
    uint32_t rate, frames, position;
    uint16_t channels;
    uint8_t compression;
  } cases[] = {
      {"values and defaults", Pt({0xFD, 0x85, 1, 9, 0x88, 1, 0x30, 0x8A, 0, 0xFF}), true, 22050, 9, 0x30, 1, 0xFF},
      {"rate 00 00 56 22 is 22050", Pt({0xFD, 0x84, 4, 0, 0, 0x56, 0x22, 0x85, 1, 9, 0x88, 1, 0x30, 0x8A, 0, 0xFF}),
       true, 22050, 9, 0x30, 1, 0xFF},
      {"low bits kept", Pt({0xFD, 0x82, 3, 1, 0, 2, 0x83, 2, 1, 7, 0x84, 2, 0x2B, 0x11, 0x85, 1, 9, 0x88, 1, 0x30, 0x8A, 0}),
       true, 11025, 9, 0x30, 2, 7},
      {"other tags skipped", Pt({0x01, 2, 0xFD, 0xFF, 0xFC, 0xFE, 0xFD, 0x99, 1, 0, 0x85, 1, 9, 0x88, 1, 0x30, 0x8A, 1, 0xFF,
                                 0xFF}),
       true, 22050, 9, 0x30, 1, 0xFF},
      {"data ends before the end tag", Pt({0xFD, 0x85, 1, 9, 0x88, 1, 0x30}), true, 22050, 9, 0x30, 1, 0xFF},
      {"value cut off by the end", Pt({0xFD, 0x85, 1, 9, 0x88, 4, 0x30}), false, 0, 0, 0, 0, 0},
      {"no frame count", Pt({0xFD, 0x88, 1, 0x30, 0x8A, 0, 0xFF}), false, 0, 0, 0, 0, 0},
      {"zero frames", Pt({0xFD, 0x85, 1, 0, 0x88, 1, 0x30, 0x8A, 0, 0xFF}), false, 0, 0, 0, 0, 0},
      {"no data position", Pt({0xFD, 0x85, 1, 9, 0x8A, 0, 0xFF}), false, 0, 0, 0, 0, 0},
      {"values after the end tag are not read", Pt({0xFF, 0xFD, 0x85, 1, 9, 0x88, 1, 0x30}), false, 0, 0, 0, 0, 0},
      {"not PT", Bytes{'P', 'T', 0, 1, 0xFD, 0x85, 1, 9, 0x88, 1, 0x30}, false, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    std::optional<PtHeader> h = Read(c.bytes);
    ASSERT_EQ(h.has_value(), c.accepted) << c.name;
    if (!h) continue;
    EXPECT_EQ(h->sample_rate, c.rate) << c.name;
    EXPECT_EQ(h->frames, c.frames) << c.name;
    EXPECT_EQ(h->data_position, c.position) << c.name;
    EXPECT_EQ(h->channels, c.channels) << c.name;
    EXPECT_EQ(h->compression, c.compression) << c.name;
  }
}

TEST(PtHeaderTest, CountedSkipsOfAnyLength) {
  // A count of 0xFF skips 4 + 255 bytes.
  Bytes long_skip = Pt({0x07, 0xFF});
  long_skip.insert(long_skip.end(), 259, 0xFD);
  long_skip.insert(long_skip.end(), {0xFD, 0x85, 1, 9, 0x88, 1, 0x30, 0xFF});
  EXPECT_TRUE(Read(long_skip));
  // Skips that run past the end end the walk.
  EXPECT_FALSE(Read(Pt({0x07, 0x80, 0xFD, 0x85, 1, 9, 0x88, 1, 0x30})));
}

TEST(PtHeaderTest, FindsTheHeaderOfAFileOrABankSound) {
  testgen::PtSoundSpec sound{2, 32000, 7, testgen::MakeTestSignal(100, 2, 32000)};
  Bytes eas = testgen::MakeEasFile(sound);
  // The first slot is empty, so headers[1] belongs to the third slot.
  testgen::BnkBank bank = testgen::MakeBank({std::nullopt, sound, sound});
  audio::MemoryByteSource eas_source(eas);
  // Without an offset only a single-sound file is found; the same call on a bank fails.
  std::optional<PtHeader> h = FindBnkHeader(eas_source, std::nullopt);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->frames, 100u);
  EXPECT_EQ(h->sample_rate, 32000u);
  EXPECT_EQ(h->channels, 2);
  audio::MemoryByteSource bank_source(bank.bytes);
  EXPECT_FALSE(FindBnkHeader(bank_source, std::nullopt));  // a bank needs the node's offset
  EXPECT_FALSE(FindBnkHeader(bank_source, 0xFFFFFFFFu));
  // The offset must point exactly at a header; one byte further on, or an offset beyond the data,
  // finds nothing.
  EXPECT_FALSE(FindBnkHeader(bank_source, bank.headers[1] + 1));
  std::optional<PtHeader> second = FindBnkHeader(bank_source, bank.headers[1]);
  ASSERT_TRUE(second);
  // The data of the bank's third sound lies after that sound's header.
  EXPECT_GT(second->data_position, bank.headers[1]);
  Bytes other = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
  audio::MemoryByteSource other_source(other);
  // Even with an offset, data without a PT mark is refused.
  EXPECT_FALSE(FindBnkHeader(other_source, 0));
}

}  // namespace
}  // namespace kvl::bnkdec
