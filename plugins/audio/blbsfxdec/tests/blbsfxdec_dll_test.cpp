// blbsfxdec.dll through its descriptor and through kvlcli, with the test
// plug-in of type "BLB" presenting members under the BLB data-string
// convention: PCM and DW ADPCM members decoded as a plain reading of the
// format gives them, seeking, and items of any other resource refused.
#include <gtest/gtest.h>

#include <cstring>

#include "host/plugins/node_stream.h"
#include "plugins/audio/frame/tests/audio_item.h"
#include "plugins/audio/frame/tests/byte_code_reference.h"
#include "tests/support/dialog_driver.h"
#include "plugins/audio/frame/tests/probe_lines.h"
#include "tests/support/plugin_test_host.h"
#include "tools/testgen/archive_builder.h"

namespace kvl::test {
namespace {

// A deterministic pattern that changes with the seed, so members built from different seeds
// differ.
std::vector<uint8_t> Bytes(size_t count, uint8_t seed) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(seed + i * 23 + i / 400);
  return bytes;
}

// PCM.07 has no shift. DW-4.08 has shift 4. SKIP.09 has type 9 and must be refused. LOUD-FF.107 is
// type 7 with shift FF, which means PCM. DW-20.07 has shift 0x20.
struct BlbArchive {
  std::vector<uint8_t> pcm = Bytes(1001, 1);      // odd: the last byte is no sample
  std::vector<uint8_t> codes = Bytes(30000, 40);
  std::vector<uint8_t> loud = Bytes(6000, 90);
  std::vector<testgen::ArchiveMember> members = {
      {"PCM.07", pcm}, {"DW-4.08", codes}, {"SKIP.09", loud}, {"LOUD-FF.107", loud}, {"DW-20.07", codes}};
};

TEST(BlbsfxDll, MembersOfTheBlbPluginAreFoundAndDecoded) {
  BlbArchive blb;
  PluginTestHost host({"rawfile.dll", "blbarc.dll", "blbsfxdec.dll"});
  std::string path = host.File("sounds.blb", testgen::BuildArchive(testgen::ArchiveKind::Grp, blb.members));
  ProcessResult probe = host.Kvlcli("probe \"" + path + "\"");
  ASSERT_EQ(probe.exitCode, 0u) << probe.err;
  // SKIP.09 is missing because its type fails the item test. The number after each size is
  // BlbTimeMs of that size: 1001 PCM bytes give 23, 30000 codes give 1361 and 6000 PCM bytes give
  // 136.
  EXPECT_EQ(Lines(probe.out), (std::vector<std::string>{"BLBSFX\tBLB\tPCM.07\t0\t1001\t23\tPCM.07",
                                                         "BLBSFX\tBLB\tDW-4.08\t0\t30000\t1361\tDW-4.08",
                                                         "BLBSFX\tBLB\tLOUD-FF.107\t0\t6000\t136\tLOUD-FF.107",
                                                         "BLBSFX\tBLB\tDW-20.07\t0\t30000\t1361\tDW-20.07"}));
  const struct {
    int item;
    std::vector<uint8_t> pcm;
  } items[] = {{1, {blb.pcm.begin(), blb.pcm.end() - 1}},
               {2, SampleBytes(DwReference(4, blb.codes))},
               {3, blb.loud},
               {4, std::vector<uint8_t>(60000, 0)}};  // a shift of 32 gives silence
  for (const auto& item : items) {
    WaveContents wave = KvlcliDecodedItem(host, path, item.item);
    EXPECT_EQ(wave.rate, 22050u);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.bits, 16);
    EXPECT_TRUE(wave.data == item.pcm) << item.item << ": " << wave.data.size();
  }
}

TEST(BlbsfxDll, SeekTimeRestartsTheAccumulatorAndTheInfoBoxShowsTheShift) {
  BlbArchive blb;
  PluginTestHost host({"rawfile.dll", "blbarc.dll", "blbsfxdec.dll"});
  std::string path = host.File("sounds.blb", testgen::BuildArchive(testgen::ArchiveKind::Grp, blb.members));
  AudioFilePlugin& d = host.Audio("BLBSFX");
  // The node is built by hand for the DW-4.08 member. Its data string is all the decoder reads to
  // learn the shift.
  NodePtr node(static_cast<PlaylistNode*>(GlobalAlloc(GPTR, sizeof(PlaylistNode))));
  node->AudioPlugin = &d;
  node->ResourcePlugin = host.Plugins().FindResourcePlugin("BLB");
  std::strcpy(node->ResourceName, path.c_str());
  std::strcpy(node->ResourceDataString, "DW-4.08");
  node->Length = 0xFFFFFFFF;
  node->Time = -1;
  // 30000 codes at one per sample come to 1361 ms.
  EXPECT_EQ(d.GetTime(node.get()), 1361);
  OpenedItem item(d, node.get());
  ASSERT_TRUE(item.Ok());
  d.SeekTime(item.Stream(), 100);  // 4410 bytes of PCM: code 2205
  // The output equals a fresh reference decode from code 2205. That holds only if the seek set the
  // accumulator back to 0.
  EXPECT_TRUE(item.DecodeAll(1000) ==
              SampleBytes(DwReference(4, std::vector<uint8_t>(blb.codes.begin() + 2205, blb.codes.end()))));

  std::string format, size, length;
  // Reads the format, size and length texts of the info box, then closes it with OK.
  EXPECT_TRUE(DriveDialog(
      "BLBSFX File Info Box",
      [&](HWND box) {
        format = ControlText(box, 1003);
        size = ControlText(box, 1004);
        length = ControlText(box, 1005);
        PressButton(box, IDOK);
      },
      [&] { d.InfoBox(node.get(), nullptr); }));
  EXPECT_EQ(format,
            "Compression: DW ADPCM\r\nShift: 0x04\r\nChannels: 1 (mono)\r\nSample Rate: 22050 Hz\r\nResolution: 16-bit");
  EXPECT_EQ(size, "30000");
  // 1361 ms shows as 0:01.
  EXPECT_EQ(length, "0:01");
}

TEST(BlbsfxDll, ItemsOfOtherResourcePluginsAreRefused) {
  PluginTestHost host({"rawfile.dll", "blbsfxdec.dll"});
  AudioFilePlugin& d = host.Audio("BLBSFX");
  // This data string alone would pass the item test, so the refusals below come from the resource
  // type, which is not "BLB".
  std::string path = host.File("SOUND-4.07", Bytes(100, 0));
  NodePtr node = host.Node("BLBSFX", path);
  std::strcpy(node->ResourceDataString, "SOUND-4.07");
  OpenedItem item(d, node.get());
  EXPECT_FALSE(item.Ok());
  EXPECT_EQ(item.Error(), 0x20000001u);
  // GetTime gives -1 for an item that TimeMs refuses.
  EXPECT_EQ(d.GetTime(node.get()), -1);
  NodeStream* stream = host::OpenWindow(&host.Plain(), path.c_str(), "", 0, 0xFFFFFFFF);
  ASSERT_NE(stream, nullptr);
  // Probing refuses the item both with a stream and without one.
  EXPECT_EQ(d.ProbeFile(stream, path.c_str(), "SOUND-4.07"), nullptr);
  EXPECT_EQ(d.ProbeFile(nullptr, path.c_str(), "SOUND-4.07"), nullptr);
  SetLastError(0);
  EXPECT_EQ(d.Open(stream, nullptr, nullptr, nullptr), FALSE);  // a stream without a node: no error code
  EXPECT_EQ(GetLastError(), 0u);
  host::StreamClose(stream);
}

}  // namespace
}  // namespace kvl::test
