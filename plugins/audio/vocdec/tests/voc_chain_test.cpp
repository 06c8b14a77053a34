// Reading a VOC header and its block chain: the summary, the times, the
// errors, and the walk that finds an embedded item's length.
#include <gtest/gtest.h>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/vocdec/voc_chain.h"
#include "tools/testgen/voc_file.h"

namespace kvl::vocdec {
namespace {

using Bytes = std::vector<uint8_t>;
using testgen::VocFileWriter;

// Holds copies of the block records, so Read can free the list before returning.
struct ChainResult {
  VocChainError error;
  VocSummary summary;
  std::vector<VocBlock> blocks;
};

ChainResult Read(const Bytes& file) {
  audio::MemoryByteSource source(file);
  auto header = ReadVocHeader(source);
  EXPECT_TRUE(header);
  ChainResult r{};
  VocBlockList list;
  r.error = ReadVocChain(source, *header, r.summary, &list);
  r.blocks.assign(list.blocks, list.blocks + list.count);
  FreeVocBlocks(list);
  return r;
}

// Version 0x0114 splits into major 1 and minor 0x14, which is 20. A header one byte short, or a
// changed signature byte, is refused.
TEST(VocChain, HeaderNeedsTheSignatureAnd26Bytes) {
  Bytes good = VocFileWriter(0x0114).Terminator().Bytes();
  audio::MemoryByteSource source(good);
  auto h = ReadVocHeader(source);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->header_size, 26);
  EXPECT_EQ(h->major, 1);
  EXPECT_EQ(h->minor, 20);
  Bytes shortOne(good.begin(), good.begin() + 25), wrong = good;
  wrong[19] = 0x1B;
  for (const Bytes& b : {shortOne, wrong}) {
    audio::MemoryByteSource s(b);
    EXPECT_FALSE(ReadVocHeader(s));
  }
}

TEST(VocChain, SummaryAndTimesFollowTheBlocks) {
  Bytes s8(11111, 0x80), s16(4 * 4410, 0);
  // Header size 32. Time constant 166 gives 1000000 / 90 = 11111 Hz, so 1000 silent frames last 90
  // ms and 11111 sample bytes last 1000 ms. 4410 frames of 16-bit stereo at 44100 Hz last 100 ms.
  auto r = Read(VocFileWriter(0x010A, 32)
                    .Silence(1000, 166)  // before any sound: at its own rate, 90 ms
                    .Sound(166, 0, s8)   // 11111 Hz: 1000 ms
                    .Marker(1)
                    .Silence(5556, 166)  // 500 ms
                    .Continue(Bytes(5556, 0x80))
                    .NewSound(44100, 16, 2, s16)  // 100 ms
                    .Terminator()
                    .Bytes());
  ASSERT_EQ(r.error, kVocChainOk);
  EXPECT_EQ(r.summary.rate, 11111u);
  EXPECT_EQ(r.summary.channels, 1);
  EXPECT_EQ(r.summary.bits, 8);
  EXPECT_EQ(r.summary.frame_size, 1);
  EXPECT_EQ(r.summary.time_ms, 90u + 1000u + 500u + 500u + 100u);
  ASSERT_EQ(r.blocks.size(), 5u);  // the marker has no record
  EXPECT_EQ(r.blocks[0].time_ms, 90u);
  EXPECT_EQ(r.blocks[0].rate, 11111u);
  EXPECT_EQ(r.blocks[0].frame_size, 1);  // the first sound's
  // Body of the second record: the 32-byte header, the silence's 4-byte header and 3 body bytes,
  // then the sound block's 4-byte header.
  EXPECT_EQ(r.blocks[1].body, 32u + 4 + 3 + 4);
  EXPECT_EQ(r.blocks[4].frame_size, 4);
  EXPECT_EQ(r.blocks[4].rate, 44100u);
  // Silence of 16-bit stereo sound lasts its frames.
  auto st = Read(VocFileWriter().NewSound(8000, 16, 2, Bytes(32000, 0)).Silence(4000, 131).Terminator().Bytes());
  // 8000 frames at 8000 Hz last 1000 ms. Time constant 131 gives 8000 Hz, so 4000 silent frames
  // add 500 ms whatever the frame size.
  EXPECT_EQ(st.summary.time_ms, 1000u + 500u);
}

TEST(VocChain, ErrorsOfTheChain) {
  Bytes s(100, 0x80);
  const struct {
    const char* name;
    Bytes file;
    VocChainError error;
  } cases[] = {
      {"no sound block", VocFileWriter().Marker(1).Text("x").Terminator().Bytes(), kVocNoSoundBlock},
      {"empty chain", VocFileWriter().Bytes(), kVocNoSoundBlock},
      {"type 10 first", VocFileWriter().Block(10, 1, Bytes{0}).Sound(166, 0, s).Terminator().Bytes(),
       kVocUnknownBlock},
      {"type 10 after a marker", VocFileWriter().Marker(1).Block(10, 1, Bytes{0}).Sound(166, 0, s).Bytes(),
       kVocUnknownBlock},
      {"type 0x8C after a leading silence", VocFileWriter().Silence(10, 166).Block(0x8C, 1, Bytes{0}).Bytes(),
       kVocUnknownBlock},
      {"sound block cut after 1 byte", VocFileWriter().Block(1, 2, Bytes{166}).Bytes(), kVocIncorrect},
      {"new sound block cut", VocFileWriter().Block(9, 12, Bytes(11, 0)).Bytes(), kVocIncorrect},
      {"silence cut", VocFileWriter().Sound(166, 0, s).Block(3, 3, Bytes{1, 0}).Bytes(), kVocIncorrect},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.file).error, c.error) << c.name;
}

// An unknown type once sound has been seen ends the chain without error.
TEST(VocChain, AnUnknownTypeAfterSoundEndsTheChainThere) {
  Bytes s(11111, 0x80);
  Bytes shortBlock = VocFileWriter().NewSound(11111, 8, 1, s).Terminator().Bytes();
  // The body size starts at byte 27. With 8 fewer bytes, 11103 samples at 11111 Hz give 999 ms,
  // and the next block header falls on a sample byte.
  shortBlock[27] -= 8;  // the body size: 8 bytes of samples follow it, then the terminator
  const struct {
    const char* name;
    Bytes file;
    uint32_t time_ms;
    size_t blocks;
  } cases[] = {
      {"after a sound block", VocFileWriter().Sound(166, 0, s).Block(10, 1, Bytes{0}).Sound(166, 0, s).Bytes(), 1000,
       1},
      {"after a continuation", VocFileWriter().Sound(166, 0, s).Continue(s).Block(0xFF, 0, {}).Continue(s).Bytes(),
       2000, 2},
      {"sample bytes after a block that is 8 bytes short", shortBlock, 999, 1},
  };
  for (const auto& c : cases) {
    auto r = Read(c.file);
    EXPECT_EQ(r.error, kVocChainOk) << c.name;
    EXPECT_EQ(r.summary.time_ms, c.time_ms) << c.name;
    EXPECT_EQ(r.blocks.size(), c.blocks) << c.name;
  }
}

TEST(VocChain, ChainsThatCouldNeverEndAreBounded) {
  // Blocks of size 0, and a size that points past the end of the item.
  VocFileWriter zeros;
  zeros.Sound(166, 0, Bytes(10, 0x80));
  for (int i = 0; i < 5000; ++i) zeros.Block(2, 0, {});
  auto r = Read(zeros.Bytes());
  EXPECT_EQ(r.error, kVocChainOk);
  EXPECT_EQ(r.blocks.size(), 5001u);
  // 10 frames give 1 ms. The declared 0xFFFFFF bytes at 11111 Hz give 1509964 ms, so the time
  // follows the declared size, not the 5 bytes present.
  r = Read(VocFileWriter().Sound(166, 0, Bytes(10, 0x80)).Block(2, 0xFFFFFF, Bytes(5, 1)).Bytes());
  EXPECT_EQ(r.error, kVocChainOk);
  EXPECT_EQ(r.summary.time_ms, 1u + 1509964u);
  // Times beyond a signed 32-bit count of milliseconds stop at the longest.
  Bytes slow(12, 0);
  slow[0] = 1;  // 1 Hz, 8-bit mono
  slow[4] = 8;
  slow[5] = 1;
  // 0xFFFFFF minus the 12 parameter bytes is 16777203 frames at 1 Hz, far over 0x7FFFFFFF ms.
  r = Read(VocFileWriter().Block(9, 0xFFFFFF, slow).Bytes());
  EXPECT_EQ(r.error, kVocChainOk);
  EXPECT_EQ(r.summary.time_ms, 0x7FFFFFFFu);
}

TEST(VocChain, WalkFindsTheEmbeddedItemUpToItsTerminator) {
  Bytes item = VocFileWriter().Sound(166, 0, Bytes(300, 0x80)).Block(2, 0, {}).Terminator().Bytes();
  Bytes resource(1000, 0x41);
  resource.insert(resource.begin() + 100, item.begin(), item.end());
  bool no_terminator = true;
  audio::MemoryByteSource whole(resource);
  // The item is found at offset 100 among the filler, and its length includes the terminator.
  EXPECT_EQ(WalkVocItem(whole, 100, nullptr, no_terminator), item.size());
  EXPECT_FALSE(no_terminator);

  Bytes open_end = item;
  // Dropping the terminator byte gives no length and sets no_terminator.
  open_end.pop_back();
  audio::MemoryByteSource unended(open_end);
  EXPECT_FALSE(WalkVocItem(unended, 0, nullptr, no_terminator));
  EXPECT_TRUE(no_terminator);

  // Type 12 is refused by the walk without setting no_terminator; a size running past the data
  // sets it.
  Bytes bad = VocFileWriter().Sound(166, 0, Bytes(3, 0x80)).Block(12, 0, {}).Terminator().Bytes();
  audio::MemoryByteSource badType(bad);
  EXPECT_FALSE(WalkVocItem(badType, 0, nullptr, no_terminator));
  EXPECT_FALSE(no_terminator);

  Bytes huge = VocFileWriter().Sound(166, 0, Bytes(3, 0x80)).Block(1, 0xFFFFFF, Bytes(2, 0)).Bytes();
  audio::MemoryByteSource past(huge);
  EXPECT_FALSE(WalkVocItem(past, 0, nullptr, no_terminator));
  EXPECT_TRUE(no_terminator);
}

}  // namespace
}  // namespace kvl::vocdec

namespace kvl::vocdec {
namespace {

// Counts the questions and reports of a walk; stops it at the nth question.
class CountingObserver final : public audio::WalkObserver {
 public:
  explicit CountingObserver(int stop_at = -1) : stop_at_(stop_at) {}
  // asked counts up from 1, so the default of -1 never stops the walk.
  bool StopRequested() override { return ++asked == stop_at_; }
  void Moved() override { ++moved; }
  int asked = 0, moved = 0;

 private:
  int stop_at_;
};

TEST(VocChain, WalkAsksBeforeAndReportsAfterEachBlock) {
  Bytes item = VocFileWriter().Sound(166, 0, Bytes(30, 0x80)).Marker(1).Text("a").Terminator().Bytes();
  bool no_terminator = false;
  audio::MemoryByteSource source(item);
  CountingObserver counting;
  EXPECT_EQ(WalkVocItem(source, 0, &counting, no_terminator), item.size());
  // The observer is asked before each block and the terminator, and told after each of the three
  // blocks. Stopping at the second question leaves one report, no length, and no_terminator false.
  EXPECT_EQ(counting.asked, 4);  // three blocks and the terminator
  EXPECT_EQ(counting.moved, 3);
  CountingObserver stopping(2);
  EXPECT_FALSE(WalkVocItem(source, 0, &stopping, no_terminator));
  EXPECT_FALSE(no_terminator);
  EXPECT_EQ(stopping.moved, 1);
}

}  // namespace
}  // namespace kvl::vocdec
