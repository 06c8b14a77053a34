#include "plugins/audio/xadec/xa_length.h"

#include <gtest/gtest.h>

#include "plugins/common/mul_div.h"

namespace kvl::xadec {
namespace {

XaHeader Header(uint32_t output_size, uint16_t channels, uint32_t rate, uint16_t bits = 16) {
  return XaHeader{{'X', 'A', 'I', 0}, output_size, 1, channels, rate, 0, 0, bits};
}

struct TimeCase {
  XaHeader header;
  uint32_t ms;
};

const TimeCase kTimeCases[] = {
    {Header(88200, 2, 22050), 1000},
    {Header(44100, 1, 22050), 1000},
    {Header(44099, 1, 22050), 1000},      // 999.98 rounds up
    {Header(44077, 1, 22050), 999},       // 999.48 rounds down
    {Header(0, 1, 22050), 0},
    {Header(1000, 1, 0), common::kUnknown},
    // The data decodes to 16-bit samples whatever the header's bits say.
    {Header(44100, 1, 22050, 8), 1000},
    // 3 GB of output: 9 h 44 min, not a negative time.
    {Header(3000000000u, 2, 22050), 34013605},
};

TEST(XaTime, IsOutputSizeOverPcmByteRate) {
  for (const TimeCase& c : kTimeCases) {
    EXPECT_EQ(XaTimeMs(c.header), c.ms) << c.header.output_size << " bytes, " << c.header.channels << " ch";
  }
}

struct LengthCase {
  uint32_t output_size;
  uint16_t channels;
  uint32_t length;
};

const LengthCase kLengthCases[] = {
    {0, 1, 24},
    {56, 1, 24 + 15},
    {112, 2, 24 + 30},
    {56 * 10, 1, 24 + 150},
    {56 * 10 + 4, 1, 24 + 150 + 1},       // a partial block counts its header byte only
    {112 * 10 + 100, 2, 24 + 300 + 2},
    {3, 1, 24},                           // less than one data byte
};

TEST(XaItemLength, CountsWholeBlocksAndAPartialBlocksHeader) {
  for (const LengthCase& c : kLengthCases) {
    EXPECT_EQ(XaItemLength(c.output_size, c.channels), c.length) << c.output_size << " bytes, " << c.channels << " ch";
  }
}

}  // namespace
}  // namespace kvl::xadec
