// The movie's header and audio set-up, the walk to an embedded movie's end
// and the time walk.
#include <gtest/gtest.h>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/mvedec/mve_movie.h"
#include "tools/testgen/mve_file.h"
#include "tools/testgen/test_signal.h"

namespace kvl::mvedec {
namespace {

using Bytes = std::vector<uint8_t>;
using testgen::MveFileWriter;

std::optional<MveSoundtrack> Track(const Bytes& file) {
  audio::MemoryByteSource source(file);
  return ReadMveSoundtrack(source);
}

TEST(MveMovie, AudioSetUpGivesTheSoundtracksFormat) {
  const struct {
    uint16_t channels, bits;
    bool compressed;
    uint8_t version;
    uint16_t reported_bits;
  } cases[] = {
      {1, 8, false, 0, 8}, {2, 16, false, 1, 16}, {2, 16, true, 1, 16},
      {1, 8, true, 1, 16},  // coded samples are 16-bit whatever the flag says
  };
  for (const auto& c : cases) {
    auto t = Track(MveFileWriter().VideoSetup().AudioSetup(44100, c.channels, c.bits, c.compressed, c.version).End().Bytes());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rate, 44100u);
    EXPECT_EQ(t->channels, c.channels);
    EXPECT_EQ(t->bits, c.reported_bits);
    EXPECT_EQ(t->compressed, c.compressed);
  }
  // A version 0 set-up that ends the file is read without going past it.
  Bytes v0 = MveFileWriter().AudioSetup(22050, 1, 8, false, 0).Bytes();
  v0.resize(v0.size() - 4);  // drop the end-of-chunk opcode
  EXPECT_TRUE(Track(v0));
}

TEST(MveMovie, MoviesWithoutASoundtrackOrHeaderAreRefused) {
  Bytes good = MveFileWriter().AudioSetup(22050, 1, 8, false).End().Bytes();
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"no audio set-up", MveFileWriter().VideoSetup().End().Bytes()},
      {"set-up chunk without opcode 3", MveFileWriter().Chunk(0, {{1, 0, {}}}).End().Bytes()},
      {"opcode 3 of 5 bytes", MveFileWriter().Chunk(0, {{3, 0, Bytes(5, 0)}}).End().Bytes()},
      {"word at 22 differs", [&] { Bytes b = good; b[23] = 2; return b; }()},
      {"25 bytes", Bytes(good.begin(), good.begin() + 25)},
  };
  for (const auto& c : cases) EXPECT_FALSE(Track(c.file)) << c.name;
}

TEST(MveMovie, EmbeddedMovieEndsAtItsEndChunkOrTheResource) {
  Bytes movie = MveFileWriter().VideoSetup().AudioSetup(22050, 1, 8, false).AudioFrame(1, 0, Bytes(100, 1), 100).End().Bytes();
  Bytes resource(500, 0x77);
  resource.insert(resource.begin() + 300, movie.begin(), movie.end());
  audio::MemoryByteSource whole(resource);
  EXPECT_EQ(FindMveEnd(whole, 300, nullptr), 300 + movie.size());
  EXPECT_FALSE(FindMveEnd(whole, 299, nullptr));

  // Without an end chunk, and with a last chunk longer than the resource.
  Bytes open(movie.begin(), movie.end() - 4);
  open.insert(open.end(), {0xFF, 0xFF, 3, 0, 1, 2});
  audio::MemoryByteSource unended(open);
  EXPECT_EQ(FindMveEnd(unended, 0, nullptr), open.size());
  Bytes cut(movie.begin(), movie.end() - 2);
  audio::MemoryByteSource partial(cut);
  EXPECT_EQ(FindMveEnd(partial, 0, nullptr), cut.size());
}

TEST(MveMovie, TimeWalkAddsEveryAudioOpcode) {
  testgen::MveMovieSpec wanted;
  wanted.channels = 2;
  wanted.compressed = true;
  wanted.frames_per_chunk = 2205;  // 100 ms each
  Bytes file = testgen::MakeMveMovie(wanted, testgen::MakeTestSignal(22050 * 3, 2, 22050));
  audio::MemoryByteSource source(file);
  auto t = ReadMveSoundtrack(source);
  ASSERT_TRUE(t);
  EXPECT_EQ(WalkMveTime(source, *t, nullptr), 3000u);
}

TEST(MveMovie, TimeWalkCountsBytesSoThatNoRoundingAddsUp) {
  // Ten minutes of 16-bit stereo at 22050 Hz in opcodes of 33 1/3 ms (735
  // frames); the opcodes' data is left out, the walk reads only lengths.
  MveFileWriter movie;
  movie.VideoSetup().AudioSetup(22050, 2, 16, false);
  for (uint32_t i = 0; i < 18000; ++i) movie.AudioFrame(1, uint16_t(i), Bytes(4, 0), 735 * 4);
  Bytes file = movie.End().Bytes();
  audio::MemoryByteSource source(file);
  auto t = ReadMveSoundtrack(source);
  ASSERT_TRUE(t);
  EXPECT_EQ(WalkMveTime(source, *t, nullptr), 600000u);
  // A soundtrack longer than 2^31 ms: 1 Hz, 8-bit mono, 65535 bytes an opcode.
  MveFileWriter slow;
  slow.VideoSetup().AudioSetup(1, 1, 8, false);
  for (uint32_t i = 0; i < 40; ++i) slow.AudioFrame(1, uint16_t(i), Bytes(4, 0), 65535);
  Bytes longest = slow.End().Bytes();
  audio::MemoryByteSource long_source(longest);
  t = ReadMveSoundtrack(long_source);
  ASSERT_TRUE(t);
  EXPECT_EQ(WalkMveTime(long_source, *t, nullptr), 0x7FFFFFFFu);
}

}  // namespace
}  // namespace kvl::mvedec

namespace kvl::mvedec {
namespace {

class MoveCounter final : public audio::WalkObserver {
 public:
  explicit MoveCounter(int stopAfter) : stopAfter_(stopAfter) {}
  bool StopRequested() override { return moved >= stopAfter_; }
  void Moved() override { ++moved; }
  int moved = 0;

 private:
  int stopAfter_;
};

// The walk to the movie's end is told of every chunk and stops (finding
// nothing) when the user skips the item: over a damaged movie of tiny
// chunks it can otherwise run for minutes.
TEST(MveMovie, EndWalkReportsEveryChunkAndStopsWhenSkipped) {
  Bytes movie = MveFileWriter().VideoSetup().AudioSetup(22050, 1, 8, false).AudioFrame(1, 0, Bytes(10, 1), 10).End().Bytes();
  audio::MemoryByteSource whole(movie);
  MoveCounter counter(1000);
  EXPECT_EQ(FindMveEnd(whole, 0, &counter), movie.size());
  EXPECT_EQ(counter.moved, 5);  // video and audio set-up, audio frame, shutdown, end
  MoveCounter skipped(2);
  EXPECT_EQ(FindMveEnd(whole, 0, &skipped), std::nullopt);
  EXPECT_EQ(skipped.moved, 2);
}

}  // namespace
}  // namespace kvl::mvedec
