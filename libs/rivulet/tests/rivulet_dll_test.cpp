// The Rivulet DLL, loaded as any caller loads it, against the portable
// decoder linked into this test.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <random>
#include <vector>

#include "libs/rivulet/dll/rivulet_api.h"
#include "libs/rivulet/tests/memory_source.h"
#include "tests/support/windows_test_support.h"
#include "tools/acm/random_stream.h"

namespace kvl::rivulet::test {
namespace {

// The four exports of one loaded copy of the DLL, fetched in SetUp; the module stays loaded until
// TearDown.
struct Exports {
  HMODULE module = nullptr;
  RivuletGetInfoFn get_info = nullptr;
  RivuletInitFn init = nullptr;
  RivuletReadAndDecompressFn read = nullptr;
  RivuletShutdownFn shutdown = nullptr;
};

class RivuletDll : public testing::Test {
 protected:
  // A failed ASSERT here ends the test before its body runs, so a test body may call all four
  // pointers.
  void SetUp() override {
    std::string path = kvl::test::DistDir() + "Rivulet.dll";
    dll_.module = LoadLibraryA(path.c_str());
    ASSERT_NE(dll_.module, nullptr) << path;
    dll_.get_info = RivuletProc<RivuletGetInfoFn>(dll_.module, kRivuletGetInfoName);
    dll_.init = RivuletProc<RivuletInitFn>(dll_.module, kRivuletInitName);
    dll_.read = RivuletProc<RivuletReadAndDecompressFn>(dll_.module, kRivuletReadAndDecompressName);
    dll_.shutdown = RivuletProc<RivuletShutdownFn>(dll_.module, kRivuletShutdownName);
    ASSERT_TRUE(dll_.get_info && dll_.init && dll_.read && dll_.shutdown);
  }
  void TearDown() override {
    if (dll_.module) FreeLibrary(dll_.module);
  }

  // Decodes through the exports, reading `read_size` bytes per call from a
  // source that hands out at most `max_chunk` bytes per callback.
  std::vector<uint8_t> DecodeThroughDll(const std::vector<uint8_t>& stream, DWORD read_size, uint32_t max_chunk = 0xFFFFFFFFu) {
    // Passed to init as the callback context, so it must outlive the decoder; it does, as shutdown
    // runs before it goes out of scope.
    Caller caller{stream, max_chunk};
    AcmDecoder* decoder = dll_.init(&Caller::Read, reinterpret_cast<UINT_PTR>(&caller));
    std::vector<uint8_t> out;
    if (decoder == nullptr) return out;
    // One extra SHORT so an odd read_size still fits: 3 bytes get 2 SHORTs, 2 bytes get 2 as well.
    std::vector<SHORT> buffer(read_size / 2 + 1);
    for (;;) {
      // got counts bytes, not samples; 0 ends the stream.
      DWORD got = dll_.read(decoder, buffer.data(), read_size);
      if (got == 0) break;
      const auto* bytes = reinterpret_cast<const uint8_t*>(buffer.data());
      out.insert(out.end(), bytes, bytes + got);
    }
    dll_.shutdown(decoder);
    return out;
  }

  // The callback form of MemorySource: the same clamping, but the count goes out through got.
  struct Caller {
    const std::vector<uint8_t>& data;
    uint32_t max_chunk;
    size_t position = 0;
    int calls = 0;
    DWORD last_wanted = 0;

    static void WINAPI Read(UINT_PTR user, void* dest, DWORD wanted, DWORD* got) {
      auto* self = reinterpret_cast<Caller*>(user);
      ++self->calls;
      self->last_wanted = wanted;
      // The least of what was asked, the per-callback cap and what is left: 4096 asked, cap 100
      // and 50 left give 50.
      size_t n = std::min<size_t>({wanted, self->max_chunk, self->data.size() - self->position});
      if (n > 0) std::memcpy(dest, self->data.data() + self->position, n);
      self->position += n;
      *got = DWORD(n);
    }
  };

  Exports dll_;
};

// sample_count is 5 short of the blocks' total, so decoding must stop inside the last block:
// levels 3, 125 rows, one block give 8*125 - 5 = 995 samples.
std::vector<uint8_t> MakeStream(uint32_t seed, int levels, int rows, int blocks, double invalid_rate = 0) {
  std::mt19937 rng(seed);
  acm::RandomStreamOptions options;
  options.levels = levels;
  options.rows = rows;
  options.blocks = blocks;
  options.invalid_rate = invalid_rate;
  options.sample_count = uint32_t((1 << levels) * rows * blocks) - 5;
  return acm::RandomStream(rng, options);
}

TEST_F(RivuletDll, DecodesLikeThePortableDecoder) {
  struct Case {
    int levels, rows, blocks;
    double invalid_rate;
  };
  // From levels 0, where no transform runs, up to 11, with a few cases setting a nonzero
  // invalid_rate.
  const Case cases[] = {{0, 9, 4, 0.0}, {1, 5, 3, 0.0}, {4, 200, 2, 0.01}, {7, 16, 6, 0.0},
                        {7, 64, 3, 0.002}, {9, 3, 4, 0.0}, {11, 2, 2, 0.0}};
  uint32_t seed = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "levels " << c.levels << ", rows " << c.rows);
    std::vector<uint8_t> stream = MakeStream(++seed, c.levels, c.rows, c.blocks, c.invalid_rate);
    // The decoder linked into this test gives the expected bytes, first checked for the full
    // length in 16-bit samples.
    std::vector<uint8_t> expected = DecodeAll(stream);
    ASSERT_EQ(expected.size(), 2u * ((1u << c.levels) * c.rows * c.blocks - 5));
    EXPECT_EQ(DecodeThroughDll(stream, 1 << 16), expected);
    // Two-byte reads from a source handing out at most 100 bytes per callback exercise partial
    // reads on both sides.
    EXPECT_EQ(DecodeThroughDll(stream, 2, 100), expected);
  }
}

TEST_F(RivuletDll, TruncatedStreamStillGivesEverySample) {
  std::vector<uint8_t> stream = MakeStream(7, 7, 32, 4);
  // Two thirds of the stream are gone, yet the DLL must still produce all 128*32*4 - 5 samples,
  // matching the portable decoder byte for byte.
  stream.resize(stream.size() / 3);
  std::vector<uint8_t> bytes = DecodeThroughDll(stream, 4096);
  EXPECT_EQ(bytes.size(), 2u * (128 * 32 * 4 - 5));
  EXPECT_EQ(bytes, DecodeAll(stream));
}

TEST_F(RivuletDll, GetInfoReadsFourteenBytesOnce) {
  const std::vector<uint8_t> header = {0x97, 0x28, 0x03, 0x01, 0xE8, 0x03, 0, 0, 2, 0, 0x22, 0x56, 0x77, 0x07};
  Caller caller{header, 0xFFFFFFFFu};
  DWORD rate = 0, bytes = 0;
  WORD channels = 0, bits = 0;
  // The header must be taken with one callback asking exactly 14 bytes.
  EXPECT_TRUE(dll_.get_info(&Caller::Read, reinterpret_cast<UINT_PTR>(&caller), &rate, &channels, &bits, &bytes));
  EXPECT_EQ(caller.calls, 1);
  EXPECT_EQ(caller.last_wanted, 14u);
  EXPECT_EQ(rate, 22050u);
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(bits, 16);
  EXPECT_EQ(bytes, 2000u);

  std::vector<uint8_t> version2 = header;
  version2[3] = 2;
  Caller foreign{version2, 0xFFFFFFFFu};
  rate = 1;
  // A different byte 3 makes get_info fail, and the sentinel 1 in rate shows that it then leaves
  // its outputs unwritten.
  EXPECT_FALSE(dll_.get_info(&Caller::Read, reinterpret_cast<UINT_PTR>(&foreign), &rate, &channels, &bits, &bytes));
  EXPECT_EQ(rate, 1u);
}

TEST_F(RivuletDll, InitRefusesMissingArgumentsWithoutReading) {
  std::vector<uint8_t> stream = MakeStream(3, 3, 4, 1);
  Caller caller{stream, 0xFFFFFFFFu};
  // Neither a null callback nor a zero context may reach the callback; read and shutdown must
  // accept a null decoder.
  EXPECT_EQ(dll_.init(nullptr, reinterpret_cast<UINT_PTR>(&caller)), nullptr);
  EXPECT_EQ(dll_.init(&Caller::Read, 0), nullptr);
  EXPECT_EQ(caller.calls, 0);
  EXPECT_EQ(dll_.read(nullptr, nullptr, 100), 0u);
  dll_.shutdown(nullptr);
}

TEST_F(RivuletDll, AfterTheLastSampleReadsReturnZeroWithoutCallingBack) {
  std::vector<uint8_t> stream = MakeStream(5, 3, 125, 1);  // 995 samples
  Caller caller{stream, 0xFFFFFFFFu};
  AcmDecoder* decoder = dll_.init(&Caller::Read, reinterpret_cast<UINT_PTR>(&caller));
  ASSERT_NE(decoder, nullptr);
  std::vector<SHORT> buffer(2000);
  // All 995 samples fit in one 4000-byte read: 1990 bytes.
  EXPECT_EQ(dll_.read(decoder, buffer.data(), 4000), 1990u);
  int calls = caller.calls;
  EXPECT_EQ(dll_.read(decoder, buffer.data(), 4000), 0u);
  // Once the samples are out, further reads answer 0 without calling the source again.
  EXPECT_EQ(caller.calls, calls);
  dll_.shutdown(decoder);
}

}  // namespace
}  // namespace kvl::rivulet::test
