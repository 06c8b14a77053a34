#include "host/saving/wav_layout.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kvl::saving {
namespace {

uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

TEST(PcmWaveHeader, FortySixBytesWithAnEighteenByteFormat) {
  auto h = PcmWaveHeader({22050, 2, 16}, 1001);
  EXPECT_EQ(std::memcmp(h.data(), "RIFF", 4), 0);
  EXPECT_EQ(U32(&h[4]), 46u - 8 + 1002);  // the pad byte counts in the RIFF size
  EXPECT_EQ(std::memcmp(&h[8], "WAVEfmt ", 8), 0);
  EXPECT_EQ(U32(&h[16]), 18u);
  EXPECT_EQ(U16(&h[20]), 1);
  EXPECT_EQ(U16(&h[22]), 2);
  EXPECT_EQ(U32(&h[24]), 22050u);
  EXPECT_EQ(U32(&h[28]), 22050u * 4);
  EXPECT_EQ(U16(&h[32]), 4);
  EXPECT_EQ(U16(&h[34]), 16);
  EXPECT_EQ(U16(&h[36]), 0);
  EXPECT_EQ(std::memcmp(&h[38], "data", 4), 0);
  EXPECT_EQ(U32(&h[42]), 1001u);  // but not in the data size
}

TEST(CompressedWaveHeader, FormatFactAndDataChunks) {
  for (uint32_t formatSize : {20u, 21u, 50u}) {
    std::vector<uint8_t> format(formatSize, 0xAB);
    auto h = CompressedWaveHeader(format, 12345, 777);
    uint32_t fmtEnd = 20 + formatSize + (formatSize & 1);
    ASSERT_EQ(h.size(), fmtEnd + 12 + 8) << formatSize;
    EXPECT_EQ(std::memcmp(h.data(), "RIFF", 4), 0);
    EXPECT_EQ(U32(&h[4]), h.size() - 8 + 778);
    EXPECT_EQ(std::memcmp(&h[8], "WAVEfmt ", 8), 0);
    EXPECT_EQ(U32(&h[16]), formatSize);
    EXPECT_EQ(h[20 + formatSize - 1], 0xAB);
    if (formatSize & 1) {
      EXPECT_EQ(h[20 + formatSize], 0);
    }
    EXPECT_EQ(std::memcmp(&h[fmtEnd], "fact", 4), 0);
    EXPECT_EQ(U32(&h[fmtEnd + 4]), 4u);
    EXPECT_EQ(U32(&h[fmtEnd + 8]), 12345u);
    EXPECT_EQ(std::memcmp(&h[fmtEnd + 12], "data", 4), 0);
    EXPECT_EQ(U32(&h[fmtEnd + 16]), 777u);
  }
}

// No size field may wrap past 4 GB: the RIFF size (the header after its
// first 8 bytes, the data and the pad byte of an odd size) and the data
// size both stay within 32 bits.
TEST(WaveSizesFit, StopsBeforeASizeFieldWraps) {
  const uint32_t pcm = kPcmHeaderSize;                                                      // 46, no fact
  const auto compressed = static_cast<uint32_t>(CompressedWaveHeader(std::vector<uint8_t>(20), 0, 0).size());  // 60
  ASSERT_EQ(compressed, 60u);
  struct Case {
    uint32_t header;
    uint64_t data;
    bool fits;
  } cases[] = {
      {pcm, 0, true},
      {pcm, 0xFFFFFFFFull - 38, false},      // odd: its pad byte makes the RIFF size 2^32
      {pcm, 0xFFFFFFFFull - 39, true},       // even: RIFF size 0xFFFFFFFF exactly
      {pcm, 0xFFFFFFFFull - 37, false},      // even, one past
      {pcm, 0xFFFFFFFFull - 40, true},       // odd, with its pad byte 0xFFFFFFFF
      {compressed, 0xFFFFFFFFull - 52, false},  // odd
      {compressed, 0xFFFFFFFFull - 53, true},   // even
      {compressed, 0xFFFFFFFFull - 51, false},  // even, one past
      {compressed, 0xFFFFFFFFull - 54, true},   // odd
      {pcm, 0x100000000ull, false},
      {compressed, 4608000000ull, false},     // the 4.5 GB a few silence blocks can expand to
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WaveSizesFit(c.header, c.data), c.fits) << c.header << " + " << c.data;
    if (c.fits && c.data <= 0xFFFFFFFFu && c.header == pcm) {
      auto h = PcmWaveHeader({22050, 1, 16}, static_cast<uint32_t>(c.data));
      EXPECT_EQ(uint64_t(U32(&h[4])), c.header - 8 + c.data + (c.data & 1)) << c.data;  // no wrap
    }
  }
}

}  // namespace
}  // namespace kvl::saving
