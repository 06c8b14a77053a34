/*
 * Tests ByteReader over a byte source: a long read from a starting offset across its internal
 * buffers while the source's reads are limited, Skip and Next at and past the end, and jumps with
 * MoveTo forward and back. A counting wrapper around MemoryByteSource shows that a long walk of
 * small header reads costs few reads of the source.
 */
#include "plugins/audio/frame/byte_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <span>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"

namespace kvl::audio {
namespace {

TEST(ByteReaderTest, ReadsAcrossBuffersAndShortReadsToTheEnd) {
  std::vector<uint8_t> bytes(10000);
  // iota on bytes wraps at 256, so byte i holds i & 0xFF.
  std::iota(bytes.begin(), bytes.end(), 0);
  for (uint32_t limit : {0u, 1u, 7u, 4096u}) {
    MemoryByteSource source(bytes);
    source.LimitReadsTo(limit);
    // The reader starts at offset 3, so the 9000 bytes read match the source from 3 and the
    // position becomes 9003.
    ByteReader reader(source, 3);
    std::vector<uint8_t> got(9000);
    ASSERT_EQ(reader.Read(got.data(), got.size()), got.size()) << limit;
    EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin() + 3)) << limit;
    EXPECT_EQ(reader.Position(), 9003u);
    // 9003 + 990 = 9993; after Next the position is 9994, leaving 6 bytes, so a read of 100
    // returns 6 and Next then gives -1.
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
  // Skipping to exactly the end succeeds; one byte further fails.
  EXPECT_FALSE(reader.Skip(1));
  EXPECT_EQ(reader.Next(), -1);
}

// Counts the reads a ByteReader makes of its source.
class CountingSource final : public ByteSource {
 public:
  explicit CountingSource(std::span<const uint8_t> bytes) : memory_(bytes) {}
  uint32_t Size() override { return memory_.Size(); }
  uint32_t Tell() override { return memory_.Tell(); }
  bool AtEnd() override { return memory_.AtEnd(); }
  bool SeekTo(uint32_t position) override { return memory_.SeekTo(position); }
  // The comma operator counts the call, then forwards it.
  uint32_t Read(void* buffer, uint32_t count) override { return ++reads, memory_.Read(buffer, count); }
  int reads = 0;

 private:
  MemoryByteSource memory_;
};

// A walk over block headers: moves forward and back (also after the end was
// reached) read the right bytes, and a long walk costs few source reads.
TEST(ByteReaderTest, MovesAnywhereAndLongWalksMakeFewReads) {
  std::vector<uint8_t> bytes(1000000);
  // The i * 31 >> 3 pattern makes the four bytes at each step differ from those at neighbouring
  // steps, so a misplaced read shows.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 31 >> 3);
  CountingSource source(bytes);
  ByteReader reader(source, 0);
  uint8_t head[4];
  // About 245 jumps of 4096 bytes, each reading a 4-byte header.
  for (uint64_t at = 0; at + 4 <= bytes.size(); at += 4096) {
    reader.MoveTo(at);
    ASSERT_EQ(reader.Read(head, 4), 4u);
    ASSERT_TRUE(std::equal(head, head + 4, bytes.begin() + at)) << at;
  }
  EXPECT_LE(source.reads, 20);  // 4 KB, 8 KB, ... then 64 KB at a time
  // Two bytes are left, so a read of 4 returns 2 and the reader is at the end.
  reader.MoveTo(bytes.size() - 2);
  EXPECT_EQ(reader.Read(head, 4), 2u);
  EXPECT_EQ(reader.Next(), -1);
  // After reaching the end, jumps back and near the end must still read the right bytes.
  for (uint64_t at : {uint64_t{10}, uint64_t{999990}, uint64_t{500000}, uint64_t{0}}) {
    reader.MoveTo(at);
    ASSERT_EQ(reader.Read(head, 4), 4u);
    EXPECT_TRUE(std::equal(head, head + 4, bytes.begin() + at)) << at;
  }
}

}  // namespace
}  // namespace kvl::audio
