/*
 * Tests XA header acceptance. Each case starts from a valid stereo 22050 Hz header and edits one
 * field at its byte offset: tag at 0, format tag at 8, channels at 10, rate at 12, byte rate at
 * 16, align at 20, bits at 22. It then checks whether ParseXaHeader accepts the result under the
 * given checks. A second test reads every field through a byte source left at another position.
 */
#include "plugins/audio/xadec/xa_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "plugins/common/little_endian.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "tools/testgen/xa_file.h"

namespace kvl::xadec {
namespace {

using Bytes = std::vector<uint8_t>;

// A stereo 22050 Hz sound header with 1120 bytes of output.
Bytes ValidHeader() { return testgen::XaHeaderBytes({false, 2, 22050, std::nullopt}, 1120); }

void Set16(Bytes& h, size_t at, uint16_t v) { common::StoreLe16(&h[at], v); }
void Set32(Bytes& h, size_t at, uint32_t v) { common::StoreLe32(&h[at], v); }

XaChecks AllOff() { return {false, false, false, false, false, false}; }
XaChecks AllOn() { return {true, true, true, true, true, true}; }
// The pointer to member picks the one check to turn on.
XaChecks Only(bool XaChecks::*check) {
  XaChecks c = AllOff();
  c.*check = true;
  return c;
}

struct HeaderCase {
  const char* name;
  std::function<void(Bytes&)> change;
  XaChecks checks;
  bool accepted;
};

// Only() isolates each check, so a case shows that check alone decides. 0 channels and a short
// header are refused even with every check off. "bits 7" also sets align 1, so only the bits check
// can fail it. In the modulo case, 0x80000000 × 4 bytes is 2^33, which is 0 in 32 bits. Refusing
// it requires the rate product to be computed without wrapping.
const HeaderCase kCases[] = {
    {"valid, all checks", [](Bytes&) {}, AllOn(), true},
    {"music tag", [](Bytes& h) { h[2] = 'J'; }, AllOn(), true},
    {"other tag letter", [](Bytes& h) { h[2] = 'K'; }, AllOff(), false},
    {"tag without its zero byte", [](Bytes& h) { h[3] = '1'; }, AllOff(), false},
    {"format tag 2, tag check off (default)", [](Bytes& h) { Set16(h, 8, 2); }, XaChecks{}, true},
    {"format tag 2, tag check on", [](Bytes& h) { Set16(h, 8, 2); }, Only(&XaChecks::tag), false},
    {"0 channels, every check off", [](Bytes& h) { Set16(h, 10, 0); }, AllOff(), false},
    {"3 channels, channel check off", [](Bytes& h) { Set16(h, 10, 3); }, AllOff(), true},
    {"3 channels, channel check on", [](Bytes& h) { Set16(h, 10, 3); }, Only(&XaChecks::channels), false},
    {"rate 3999", [](Bytes& h) { Set32(h, 12, 3999); }, Only(&XaChecks::rate), false},
    {"rate 4000", [](Bytes& h) { Set32(h, 12, 4000); }, Only(&XaChecks::rate), true},
    {"rate 96000", [](Bytes& h) { Set32(h, 12, 96000); }, Only(&XaChecks::rate), true},
    {"rate 96001", [](Bytes& h) { Set32(h, 12, 96001); }, Only(&XaChecks::rate), false},
    {"rate 96001, rate check off", [](Bytes& h) { Set32(h, 12, 96001); }, AllOff(), true},
    {"byte rate off by one", [](Bytes& h) { Set32(h, 16, 88201); }, Only(&XaChecks::avg_rate), false},
    {"byte rate off by one, check off", [](Bytes& h) { Set32(h, 16, 88201); }, AllOff(), true},
    {"byte rate equal only modulo 2^32", [](Bytes& h) { Set32(h, 12, 0x80000000); Set32(h, 16, 0); },
     Only(&XaChecks::avg_rate), false},
    {"block align 3", [](Bytes& h) { Set16(h, 20, 3); }, Only(&XaChecks::align), false},
    {"block align 3, check off", [](Bytes& h) { Set16(h, 20, 3); }, AllOff(), true},
    {"bits 7", [](Bytes& h) { Set16(h, 22, 7); Set16(h, 20, 1); }, Only(&XaChecks::bits), false},
    {"bits 8", [](Bytes& h) { Set16(h, 22, 8); }, Only(&XaChecks::bits), true},
    {"bits 17", [](Bytes& h) { Set16(h, 22, 17); }, Only(&XaChecks::bits), false},
    {"truncated to 23 bytes", [](Bytes& h) { h.resize(23); }, AllOff(), false},
};

TEST(XaHeader, AcceptsAccordingToChecks) {
  for (const HeaderCase& c : kCases) {
    Bytes h = ValidHeader();
    c.change(h);
    // The raw-bytes parser, without a source.
    EXPECT_EQ(ParseXaHeader(h.data(), h.size(), c.checks).has_value(), c.accepted) << c.name;
  }
}

TEST(XaHeader, ReadsEveryFieldThroughTheSource) {
  Bytes file = ValidHeader();
  // Filler after the header must not affect the fields read.
  file.resize(100, 0x55);
  audio::MemoryByteSource source(file);
  source.SeekTo(60);  // the reader positions itself
  std::optional<XaHeader> h = ReadXaHeader(source, XaChecks{});
  ASSERT_TRUE(h);
  EXPECT_STREQ(h->tag, "XAI");
  EXPECT_STREQ(XaKindText(*h), "sound");
  EXPECT_EQ(h->output_size, 1120u);
  EXPECT_EQ(h->format_tag, 1);
  EXPECT_EQ(h->channels, 2);
  EXPECT_EQ(h->sample_rate, 22050u);
  // 22050 frames × 2 channels × 2 bytes.
  EXPECT_EQ(h->avg_bytes_per_second, 88200u);
  EXPECT_EQ(h->block_align, 4);
  EXPECT_EQ(h->bits_per_sample, 16);
  // The source is left just past the header.
  EXPECT_EQ(source.Tell(), kXaHeaderSize);
}

}  // namespace
}  // namespace kvl::xadec
