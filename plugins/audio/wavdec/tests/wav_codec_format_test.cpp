// Which format records get a codec natively. Each row was checked against
// the Windows build under Wine (its codecs suggesting a PCM format and
// opening the conversion, kvlcli decode giving the plug-in's errors 3 and
// 5); the rows marked "deviation" are records Wine's codecs accept but then
// decode by reading past the block, into the next one, or not at all (a
// hang, a division by zero): natively they cannot be opened.
#include "plugins/audio/wavdec/wav_codec_format.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

#include "tools/testgen/le_bytes.h"

namespace kvl::wavdec {
namespace {

// One format record with the outcome the test expects from CheckWavCodecFormat.
struct Row {
  const char* what;
  uint16_t tag, channels;
  uint32_t rate, byte_rate;
  uint16_t block_align, bits;
  // Record writes the extra-size field as twice the number of these words.
  std::vector<uint16_t> extra;       // the words after the extra-size field
  // When set, the record is accepted with this many frames per block; when empty, it is refused
  // for refusal.
  std::optional<uint32_t> frames;    // accepted: PCM frames per block
  WavCodecRefusal refusal = WavCodecRefusal::kNotSupported;
};

// Lays out the fields in WAVEFORMATEX order, all little-endian: 18 fixed bytes, then 2 per extra
// word, so kRows[0] gives 20 bytes.
std::vector<uint8_t> Record(const Row& r) {
  std::vector<uint8_t> b;
  testgen::AppendLe16(b, r.tag);
  testgen::AppendLe16(b, r.channels);
  testgen::AppendLe32(b, r.rate);
  testgen::AppendLe32(b, r.byte_rate);
  testgen::AppendLe16(b, r.block_align);
  testgen::AppendLe16(b, r.bits);
  testgen::AppendLe16(b, uint16_t(2 * r.extra.size()));
  for (uint16_t w : r.extra) testgen::AppendLe16(b, w);
  return b;
}

// Short names that keep the refusal column of kRows narrow.
constexpr auto kNo = WavCodecRefusal::kNotSupported;
constexpr auto kOpen = WavCodecRefusal::kCannotOpen;
// Seven coefficient pairs after the samples per block and their count.
const std::vector<uint16_t> kMs500 = {500, 7, 256, 0, 512, 0xFF00, 0, 0, 192, 64, 240, 0, 460, 0xFF30, 392, 0xFF18};

// A copy of kMs500 with only the samples-per-block word changed, keeping the seven pairs.
std::vector<uint16_t> Ms(uint16_t per_block) {
  auto words = kMs500;
  words[0] = per_block;
  return words;
}

// The accepted frame counts follow from the blocks. IMA mono: 256 − 4 header bytes = 252, times 2
// samples per byte, plus the header sample = 505. MS ADPCM mono: (256 − 7) × 2 + 2 = 500. The
// accepted GSM byte rates equal rate × 65 / 320 rounded down: 8000 → 1625, 11025 → 2239, 12000 →
// 2437.
const Row kRows[] = {
    {"IMA mono", 0x11, 1, 22050, 11100, 256, 4, {505}, 505},
    {"IMA stereo", 0x11, 2, 44100, 44359, 512, 4, {505}, 505},
    {"IMA at another rate with exactly two extra bytes", 0x11, 1, 32000, 16000, 256, 4, {505}, 505},
    {"IMA at a standard rate with more extra bytes", 0x11, 1, 22050, 11100, 256, 4, {505, 0}, 505},
    {"IMA block of headers only", 0x11, 1, 22050, 11100, 4, 4, {1}, 1},
    {"IMA without samples per block", 0x11, 1, 22050, 11100, 256, 4, {}, {}, kNo},
    {"IMA in three channels", 0x11, 3, 22050, 11100, 768, 4, {505}, {}, kNo},
    {"IMA of 3 bits", 0x11, 1, 22050, 11100, 256, 3, {505}, {}, kNo},
    {"IMA with fewer samples than the block holds", 0x11, 1, 22050, 11100, 256, 4, {401}, {}, kOpen},
    {"IMA samples not in groups of four", 0x11, 1, 22050, 11100, 256, 4, {500}, {}, kOpen},
    {"IMA with more samples than the block holds", 0x11, 1, 22050, 11100, 256, 4, {600}, {}, kOpen},
    {"IMA stereo with fewer samples", 0x11, 2, 44100, 44359, 512, 4, {497}, {}, kOpen},
    {"IMA stereo samples named as mono", 0x11, 1, 44100, 44359, 512, 4, {505}, {}, kOpen},
    {"IMA block shorter than its header (deviation)", 0x11, 1, 22050, 11100, 2, 4, {1}, {}, kOpen},
    {"IMA stereo block ending in half a group (deviation)", 0x11, 2, 22050, 22050, 516, 4, {509}, {}, kOpen},
    {"MS ADPCM mono", 0x2, 1, 22050, 11155, 256, 4, kMs500, 500},
    {"MS ADPCM stereo", 0x2, 2, 44100, 44100, 512, 4, kMs500, 500},
    {"MS ADPCM at another rate", 0x2, 1, 32000, 16000, 256, 4, kMs500, 500},
    {"MS ADPCM with only samples per block", 0x2, 1, 22050, 11155, 256, 4, {500}, 500},
    {"MS ADPCM at another rate with only samples per block", 0x2, 1, 32000, 16000, 256, 4, {500}, {}, kNo},
    {"MS ADPCM with fewer samples than the block holds", 0x2, 1, 22050, 11155, 256, 4, Ms(400), 400},
    {"MS ADPCM in three channels", 0x2, 3, 22050, 11155, 768, 4, kMs500, {}, kNo},
    {"MS ADPCM of 3 bits", 0x2, 1, 22050, 11155, 256, 3, kMs500, {}, kNo},
    {"MS ADPCM with more samples than the block holds (deviation)", 0x2, 1, 22050, 11155, 256, 4, Ms(600), {},
     kOpen},
    {"MS ADPCM of one sample per block (deviation)", 0x2, 1, 22050, 11155, 256, 4, Ms(1), {}, kOpen},
    {"MS ADPCM of no samples per block (deviation)", 0x2, 1, 22050, 11155, 256, 4, Ms(0), {}, kOpen},
    {"MS ADPCM block shorter than its header (deviation)", 0x2, 1, 22050, 11155, 6, 4, kMs500, {}, kOpen},
    {"A-law mono", 0x6, 1, 8000, 8000, 1, 8, {}, 1},
    {"A-law at 11025 Hz with a wrong byte rate", 0x6, 1, 11025, 1, 1, 8, {}, 1},
    {"A-law stereo in blocks of 3", 0x6, 2, 8000, 16000, 3, 8, {}, 1},
    {"A-law with extra bytes", 0x6, 1, 8000, 8000, 1, 8, {0}, 1},
    {"mu-law stereo", 0x7, 2, 8000, 16000, 2, 8, {}, 1},
    {"A-law at 32000 Hz", 0x6, 1, 32000, 32000, 1, 8, {}, {}, kNo},
    {"mu-law in three channels", 0x7, 3, 8000, 24000, 3, 8, {}, {}, kNo},
    {"A-law of 4 bits", 0x6, 1, 8000, 8000, 1, 4, {}, {}, kNo},
    {"A-law of 16 bits", 0x6, 2, 8000, 16000, 2, 16, {}, {}, kOpen},
    {"GSM", 0x31, 1, 8000, 1625, 65, 0, {320}, 320},
    {"GSM at 11025 Hz", 0x31, 1, 11025, 2239, 65, 0, {320}, 320},
    {"GSM at 12000 Hz", 0x31, 1, 12000, 2437, 65, 0, {320}, 320},
    {"GSM with a wrong byte rate", 0x31, 1, 8000, 1600, 65, 0, {320}, {}, kNo},
    {"GSM in blocks of 64", 0x31, 1, 8000, 1625, 64, 0, {320}, {}, kNo},
    {"GSM without samples per block", 0x31, 1, 8000, 1625, 65, 0, {}, {}, kNo},
    {"GSM of 4 bits", 0x31, 1, 8000, 1625, 65, 4, {320}, {}, kNo},
    {"GSM of 160 samples per block", 0x31, 1, 8000, 1625, 65, 0, {160}, {}, kNo},
    {"GSM stereo", 0x31, 2, 8000, 1625, 65, 0, {320}, {}, kNo},
    {"MPEG layer 3", 0x55, 2, 44100, 16000, 1, 0, {1, 2, 0, 1, 0}, {}, kNo},
    {"PCM", 0x1, 2, 44100, 176400, 4, 16, {}, {}, kNo},
};

// Every row is checked for acceptance. Accepted rows must also match the layout and have a native
// codec; refused rows must give the listed reason.
TEST(WavCodecFormat, AcceptsWhatTheWindowsCodecsReadSafely) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    WavCodecCheck check = CheckWavCodecFormat(Record(row));
    // ASSERT stops a mismatch before *row.frames is read from an empty optional.
    ASSERT_EQ(check.accepted, row.frames.has_value());
    if (check.accepted) {
      EXPECT_EQ(check.layout.frames_per_block, *row.frames);
      EXPECT_EQ(check.layout.channels, row.channels);
      EXPECT_EQ(check.layout.sample_rate, row.rate);
      EXPECT_TRUE(NativeCodecAvailable(row.tag));
    } else {
      EXPECT_EQ(check.refusal, row.refusal);
    }
  }
}

// Cuts of 0 and 17 bytes both fall short of the 18 bytes that end with the extra-size field.
TEST(WavCodecFormat, ARecordCutShortGetsNoCodec) {
  std::vector<uint8_t> record = Record(kRows[0]);
  for (size_t size : {size_t(0), size_t(17)}) {
    EXPECT_FALSE(CheckWavCodecFormat({record.data(), size}).accepted);
  }
  // The MPEG layer 3 and PCM tags, which the rows refuse, have no native codec.
  EXPECT_FALSE(NativeCodecAvailable(0x55));
  EXPECT_FALSE(NativeCodecAvailable(0x1));
}

}  // namespace
}  // namespace kvl::wavdec
