// clusfxdec.dll through its descriptor and through kvlcli: the members of
// generated CLU files found by their names and decoded as a plain reading
// of CLU ADPCM gives them; plain files by their names; items too short.
#include <gtest/gtest.h>

#include <cstring>

#include "plugins/audio/frame/tests/audio_item.h"
#include "plugins/audio/frame/tests/byte_code_reference.h"
#include "plugins/audio/frame/tests/probe_lines.h"
#include "tests/support/plugin_test_host.h"
#include "tools/testgen/archive_builder.h"

namespace kvl::test {
namespace {

// Settings for the CLU archive plug-in, with AskSelect set to off, passed to the test host.
const std::string kCluIni = "[OWZ CLU Resource File Plug-In]\r\nAskSelect=off\r\n";

// Codes that vary from one byte to the next and also with the position, all fixed by the seed, so
// that reference and plug-in see the same input.
std::vector<uint8_t> Codes(size_t count, uint8_t seed) {
  std::vector<uint8_t> codes(count);
  for (size_t i = 0; i < count; ++i) codes[i] = uint8_t(seed + i * 11 + i / 300);
  return codes;
}

// A little-endian predictor followed by the codes, the layout the plug-in reads.
std::vector<uint8_t> Item(int16_t predictor, const std::vector<uint8_t>& codes) {
  std::vector<uint8_t> item = {uint8_t(uint16_t(predictor)), uint8_t(uint16_t(predictor) >> 8)};
  item.insert(item.end(), codes.begin(), codes.end());
  return item;
}

// The listing's sizes and times follow from the members: 70001 codes plus 2 bytes give 70003, and
// 70001000 / 22050 ≈ 3174.6 rounds to 3175 ms; 3000 codes give 3002 bytes and 136 ms; the 2-byte
// member has no codes and 0 ms.
TEST(ClusfxDll, MembersOfACluAreFoundAndDecoded) {
  std::vector<uint8_t> codes = Codes(70001, 3), more = Codes(3000, 200);
  std::vector<testgen::ArchiveMember> members = {
      {"", Item(-1234, codes)}, {"", {7}}, {"", {1, 2}}, {"", Item(32767, more)}};
  PluginTestHost host({"rawfile.dll", "cluarc.dll", "clusfxdec.dll"}, kCluIni);
  std::string clu = host.File("speech.clu", testgen::BuildArchive(testgen::ArchiveKind::Clu, members));
  ProcessResult probe = host.Kvlcli("probe \"" + clu + "\"");
  ASSERT_EQ(probe.exitCode, 0u) << probe.err;
  // The 1-byte member cannot be opened and is not listed.
  EXPECT_EQ(Lines(probe.out), (std::vector<std::string>{"CLUSFX\tCLU\t00000000.CLUSFX\t0\t70003\t3175\t00000000.CLUSFX",
                                                         "CLUSFX\tCLU\t00000002.CLUSFX\t0\t2\t0\t00000002.CLUSFX",
                                                         "CLUSFX\tCLU\t00000003.CLUSFX\t0\t3002\t136\t00000003.CLUSFX"}));
  const struct {
    int item;
    std::vector<uint8_t> pcm;
  } items[] = {{1, SampleBytes(CluReference(-1234, codes))}, {3, SampleBytes(CluReference(32767, more))}};
  for (const auto& item : items) {
    WaveContents wave = KvlcliDecodedItem(host, clu, item.item);
    EXPECT_EQ(wave.rate, 22050u);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.bits, 16);
    EXPECT_TRUE(wave.data == item.pcm) << item.item << ": " << wave.data.size();
  }
}

// Plain files take the same name test as archive members: a mixed-case ".ClusFx" name is accepted,
// and the same bytes named ".raw" are refused when opened and when probed.
TEST(ClusfxDll, PlainFilesByTheirNamesAndItemsTooShort) {
  PluginTestHost host({"rawfile.dll", "clusfxdec.dll"});
  AudioFilePlugin& d = host.Audio("CLUSFX");
  std::vector<uint8_t> codes = Codes(5000, 9);
  std::string bang = host.File("bang.ClusFx", Item(77, codes));
  std::string raw = host.File("sound.raw", Item(77, codes));
  std::string one = host.File("one.clusfx", {5});
  std::string two = host.File("two.clusfx", {5, 6});

  NodePtr node = host.Node("CLUSFX", bang);
  EXPECT_TRUE(host.ProbeFile(d, bang));
  OpenedItem item(d, node.get());
  ASSERT_TRUE(item.Ok());
  EXPECT_EQ(item.rate, 22050u);
  // A call size of 999 is odd, which leaves the last byte of each call unused.
  EXPECT_TRUE(item.DecodeAll(999) == SampleBytes(CluReference(77, codes)));

  NodePtr rawNode = host.Node("CLUSFX", raw);
  OpenedItem rawItem(d, rawNode.get());
  EXPECT_FALSE(rawItem.Ok());
  EXPECT_EQ(rawItem.Error(), 0x20000001u);
  EXPECT_FALSE(host.ProbeFile(d, raw));

  NodePtr oneNode = host.Node("CLUSFX", one);
  OpenedItem oneItem(d, oneNode.get());
  EXPECT_FALSE(oneItem.Ok());
  // The 1-byte file passes the name test but has no full predictor, so it fails with a different
  // error than the misnamed file; closing the refused item must still succeed.
  EXPECT_EQ(oneItem.Error(), 0x20000004u);
  EXPECT_EQ(oneItem.Close(), TRUE);
  EXPECT_EQ(d.GetTime(oneNode.get()), -1);
  EXPECT_FALSE(host.ProbeFile(d, one));

  NodePtr twoNode = host.Node("CLUSFX", two);
  // Two bytes are just the predictor: the item opens, lasts 0 ms and decodes to nothing.
  EXPECT_EQ(d.GetTime(twoNode.get()), 0);
  OpenedItem twoItem(d, twoNode.get());
  ASSERT_TRUE(twoItem.Ok());
  EXPECT_TRUE(twoItem.DecodeAll().empty());
}

}  // namespace
}  // namespace kvl::test
