// ProbeAt where the scanner's resource cannot be moved to the offset finds
// nothing, whatever lies where the resource was left. In a file of over
// 2 GB the plain plug-in's Seek takes an offset from 2 GB on as negative
// and fails; the resource stays at the start, where an item lies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/plugin_test_host.h"
#include "tests/support/windows_test_support.h"
#include "tools/testgen/cmp_file.h"
#include "tools/testgen/pcm_wave.h"

namespace kvl::test {
namespace {

std::vector<uint8_t> WadSound() {
  std::vector<uint8_t> bytes = {3, 0, 0x11, 0x2B, 100, 0, 0, 0};  // 11025 Hz, 100 samples
  bytes.resize(bytes.size() + 100, 0x80);
  return bytes;
}

TEST(ProbeAtSeek, AnOffsetTheResourceCannotBeMovedToFindsNothing) {
  PluginTestHost host({"rawfile.dll", "wadsfxdec.dll", "cmpdec.dll", "wavdec.dll"});
  const std::vector<int16_t> samples(400, 1000);
  const std::vector<uint8_t> pcm = testgen::PcmBytes(samples, 16);
  const struct {
    const char* type;
    std::vector<uint8_t> item;
  } cases[] = {
      {"WADSFX", WadSound()},
      {"CMP", testgen::EncodeCmpFile({}, samples)},
      {"WAV", testgen::MakePcmWave({}, pcm)},
  };
  constexpr DWORD kFar = 0x80000000;
  for (const auto& c : cases) {
    AudioFilePlugin& plugin = host.Audio(c.type);
    std::string path = host.File(std::string(c.type) + ".bin", c.item);
    EXPECT_TRUE(host.ProbeAt(plugin, path, 0, 0).node) << c.type;  // the item itself is found
    WriteBytesAt(path, kFar + 0x10000, {0});  // sparse: zeros at the far offset
    EXPECT_FALSE(host.ProbeAt(plugin, path, 0, kFar).node) << c.type;
    EXPECT_TRUE(DeleteFileA(path.c_str()));
  }
}

}  // namespace
}  // namespace kvl::test
