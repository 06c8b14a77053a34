#include "plugins/audio/frame/byte_reader.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"

namespace kvl::audio {
namespace {

TEST(ByteReaderTest, ReadsAcrossBuffersAndShortReadsToTheEnd) {
  std::vector<uint8_t> bytes(10000);
  std::iota(bytes.begin(), bytes.end(), 0);
  for (uint32_t limit : {0u, 1u, 7u, 4096u}) {
    MemoryByteSource source(bytes);
    source.LimitReadsTo(limit);
    ByteReader reader(source, 3);
    std::vector<uint8_t> got(9000);
    ASSERT_EQ(reader.Read(got.data(), got.size()), got.size()) << limit;
    EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin() + 3)) << limit;
    EXPECT_EQ(reader.Position(), 9003u);
    EXPECT_TRUE(reader.Skip(990));
    EXPECT_EQ(reader.Next(), uint8_t(9993 & 0xFF)) << limit;
    EXPECT_EQ(reader.Read(got.data(), 100), 6u) << limit;
    EXPECT_EQ(reader.Next(), -1);
  }
}

TEST(ByteReaderTest, SkippingPastTheEndIsReported) {
  std::vector<uint8_t> bytes(100, 1);
  MemoryByteSource source(bytes);
  ByteReader reader(source, 0);
  EXPECT_TRUE(reader.Skip(100));
  EXPECT_FALSE(reader.Skip(1));
  EXPECT_EQ(reader.Next(), -1);
}

}  // namespace
}  // namespace kvl::audio
