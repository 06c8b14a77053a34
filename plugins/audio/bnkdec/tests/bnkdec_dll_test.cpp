// bnkdec.dll as the host uses it: scanning a large file that holds banks
// and loose sounds with the program's scanner gives one item per bank sound,
// and each item plays to the reference PCM; single-sound files are whole
// items; Open's errors, GetTime and the option.
#include <gtest/gtest.h>

#include <cstring>

#include "host/plugins/node_opening.h"
#include "host/scanning/file_scanner.h"
#include "plugins/audio/bnkdec/tests/bnk_reference.h"
#include "plugins/common/data_string.h"
#include "plugins/common/little_endian.h"
#include "plugins/audio/frame/tests/audio_item.h"
#include "tests/support/plugin_test_host.h"
#include "tools/testgen/bnk_file.h"
#include "tools/testgen/test_signal.h"

namespace kvl::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Every sound made here has a different test signal chosen by seed and shares the same third
// field, 7; the rate is 22050 Hz unless given.
testgen::PtSoundSpec Sound(uint16_t channels, uint32_t frames, uint32_t seed, uint32_t rate = 22050) {
  return {channels, rate, 7, testgen::MakeTestSignal(frames, channels, rate, seed)};
}

// One expected scan result for each present bank sound, in the order the scanner should report
// them.
struct ExpectedItem {
  uint32_t bank;    // offset in the file
  uint32_t header;  // from the bank's start
  Bytes pcm;
};

TEST(BnkdecScanTest, EachBankSoundInALargeFileIsOneItemThatPlays) {
  // Two small banks in the first 64000-byte block, loose sounds around them,
  // and a large bank whose sounds reach over several blocks.
  std::vector<std::vector<std::optional<testgen::PtSoundSpec>>> banks = {
      {Sound(1, 501, 1), Sound(2, 300, 2, 11025)},
      {std::nullopt, Sound(1, 1000, 3), std::nullopt, Sound(2, 28, 4)},
      {Sound(2, 30000, 5), Sound(1, 45001, 6, 44100), std::nullopt, Sound(2, 20000, 7)},
  };
  // Each bank adds two members, the bank and then a loose sound, so bank i is members[2 * i]; made
  // keeps each bank's bytes and its header offsets.
  std::vector<testgen::HeldMember> members;
  std::vector<testgen::BnkBank> made;
  for (size_t i = 0; i < banks.size(); ++i) {
    made.push_back(testgen::MakeBank(banks[i]));
    members.push_back({0, made.back().bytes});
    members.push_back({0, testgen::MakeEasFile(Sound(1, 200, 10 + uint32_t(i)))});  // loose: no item
  }
  // The expected bank starts below are read from members[2 * i].offset after this call, while
  // every offset is 0 when the member is added above.
  Bytes file = testgen::MakeBankHolder(members);
  // The file must run past the first 64000-byte block for the large bank to cross block borders.
  ASSERT_GT(file.size(), 64000u);
  std::vector<ExpectedItem> expected;
  // Empty slots give no item and do not move the header index, so bank 1 ({none, sound, none,
  // sound}) uses headers[0] and headers[1]; the three banks give 2 + 2 + 3 = 7 items.
  for (size_t i = 0; i < banks.size(); ++i) {
    size_t sound = 0;
    for (const auto& slot : banks[i]) {
      if (!slot) continue;
      uint32_t channels = slot->channels;
      // The frame count is the sample count divided by the channel count.
      uint32_t frames = uint32_t(slot->samples.size() / channels);
      expected.push_back({members[2 * i].offset, made[i].headers[sound++],
                          ReferenceBnk(testgen::EncodePtData(*slot), int(channels), frames, true)});
    }
  }

  PluginTestHost host({"rawfile.dll", "bnkdec.dll"});
  std::string path = host.File("sounds.viv", file);
  std::vector<NodePtr> nodes;
  scan::ScanProgress quiet;
  // Each found node gets its plug-ins bound and is then kept in a NodePtr, so the nodes can be
  // opened after the scan.
  scan::FileScanner scanner(host.Plugins(), host::ProbeSettings{}, quiet, [&](PlaylistNode* node) {
    host::BindNodePlugins(host.Plugins(), node);
    nodes.emplace_back(node);
  });
  EXPECT_EQ(scanner.ScanFile(path.c_str()), expected.size());
  ASSERT_EQ(nodes.size(), expected.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    PlaylistNode* node = nodes[i].get();
    EXPECT_EQ(node->Start, expected[i].bank) << i;
    // An item runs from its bank's start to the end of the file, not only to the end of the bank.
    EXPECT_EQ(node->Length, file.size() - expected[i].bank) << i;
    // The item's header offset within its bank travels as hex text in the data string.
    EXPECT_EQ(std::string(node->AudioDataString), common::HexText(expected[i].header)) << i;
    EXPECT_STREQ(node->AudioType, "BNK");
    OpenedItem item(host.Audio("BNK"), node);
    ASSERT_TRUE(item.Ok()) << i;
    EXPECT_TRUE(item.DecodeAll() == expected[i].pcm) << i;
  }
}

TEST(BnkdecScanTest, ABankOfOneFileGivesNoItemInTheNextFileOfTheSameSize) {
  // The bank's second entry points at a place without a PT header; the next
  // file, as long, holds a loose sound exactly there. The plain-file plug-in
  // opens both through handles of one size, often at one address.
  testgen::BnkBank bank = testgen::MakeBank({Sound(1, 40, 1), Sound(1, 40, 2)});
  Bytes loose = testgen::MakeEasFile(Sound(1, 50, 3));
  // The pointed-at place lies 100 bytes after the bank, in the 0x11 filler of the first file and
  // right at the loose sound in the second.
  const uint32_t pointed = uint32_t(bank.bytes.size() + 100);
  Bytes withBank = bank.bytes, withoutBank(pointed, 0x22);
  withBank.resize(pointed + loose.size() + 50, 0x11);
  // The second entry is the 4 bytes at 16; storing pointed - 16 there makes it lead to byte
  // pointed, as the comment above describes.
  common::StoreLe32(&withBank[16], pointed - 16);
  withoutBank.insert(withoutBank.end(), loose.begin(), loose.end());
  // Both files are padded to the same length, pointed + loose size + 50 bytes, so they can be
  // opened through handles of one size.
  withoutBank.resize(withBank.size(), 0x22);

  PluginTestHost host({"rawfile.dll", "bnkdec.dll"});
  const std::string first = host.File("first.viv", withBank), second = host.File("second.viv", withoutBank);
  std::vector<std::string> found;
  scan::ScanProgress quiet;
  scan::FileScanner scanner(host.Plugins(), host::ProbeSettings{}, quiet, [&](PlaylistNode* node) {
    found.push_back(node->ResourceName);
    // Only the names are kept; each node is freed at once, so no node outlives the scan that made
    // it.
    GlobalFree(node);
  });
  // Switching between the two files three times means anything held over from one scan would show
  // up in the next.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(scanner.ScanFile(first.c_str()), 1u) << round;
    EXPECT_EQ(scanner.ScanFile(second.c_str()), 0u) << round;
  }
  // Only the bank's own file ever gives an item, so the name is the first path three times.
  EXPECT_EQ(found, std::vector<std::string>(3, first));
}

TEST(BnkdecTest, SingleSoundFilesAreWholeItems) {
  PluginTestHost host({"rawfile.dll", "bnkdec.dll"});
  AudioFilePlugin& bnk = host.Audio("BNK");
  testgen::PtSoundSpec sound = Sound(2, 4410, 1, 44100);
  std::string path = host.File("one.eas", testgen::MakeEasFile(sound));
  NodePtr probed = host.ProbeFile(bnk, path);
  ASSERT_NE(probed, nullptr);
  // A single-sound file starts at 0 and needs no header offset, so its data string stays empty.
  EXPECT_EQ(probed->Start, 0u);
  EXPECT_STREQ(probed->AudioDataString, "");
  NodePtr node = host.Node("BNK", path);
  // 4410 frames at 44100 Hz are 100 ms.
  EXPECT_EQ(bnk.GetTime(node.get()), 100);
  OpenedItem item(bnk, node.get());
  ASSERT_TRUE(item.Ok());
  EXPECT_EQ(item.rate, 44100u);
  EXPECT_EQ(item.channels, 2);
  EXPECT_EQ(item.bits, 16);
  EXPECT_TRUE(item.DecodeAll() == ReferenceBnk(testgen::EncodePtData(sound), 2, 4410, true));
  // No seek function is offered.
  EXPECT_EQ(bnk.SeekTime, nullptr);
  // A whole bank is no item, and ProbeAt does not take a PT header outside a bank.
  std::string bankPath = host.File("b.bnk", testgen::MakeBank({sound}).bytes);
  EXPECT_EQ(host.ProbeFile(bnk, bankPath), nullptr);
  // Probing the single-sound file with the arguments 1 and 0 shows the verifying text but yields
  // no node.
  auto loose = host.ProbeAt(bnk, path, 1, 0);
  EXPECT_EQ(loose.node, nullptr);
  EXPECT_EQ(loose.texts, std::vector<std::string>{"Verifying BNK file section..."});
}

TEST(BnkdecTest, OpenErrors) {
  PluginTestHost host({"rawfile.dll", "bnkdec.dll"});
  AudioFilePlugin& bnk = host.Audio("BNK");
  testgen::PtSoundSpec adpcm = Sound(1, 100, 1);
  testgen::PtSoundSpec other = adpcm;
  other.compression = 0;
  Bytes quadro = testgen::MakeEasFile(adpcm);
  // With the 0x82 tag at 8, its count at 9 and the 4-byte big-endian value at 10 to 13, byte 13 is
  // the value's low byte, so the next line makes it 4 channels.
  ASSERT_EQ(quadro[8], 0x82);  // the channels value: 4 bytes big-endian
  quadro[13] = 4;
  testgen::BnkBank bank = testgen::MakeBank({adpcm});
  const struct {
    const char* name;
    Bytes bytes;
    const char* dataString;
    DWORD error;
    const char* text;
  } cases[] = {
      {"no PT header", Bytes(64, 1), "", 1, "This file is not a valid BNK audio file."},
      {"bank sound without its offset", bank.bytes, "", 1, "This file is not a valid BNK audio file."},
      {"bank sound at a wrong offset", bank.bytes, "3", 1, "This file is not a valid BNK audio file."},
      {"other compression", testgen::MakeEasFile(other), "", 5, "Compression of this BNK audio file is not supported."},
      {"four channels", quadro, "", 5, "Compression of this BNK audio file is not supported."},
  };
  // Every case reuses the path e.bnk with new bytes; a refused open must still leave an item that
  // closes with TRUE.
  for (const auto& c : cases) {
    NodePtr node = host.Node("BNK", host.File("e.bnk", c.bytes));
    // The data string is what points Open at a bank sound: empty for a single-sound file, the hex
    // header offset for a sound in a bank.
    std::strcpy(node->AudioDataString, c.dataString);
    OpenedItem item(bnk, node.get());
    SCOPED_TRACE(c.name);
    item.ExpectRefused(c.error, c.text);
    EXPECT_EQ(item.Close(), TRUE) << c.name;
  }
  // The same bank with the right offset does open, so the two bank cases above fail only because
  // of the offset they give.
  NodePtr good = host.Node("BNK", host.File("g.bnk", bank.bytes));
  std::strcpy(good->AudioDataString, common::HexText(bank.headers[0]).c_str());
  EXPECT_TRUE(OpenedItem(bnk, good.get()).Ok());
}

TEST(BnkdecTest, ClippingOptionIsReadAndWritten) {
  // The settings are given with UseClipping=Off; after unloading the file holds "off" in lower
  // case, which shows the value was read and then written back on unload.
  PluginTestHost host({"rawfile.dll", "bnkdec.dll"}, "[OWZ BNK Audio File Decoder]\r\nUseClipping=Off\r\n");
  host.Unload();
  char text[16] = {};
  GetPrivateProfileStringA("OWZ BNK Audio File Decoder", "UseClipping", "?", text, sizeof text, host.IniPath().c_str());
  EXPECT_STREQ(text, "off");
}

}  // namespace
}  // namespace kvl::test
