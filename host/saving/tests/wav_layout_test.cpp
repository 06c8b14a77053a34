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

}  // namespace
}  // namespace kvl::saving
