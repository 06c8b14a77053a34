// The CMP header, lengths and times, and the decoder against the plain IMA
// reference on generated files, for every option value.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "plugins/audio/cmpdec/cmp_decoder.h"
#include "plugins/common/little_endian.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/frame/tests/ima_reference.h"
#include "tests/support/decode_to_end.h"
#include "tools/testgen/cmp_file.h"
#include "tools/testgen/test_signal.h"

namespace kvl::cmpdec {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes DecodeAll(const Bytes& file, CmpDataStart start, const CmpDecodeOptions& options, uint32_t chunk = 65536,
                CmpChecks checks = {}) {
  audio::MemoryByteSource source(file);
  std::optional<CmpHeader> header = ReadCmpHeader(source, checks);
  EXPECT_TRUE(header);
  if (!header) return {};
  Bytes buffer(kCmpDataBufferSize);
  CmpDecodeState state{};
  StartCmpDecode(state, *header, buffer.data(), source, CmpDataOffset(start));
  return test::DecodeToEnd(chunk, [&](uint8_t* out, uint32_t size) {
    return DecodeCmp(state, source, out, size, options);
  });
}

TEST(CmpHeader, ChecksFollowTheOptions) {
  Bytes good = testgen::MakeCmpFile({22050, 16}, Bytes(10));
  auto with = [&](size_t at, uint32_t v, int width) {
    Bytes b = good;
    width == 4 ? common::StoreLe32(&b[at], v) : common::StoreLe16(&b[at], uint16_t(v));
    return b;
  };
  const struct {
    const char* name;
    Bytes bytes;
    bool all_checks, no_checks;
  } cases[] = {
      {"good", good, true, true},
      {"rate 3999", with(8, 3999, 4), false, true},
      {"rate 4000", with(8, 4000, 4), true, true},
      {"rate 96000", with(8, 96000, 4), true, true},
      {"rate 96001", with(8, 96001, 4), false, true},
      {"bits 7", with(12, 7, 2), false, true},
      {"bits 8", with(12, 8, 2), true, true},
      {"bits 16", with(12, 16, 2), true, true},
      {"bits 17", with(12, 17, 2), false, true},
      {"magic", with(0, 0x504D4346 + 1, 4), false, false},
      {"13 bytes", Bytes(good.begin(), good.begin() + 13), false, false},
  };
  for (const auto& c : cases) {
    audio::MemoryByteSource source(c.bytes);
    EXPECT_EQ(ReadCmpHeader(source, {}).has_value(), c.all_checks) << c.name;
    EXPECT_EQ(ReadCmpHeader(source, {false, false}).has_value(), c.no_checks) << c.name;
  }
  auto h = ParseCmpHeader(with(12, 12, 2).data(), good.size(), {});
  ASSERT_TRUE(h);
  EXPECT_EQ(h->bits, 12);
  EXPECT_EQ(CmpOutputBits(*h), 16);  // what Decode writes
  EXPECT_EQ(CmpOutputBits({0, 22050, 8}), 8);
}

TEST(CmpHeader, LengthsAndTimes) {
  EXPECT_EQ(CmpItemLength({1000, 22050, 16}), 1014u);
  EXPECT_EQ(CmpItemLength({0xFFFFFFF2u, 22050, 16}), std::nullopt);  // past 4 GB
  EXPECT_EQ(CmpDataOffset(CmpDataStart::kAfterHeader), 14u);
  EXPECT_EQ(CmpDataOffset(CmpDataStart::kAfterOddValues), 18u);
  EXPECT_EQ(CmpDataOffset(CmpDataStart::kAfterAllValues), 69u);
  // A 100-byte item from 69 with the tail skipped: 14 bytes.
  EXPECT_EQ(CmpCodedBytes(100, 69, true), 14u);
  EXPECT_EQ(CmpCodedBytes(100, 69, false), 31u);
  EXPECT_EQ(CmpCodedBytes(80, 69, true), 0u);
  EXPECT_EQ(CmpCodedBytes(10, 69, false), 0u);
  EXPECT_EQ(CmpCodedBytes(0xFFFFFFFFu, 0xFFFFFFF0u, true), 0u);
  // 22050 bytes at 22050 Hz: two samples per byte, 2 s.
  EXPECT_EQ(CmpTimeMs({0, 22050, 16}, 22050), 2000u);
  EXPECT_EQ(CmpTimeMs({0, 3, 16}, 1), 667u);  // rounded to nearest
  EXPECT_EQ(CmpTimeMs({0, 0, 16}, 100), 0xFFFFFFFFu);
}

TEST(CmpDecoder, MatchesTheReferenceForEveryOption) {
  // Odd sample counts leave the last byte's high code a padding code.
  const uint32_t sample_counts[] = {1, 4001};
  for (uint32_t samples : sample_counts) {
    Bytes coded = testgen::EncodeCmpFile({22050, 16}, testgen::MakeTestSignal(samples, 1, 22050));
    for (uint16_t bits : {uint16_t(16), uint16_t(8), uint16_t(12)}) {
      Bytes file = coded;
      common::StoreLe16(&file[12], bits);
      for (int start = 0; start < 3; ++start) {
        for (int options = 0; options < 8; ++options) {
          CmpDecodeOptions o{(options & 1) != 0, {(options & 2) != 0, (options & 4) != 0}};
          SCOPED_TRACE(testing::Message() << samples << " samples, " << bits << " bits, start " << start
                                          << ", options " << options);
          uint32_t from = CmpDataOffset(CmpDataStart(start));
          Bytes data(file.begin() + from, file.end() - (o.skip_tail ? 17 : 0));
          test::ImaReference ref{o.ima.use_clipping, o.ima.use_enhancement};
          std::vector<int32_t> expected = ref.Mono(data, true);
          Bytes want = bits == 8 ? test::ImaReference::Pcm8(expected) : test::ImaReference::Pcm16(expected);
          EXPECT_EQ(DecodeAll(file, CmpDataStart(start), o), want);
          // Small and odd buffers give the same PCM.
          EXPECT_EQ(DecodeAll(file, CmpDataStart(start), o, 7), want);
        }
      }
    }
  }
}

TEST(CmpDecoder, SkipTailAndDataStartCases) {
  // 100 bytes, data from 69, tail skipped: 14 bytes, 28 samples.
  Bytes file = testgen::MakeCmpFile({22050, 16}, testgen::RandomBytes(14, 5));
  ASSERT_EQ(file.size(), 100u);
  EXPECT_EQ(DecodeAll(file, CmpDataStart::kAfterAllValues, {true, {}}).size(), 28u * 2);
  // Whatever lies between 14 and 69 does not matter with the start at 0x45.
  Bytes other = file;
  std::fill(other.begin() + 14, other.begin() + 69, 0x77);
  EXPECT_EQ(DecodeAll(other, CmpDataStart::kAfterAllValues, {}), DecodeAll(file, CmpDataStart::kAfterAllValues, {}));
  EXPECT_NE(DecodeAll(other, CmpDataStart::kAfterHeader, {}), DecodeAll(file, CmpDataStart::kAfterHeader, {}));
  // A data start beyond the end decodes nothing (no header bytes).
  Bytes short_file(file.begin(), file.begin() + 40);
  EXPECT_TRUE(DecodeAll(short_file, CmpDataStart::kAfterAllValues, {}).empty());
  // Buffers too small for one byte's samples give nothing.
  audio::MemoryByteSource source(file);
  auto header = ReadCmpHeader(source, {});
  Bytes buffer(kCmpDataBufferSize), out(4);
  CmpDecodeState state{};
  StartCmpDecode(state, *header, buffer.data(), source, 69);
  EXPECT_EQ(DecodeCmp(state, source, out.data(), 3, {}), 0u);
  EXPECT_EQ(DecodeCmp(state, source, out.data(), 4, {}), 4u);
  // Short reads from the stream still decode every byte.
  audio::MemoryByteSource slow(file);
  slow.LimitReadsTo(3);
  CmpDecodeState s2{};
  StartCmpDecode(s2, *header, buffer.data(), slow, 69);
  Bytes all = test::DecodeToEnd(4096, [&](uint8_t* out, uint32_t size) { return DecodeCmp(s2, slow, out, size, {}); });
  EXPECT_EQ(all.size(), 31u * 4);
}

}  // namespace
}  // namespace kvl::cmpdec
