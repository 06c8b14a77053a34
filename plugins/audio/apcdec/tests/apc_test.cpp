// The APC header, lengths and times, and the decoder against the plain IMA
// reference on generated files, mono and stereo, for every option value.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "plugins/audio/apcdec/apc_decoder.h"
#include "plugins/common/little_endian.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/frame/tests/ima_reference.h"
#include "tests/support/decode_to_end.h"
#include "tools/testgen/apc_file.h"
#include "tools/testgen/test_signal.h"

namespace kvl::apcdec {
namespace {

using Bytes = std::vector<uint8_t>;

// Decodes a generated file with the default checks, in requests of chunk bytes. A chunk of 7 reads
// one coded byte per call and returns 4.
Bytes DecodeAll(const Bytes& file, const audio::ImaOptions& options, uint32_t chunk = 65536) {
  audio::MemoryByteSource source(file);
  std::optional<ApcHeader> header = ReadApcHeader(source, {});
  EXPECT_TRUE(header);
  if (!header) return {};
  // Reading the header must leave the source at the data.
  EXPECT_EQ(source.Tell(), 32u);
  Bytes buffer(kApcDataBufferSize);
  ApcDecodeState state{};
  StartApcDecode(state, *header, buffer.data());
  return test::DecodeToEnd(chunk, [&](uint8_t* out, uint32_t size) {
    return DecodeApc(state, source, out, size, options);
  });
}

TEST(ApcHeader, ChecksFollowTheOptions) {
  testgen::ApcFileSpec form;
  Bytes good = testgen::MakeApcFile(form, Bytes(10));
  // Copies the good file with a 32-bit little-endian value stored at the given offset.
  auto with = [&](size_t at, uint32_t v) {
    Bytes b = good;
    common::StoreLe32(&b[at], v);
    return b;
  };
  Bytes version = good;
  // Changes the fourth version character, turning 1.20 into 1.21.
  version[11] = '1';
  const struct {
    const char* name;
    Bytes bytes;
    // Expected acceptance with the default checks, with all three checks on, and with none.
    bool defaults, all, none;
  } cases[] = {
      {"good", good, true, true, true},
      {"version 1.21", version, true, false, true},
      {"rate 3999", with(16, 3999), false, false, true},
      {"rate 96000", with(16, 96000), true, true, true},
      {"rate 96001", with(16, 96001), false, false, true},
      {"stereo flag 1", with(28, 1), true, true, true},
      {"stereo flag 2", with(28, 2), false, false, true},
      {"tag", with(4, 0x43504140), false, false, false},
      {"31 bytes", Bytes(good.begin(), good.begin() + 31), false, false, false},
  };
  // The tag and 31-byte cases fail even with no checks, because the parser tests them
  // unconditionally. 96000 is the highest accepted rate, and 3999 is below the lowest.
  for (const auto& c : cases) {
    audio::MemoryByteSource source(c.bytes);
    EXPECT_EQ(ReadApcHeader(source, {}).has_value(), c.defaults) << c.name;
    EXPECT_EQ(ReadApcHeader(source, {true, true, true}).has_value(), c.all) << c.name;
    EXPECT_EQ(ReadApcHeader(source, {false, false, false}).has_value(), c.none) << c.name;
  }
  // Parsed directly with no checks, so a flag of 2 is accepted.
  auto h = ParseApcHeader(with(28, 2).data(), 32, {false, false, false});
  ASSERT_TRUE(h);
  EXPECT_EQ(h->channels, 2);  // any nonzero flag is stereo
  EXPECT_STREQ(h->version, "1.20");
}

TEST(ApcHeader, LengthsAndTimes) {
  // 1000 mono samples need 500 data bytes, plus the 32-byte header.
  ApcHeader mono{{}, 1000, 22050, {0, 0}, 0, 1};
  EXPECT_EQ(ApcItemLength(mono), 532u);  // 5000 + 532 is the next search offset
  mono.samples = 1001;                   // the odd last sample's byte belongs to the item
  EXPECT_EQ(ApcItemLength(mono), 533u);
  ApcHeader stereo{{}, 1000, 22050, {0, 0}, 1, 2};
  // Stereo needs one byte per frame: 1000 + 32.
  EXPECT_EQ(ApcItemLength(stereo), 1032u);
  stereo.samples = 0xFFFFFFF0u;
  EXPECT_EQ(ApcItemLength(stereo), std::nullopt);  // past 4 GB
  mono.samples = 0xFFFFFFFFu;
  // Mono halves the count, (0xFFFFFFFF + 1) / 2 = 0x80000000, so the sum still fits.
  EXPECT_EQ(ApcItemLength(mono), 0x80000000u + 32);
  EXPECT_EQ(ApcTimeMs({{}, 22050, 22050, {0, 0}, 0, 1}), 1000u);
  // 1000 / 3 = 333.3 ms, which rounds to 333.
  EXPECT_EQ(ApcTimeMs({{}, 1, 3, {0, 0}, 0, 1}), 333u);
  // A rate of 0 gives the all-ones value.
  EXPECT_EQ(ApcTimeMs({{}, 1, 0, {0, 0}, 0, 1}), 0xFFFFFFFFu);
}

TEST(ApcDecoder, WorkedStereoExample) {
  testgen::ApcFileSpec form;
  form.channels = 2;
  form.initial[0] = 100;
  form.initial[1] = -100;
  // A single stereo byte: its high nibble 7 is the left sample and its low nibble 0 the right.
  Bytes pcm = DecodeAll(testgen::MakeApcFile(form, Bytes{0x70}), {});
  ASSERT_EQ(pcm.size(), 4u);
  // With step 7 at index 0, nibble 7 adds 7 + 7/2 + 7/4 + 7/8 = 7 + 3 + 1 + 0 = 11, so 100 becomes
  // 111.
  EXPECT_EQ(int16_t(common::LoadLe16(&pcm[0])), 111);
  // Nibble 0 adds only 7 >> 3, which is 0, so the right sample stays at -100.
  EXPECT_EQ(int16_t(common::LoadLe16(&pcm[2])), -100);
}

TEST(ApcDecoder, MatchesTheReferenceForEveryOption) {
  for (uint16_t channels : {uint16_t(1), uint16_t(2)}) {
    // An odd frame count leaves the last byte of a mono file half used.
    for (uint32_t frames : {1u, 3001u}) {
      testgen::ApcFileSpec form;
      form.channels = channels;
      form.initial[0] = -700;
      form.initial[1] = 35000;  // outside 16 bits: clipping decides what follows
      Bytes file = testgen::EncodeApcFile(form, testgen::MakeTestSignal(frames, channels, 22050));
      Bytes data(file.begin() + 32, file.end());
      // The two bits of options cover all four clipping and enhancement combinations, each
      // compared in whole requests and in 7-byte ones.
      for (int options = 0; options < 4; ++options) {
        SCOPED_TRACE(testing::Message() << channels << " channels, " << frames << " frames, options " << options);
        audio::ImaOptions o{(options & 1) != 0, (options & 2) != 0};
        test::ImaReference ref{o.use_clipping, o.use_enhancement};
        Bytes want = test::ImaReference::Pcm16(channels == 2 ? ref.Stereo(data, -700, 35000)
                                                             : ref.Mono(data, false, -700));
        EXPECT_EQ(DecodeAll(file, o), want);
        EXPECT_EQ(DecodeAll(file, o, 7), want);
      }
    }
  }
}

TEST(ApcDecoder, RunsToTheEndOfTheItemWhateverTheSampleCount) {
  testgen::ApcFileSpec form;
  form.samples = 10;
  // The header claims 10 samples, but 100 data bytes follow; decoding goes by the data, giving
  // four PCM bytes per coded byte.
  Bytes file = testgen::MakeApcFile(form, Bytes(100, 0x12));
  EXPECT_EQ(DecodeAll(file, {}).size(), 400u);
  // No data gives no output.
  EXPECT_TRUE(DecodeAll(testgen::MakeApcFile(form, Bytes()), {}).empty());
}

}  // namespace
}  // namespace kvl::apcdec
