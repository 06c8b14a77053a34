/*
 * Checks WAD sound lumps through the header parser, the whole-item reader, the scanning length
 * check, the time and seek arithmetic and the decoder. Lumps come from WadLump, so each case
 * varies one field. HeaderChecks runs the parser, ReadWadSound and WadSoundLengthAt on the same
 * bytes, so the three must agree. Longer lumps show where they differ: a whole item may have a
 * count of 65536 or more, while scanning refuses it. The decoding test compares the output with
 * the lump's sample bytes for several call sizes.
 */
#include "plugins/audio/wadsfxdec/wad_sound.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/wadsfxdec/tests/wad_lump.h"
#include "tests/support/decode_to_end.h"

namespace kvl::wadsfxdec {
namespace {

using audio::MemoryByteSource;
using test::WadLump;

// Copies the lump's 8 header bytes: format, rate and the two count words.
void Head(const std::vector<uint8_t>& lump, uint8_t (&bytes)[kWadSoundHeaderSize]) {
  std::memcpy(bytes, lump.data(), kWadSoundHeaderSize);
}

TEST(WadSound, HeaderChecks) {
  const struct {
    std::vector<uint8_t> lump;
    bool accepted;
  } cases[] = {
      {WadLump(11025, 10), true},
      {WadLump(7000, 10), true},
      {WadLump(48000, 10), true},
      {WadLump(6999, 10), false},
      {WadLump(48001, 10), false},
      {WadLump(0, 10), false},
      {WadLump(11025, 10, 0, 2), false},      // another format
      {WadLump(11025, 10, 0, 0x0103), false}, // 03 01
      {WadLump(11025, 0), true},              // no samples
  };
  for (const auto& c : cases) {
    uint8_t bytes[kWadSoundHeaderSize];
    Head(c.lump, bytes);
    // A failing case streams its rate, rebuilt from bytes 2 and 3.
    EXPECT_EQ(ParseWadSoundHeader(bytes).has_value(), c.accepted) << c.lump[2] + 256 * c.lump[3];
    MemoryByteSource whole(c.lump);
    EXPECT_EQ(ReadWadSound(whole).has_value(), c.accepted);
    // Offset 0 over exactly the lump's size, without the rate check.
    EXPECT_EQ(WadSoundLengthAt(bytes, 0, uint32_t(c.lump.size()), false).has_value(), c.accepted);
  }
}

TEST(WadSound, WholeItemMustBeExactlyHeaderAndSamples) {
  for (uint32_t padding : {0u, 1u, 4u}) {
    std::vector<uint8_t> lump = WadLump(11025, 300, padding);
    MemoryByteSource source(lump);
    // Any byte past the samples makes the stream no whole item.
    EXPECT_EQ(ReadWadSound(source).has_value(), padding == 0) << padding;
  }
  std::vector<uint8_t> lump = WadLump(11025, 300);
  // Empty, inside the header, header only, and one sample short.
  for (size_t cut : {size_t(0), size_t(7), size_t(8), lump.size() - 1}) {
    MemoryByteSource source({lump.data(), cut});
    EXPECT_FALSE(ReadWadSound(source)) << cut;
  }
}

TEST(WadSound, LongLumpsAreWholeItemsButAreNotFoundInsideLargerData) {
  // 70000 samples: the count's high half is 1.
  std::vector<uint8_t> lump = WadLump(22050, 70000, 0, 3, 1);
  MemoryByteSource source(lump);
  std::optional<WadSoundHeader> header = ReadWadSound(source);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->samples, 70000u);
  // 70000 / 22050 s is about 3174.6 ms, reported as 3175.
  EXPECT_EQ(WadSoundTimeMs(*header), 3175u);
  WadSoundState state{};
  StartWadSoundDecode(state, *header);
  // The decoder expects the source already past the header.
  source.SeekTo(kWadSoundHeaderSize);
  std::vector<uint8_t> out(4096), all;
  while (uint32_t n = DecodeWadSound(state, source, out.data(), 4096)) all.insert(all.end(), out.begin(), out.begin() + n);
  EXPECT_TRUE(all == std::vector<uint8_t>(lump.begin() + 8, lump.end())) << all.size();

  // Only a stream of exactly count + 8 bytes: one byte more or less, or a
  // count of 65536 + 10 over 10 samples, is no item.
  std::vector<uint8_t> longer = WadLump(22050, 70000, 1, 3, 1), shorter(lump.begin(), lump.end() - 1),
                       low_samples = WadLump(11025, 10, 0, 3, 1);
  for (const auto* bytes : {&longer, &shorter, &low_samples}) {
    MemoryByteSource other(*bytes);
    EXPECT_FALSE(ReadWadSound(other)) << bytes->size();
  }

  // Scanning takes only counts below 65536, whatever follows.
  uint8_t head[kWadSoundHeaderSize];
  Head(lump, head);
  EXPECT_TRUE(ParseWadSoundHeader(head));
  // Refused even though the span is exactly header plus samples.
  EXPECT_FALSE(WadSoundLengthAt(head, 0, uint32_t(lump.size()), false));
  EXPECT_FALSE(WadSoundLengthAt(head, 100, uint32_t(lump.size()) + 1000, false));
}

TEST(WadSound, FoundInsideLargerResources) {
  std::vector<uint8_t> lump = WadLump(22050, 100, 1);
  uint8_t bytes[kWadSoundHeaderSize];
  Head(lump, bytes);
  // 8 + 100 = 108 bytes; with 109 available and no rate check, the extra byte is allowed.
  EXPECT_EQ(WadSoundLengthAt(bytes, 50, 50 + 109, false), 108u);  // one byte left over
  EXPECT_EQ(WadSoundLengthAt(bytes, 50, 50 + 108, true), 108u);
  EXPECT_FALSE(WadSoundLengthAt(bytes, 50, 50 + 107, false));  // the samples run past the end
  EXPECT_FALSE(WadSoundLengthAt(bytes, 0xFFFFFFF0u, 0xFFFFFFF8u, false));
  std::vector<uint8_t> odd = WadLump(8000, 100);
  Head(odd, bytes);
  // The last argument turns on the rate check, which refuses 8000 Hz.
  EXPECT_FALSE(WadSoundLengthAt(bytes, 0, 108, true));  // 8000 Hz is no common rate
  EXPECT_EQ(WadSoundLengthAt(bytes, 0, 108, false), 108u);
  Head(WadLump(11025, 100), bytes);
  EXPECT_EQ(WadSoundLengthAt(bytes, 0, 108, true), 108u);
}

TEST(WadSound, TimesAndSeekPositions) {
  // 1000 / 11025 s is about 90.7 ms, giving 91.
  EXPECT_EQ(WadSoundTimeMs({11025, 1000}), 91u);
  EXPECT_EQ(WadSoundTimeMs({22050, 22050}), 1000u);
  // 65535 / 7000 s is about 9362.1 ms.
  EXPECT_EQ(WadSoundTimeMs({7000, 65535}), 9362u);
  EXPECT_EQ(WadSoundTimeMs({11025, 0}), 0u);
  EXPECT_EQ(WadSoundSeekPosition(11025, 500, 1008), 5521u);  // 5512.5 rounds to 5513, plus 8
  EXPECT_EQ(WadSoundSeekPosition(11025, 0, 1008), 8u);
  EXPECT_EQ(WadSoundSeekPosition(48000, 0xFFFFFFFFu, 1008), 1008u);  // no 32-bit position: the end
}

TEST(WadSound, DecodesTheSamplesAsTheyStandInAnyCallSize) {
  std::vector<uint8_t> lump = WadLump(11025, 5000);
  // Call sizes of one byte, a size that does not divide 5000, and sizes well past the sample
  // count.
  for (uint32_t call : {1u, 3u, 1000u, 64000u}) {
    MemoryByteSource source(lump);
    std::optional<WadSoundHeader> header = ReadWadSound(source);
    ASSERT_TRUE(header);
    WadSoundState state{};
    StartWadSoundDecode(state, *header);
    EXPECT_EQ(state.sample_rate, 11025u);
    EXPECT_EQ(state.channels, 1);
    EXPECT_EQ(state.bits, 8);
    std::vector<uint8_t> all =
        test::DecodeToEnd(call, [&](uint8_t* out, uint32_t size) { return DecodeWadSound(state, source, out, size); });
    EXPECT_TRUE(std::equal(all.begin(), all.end(), lump.begin() + 8, lump.end()) && all.size() == 5000) << call;
  }
}

}  // namespace
}  // namespace kvl::wadsfxdec
