// GetTime of items whose playing time does not fit a signed 32-bit count of
// milliseconds: every plug-in whose times add up (MGI sections, VOC blocks,
// MVE audio opcodes) reports the longest time, 0x7FFFFFFF, never a
// negative value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/common/little_endian.h"
#include "tests/support/plugin_test_host.h"
#include "tools/testgen/mve_file.h"
#include "tools/testgen/voc_file.h"

namespace kvl::test {
namespace {

using Bytes = std::vector<uint8_t>;

// 50 sections of 0xFFFFFFFF decoded bytes each, then the end descriptor;
// the table right after the header, where the search finds it.
Bytes LongMgi() {
  const uint32_t count = 51;
  const uint32_t data = 20 + 4 + 12 * count;
  Bytes f(data + 64, 0);
  const uint8_t magic[4] = {0x8F, 0xC2, 0x35, 0x3F};
  std::copy(magic, magic + 4, f.begin());
  common::StoreLe32(&f[8], 100);  // bound A: section indices below it
  common::StoreLe32(&f[16], 1);   // bound B: any count is a candidate
  common::StoreLe32(&f[20], count);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* d = &f[24 + 12 * i];
    common::StoreLe32(d, data);
    common::StoreLe32(d + 4, i + 1 < count ? i : 0);
    common::StoreLe32(d + 8, i + 1 < count ? 0xFFFFFFFFu : 0);
  }
  return f;
}

// One 1 Hz 8-bit block declared 16 MB long.
Bytes LongVoc() {
  Bytes body(12, 0);
  body[0] = 1;  // rate
  body[4] = 8;  // bits
  body[5] = 1;  // channels
  return testgen::VocFileWriter().Block(9, 0xFFFFFF, body).Bytes();
}

// 40 audio opcodes of 65535 bytes at 1 Hz, 8-bit mono (their data left out).
Bytes LongMve() {
  testgen::MveFileWriter movie;
  movie.VideoSetup().AudioSetup(1, 1, 8, false);
  for (uint16_t i = 0; i < 40; ++i) movie.AudioFrame(1, i, Bytes(4, 0), 65535);
  return movie.End().Bytes();
}

TEST(LongTimes, GetTimeReportsTheLongestTimeInsteadOfANegativeOne) {
  const struct {
    const char* dll;
    const char* type;
    const char* ini;
    Bytes file;
  } cases[] = {
      {"mgidec.dll", "MGI", "", LongMgi()},
      {"vocdec.dll", "VOC", "", LongVoc()},
      {"mvedec.dll", "MVE", "[OWZ MVE Audio File Decoder]\r\nNoWalk=off\r\n", LongMve()},
  };
  for (const auto& c : cases) {
    PluginTestHost host({"rawfile.dll", c.dll}, c.ini);
    AudioFilePlugin& plugin = host.Audio(c.type);
    NodePtr node = host.Node(c.type, host.File(std::string("long.") + c.type, c.file));
    EXPECT_EQ(plugin.GetTime(node.get()), 0x7FFFFFFF) << c.type;
  }
}

}  // namespace
}  // namespace kvl::test
