// The slots of mgidec.dll as the host calls them: ProbeFile and ProbeAt
// with the table position kept in the data string, Open from that position
// or by a fresh search, its errors, GetTime, decoding and seeking against
// the plain reference, and the options read in Init and written in Shutdown.
#include <gtest/gtest.h>

#include <cstring>

#include "plugins/common/data_string.h"
#include "plugins/common/little_endian.h"
#include "plugins/audio/frame/tests/audio_item.h"
#include "plugins/audio/mgidec/tests/mgi_reference.h"
#include "tests/support/plugin_test_host.h"
#include "tools/testgen/mgi_file.h"
#include "tools/testgen/test_signal.h"

namespace kvl::test {
namespace {

using Bytes = std::vector<uint8_t>;
// The options-file section, used to build the options text and to read back what Shutdown wrote.
constexpr const char* kSection = "OWZ MGI Audio File Decoder";

// Section 0 holds 2800 ADPCM frames (100 blocks) and 700 PCM frames, 3500 in all. Section 1 holds
// 1409 and section 2 holds 22401. The filler goes between header and table.
testgen::MgiFile SampleFile(Bytes filler = {}) {
  testgen::MgiFileSpec form;
  form.filler = std::move(filler);
  form.sections.push_back({testgen::MakeTestSignal(28 * 100, 2, 22050), testgen::MakeTestSignal(700, 2, 22050), 0});
  form.sections.push_back({testgen::MakeTestSignal(28 * 50, 2, 22050, 2), testgen::MakeTestSignal(9, 2, 22050), 1});
  form.sections.push_back({testgen::MakeTestSignal(28 * 800, 2, 22050, 3), testgen::MakeTestSignal(1, 2, 22050), 2});
  return testgen::MakeMgiFile(form);
}

// Puts key lines under the plug-in's section header, with CRLF line ends like the keys themselves.
std::string Ini(const std::string& keys) { return std::string("[") + kSection + "]\r\n" + keys; }

TEST(MgidecTest, ProbeFileKeepsTheTablePositionAndOpenUsesIt) {
  // Sixteen zero bytes put the table two zero pairs after the header, so the search has to step
  // over them.
  testgen::MgiFile file = SampleFile(Bytes(16, 0));
  Bytes expected = ReferenceMgi(file.bytes, file.table_position, true);
  // Default options, StorePos=off (the probe leaves the data string empty) and CheckThoroughly=off
  // must all play the same bytes.
  for (const char* keys : {"", "StorePos=off\r\n", "CheckThoroughly=off\r\n"}) {
    PluginTestHost host({"rawfile.dll", "mgidec.dll"}, Ini(keys));
    AudioFilePlugin& mgi = host.Audio("MGI");
    std::string path = host.File("a.mgi", file.bytes);
    NodePtr probed = host.ProbeFile(mgi, path);
    ASSERT_NE(probed, nullptr) << keys;
    EXPECT_EQ(probed->Start, 0u);
    EXPECT_EQ(probed->Length, file.bytes.size());
    bool stored = std::strcmp(keys, "StorePos=off\r\n") != 0;
    EXPECT_EQ(std::string(probed->AudioDataString), stored ? common::HexText(file.table_position) : "") << keys;

    NodePtr node = host.Node("MGI", path);
    // A fresh node that gets only the probed data string, so Open takes the table position from
    // that text when there is one.
    std::strcpy(node->AudioDataString, probed->AudioDataString);
    OpenedItem item(mgi, node.get());
    ASSERT_TRUE(item.Ok()) << keys;
    EXPECT_EQ(item.rate, 22050u);
    EXPECT_EQ(item.channels, 2);
    EXPECT_EQ(item.bits, 16);
    EXPECT_TRUE(item.DecodeAll() == expected) << keys;
    // Rounds to nearest. 27310 frames are 109240 bytes, and (109240000 + 44100) / 88200 gives 1239
    // ms.
    EXPECT_EQ(mgi.GetTime(node.get()), LONG((expected.size() * 1000 + 44100) / 88200)) << keys;
  }
}

TEST(MgidecTest, ProbeAtFindsEmbeddedFilesUpToTheirAudioEnd) {
  testgen::MgiFile file = SampleFile();
  // 777 bytes of 0x11 come before the file and 300 of 0x22 after it. The item found must start at
  // 777 and stop at the audio end, not at the container's end.
  Bytes container(777, 0x11);
  container.insert(container.end(), file.bytes.begin(), file.bytes.end());
  container.insert(container.end(), 300, 0x22);
  PluginTestHost host({"rawfile.dll", "mgidec.dll"});
  AudioFilePlugin& mgi = host.Audio("MGI");
  std::string path = host.File("big.dat", container);
  auto found = host.ProbeAt(mgi, path, 0, 777);
  ASSERT_NE(found.node, nullptr);
  EXPECT_EQ(found.node->Start, 777u);
  EXPECT_EQ(found.node->Length, file.audio_end);
  EXPECT_EQ(found.next, 777u + file.audio_end);
  EXPECT_EQ(std::string(found.node->AudioDataString), common::HexText(file.table_position));
  EXPECT_EQ(found.texts, (std::vector<std::string>{"Verifying MGI file...", "MGI file correct."}));

  // Only index 0 finds anything here. Index 1 returns no node and no text, while offset 778 starts
  // verifying and then fails.
  auto wrongIndex = host.ProbeAt(mgi, path, 1, 777);
  EXPECT_EQ(wrongIndex.node, nullptr);
  EXPECT_TRUE(wrongIndex.texts.empty());
  auto notHere = host.ProbeAt(mgi, path, 0, 778);
  EXPECT_EQ(notHere.node, nullptr);
  EXPECT_EQ(notHere.texts, std::vector<std::string>{"Verifying MGI file..."});

  // The item found plays as the whole file does.
  NodePtr node = host.Node("MGI", path, found.node->Start, found.node->Length);
  std::strcpy(node->AudioDataString, found.node->AudioDataString);
  OpenedItem item(mgi, node.get());
  ASSERT_TRUE(item.Ok());
  // The reference gets only the item's bytes, the same span the node covers.
  Bytes cut(file.bytes.begin(), file.bytes.begin() + file.audio_end);
  EXPECT_TRUE(item.DecodeAll() == ReferenceMgi(cut, file.table_position, true));
}

TEST(MgidecTest, ABadLastDescriptorPassesAQuickProbeButNotOpen) {
  testgen::MgiFile file = SampleFile();
  Bytes bytes = file.bytes;
  // Record 3 starts at table_position + 4 + 36. Its +8 field is the decoded size, which is 0 in a
  // good end marker.
  common::StoreLe32(&bytes[file.table_position + 4 + 36 + 8], 1234);  // the end marker's size
  // A thorough probe refuses the file and a quick probe accepts it. Open refuses it either way
  // with error 1, so its end marker check does not depend on CheckThoroughly.
  for (bool thorough : {true, false}) {
    PluginTestHost host({"rawfile.dll", "mgidec.dll"}, Ini(thorough ? "" : "CheckThoroughly=off\r\n"));
    AudioFilePlugin& mgi = host.Audio("MGI");
    std::string path = host.File("bad.mgi", bytes);
    EXPECT_EQ(host.ProbeAt(mgi, path, 0, 0).node != nullptr, !thorough);
    EXPECT_EQ(host.ProbeFile(mgi, path) != nullptr, !thorough);
    OpenedItem item(mgi, host.Node("MGI", path).get());
    EXPECT_FALSE(item.Ok());
    EXPECT_EQ(item.Error(), KVL_PLUGIN_ERROR(1));
  }
}

TEST(MgidecTest, OpenErrors) {
  PluginTestHost host({"rawfile.dll", "mgidec.dll"});
  AudioFilePlugin& mgi = host.Audio("MGI");
  testgen::MgiFile file = SampleFile();
  Bytes countTooLarge = file.bytes;
  // A count of 0x01000000 records needs a far longer table than the file holds, which gives error
  // 4 rather than error 1.
  common::StoreLe32(&countTooLarge[file.table_position], 0x01000000);
  std::string tableText = common::HexText(file.table_position);
  // The data string "4" points the header reader at offset 4, where the field is 0. It is refused
  // with error 1, just like a file that is not MGI.
  const struct {
    const char* name;
    Bytes bytes;
    const char* dataString;
    DWORD error;
    const char* text;
  } cases[] = {
      {"not MGI", Bytes(100, 7), "", 1, "This file is not a valid MGI audio file."},
      {"stored position that no longer fits", file.bytes, "4", 1, "This file is not a valid MGI audio file."},
      {"table beyond the item", countTooLarge, tableText.c_str(), 4, "Failed to allocate or read MGI section descriptors table."},
  };
  for (const auto& c : cases) {
    NodePtr node = host.Node("MGI", host.File("e.mgi", c.bytes));
    std::strcpy(node->AudioDataString, c.dataString);
    OpenedItem item(mgi, node.get());
    SCOPED_TRACE(c.name);
    item.ExpectRefused(c.error, c.text);
    // Even after a refused Open, Close returns TRUE and GetTime returns -1 for the node.
    EXPECT_EQ(item.Close(), TRUE) << c.name;
    EXPECT_EQ(mgi.GetTime(node.get()), -1) << c.name;
  }
}

TEST(MgidecTest, SeekTimeGoesToTheSectionStart) {
  PluginTestHost host({"rawfile.dll", "mgidec.dll"});
  AudioFilePlugin& mgi = host.Audio("MGI");
  ASSERT_NE(mgi.SeekTime, nullptr);
  testgen::MgiFile file = SampleFile();
  NodePtr node = host.Node("MGI", host.File("s.mgi", file.bytes));
  OpenedItem item(mgi, node.get());
  ASSERT_TRUE(item.Ok());
  // Section 0 lasts 3500 frames (158 ms), section 1 1409 frames.
  mgi.SeekTime(item.Stream(), 200);
  EXPECT_TRUE(item.DecodeAll() == ReferenceMgi(file.bytes, file.table_position, true, 1));
  mgi.SeekTime(item.Stream(), 500);
  EXPECT_TRUE(item.DecodeAll() == ReferenceMgi(file.bytes, file.table_position, true, 2));
}

TEST(MgidecTest, OptionsAreReadAndWritten) {
  // Only CheckUnknown1 and UseClipping are set. Unload runs Shutdown, which writes all nine keys
  // and leaves the rest at their defaults.
  PluginTestHost host({"rawfile.dll", "mgidec.dll"}, Ini("CheckUnknown1=on\r\nUseClipping=OFF\r\n"));
  host.Unload();
  const struct {
    const char* key;
    const char* value;
  } saved[] = {{"CheckUnknown1", "on"},  {"CheckUnknown2", "off"},  {"CheckSecNum", "on"},
               {"CheckDataStart", "on"}, {"CheckSecIndices", "on"}, {"CheckLastSec", "on"},
               {"StorePos", "on"},       {"CheckThoroughly", "on"}, {"UseClipping", "off"}};
  for (const auto& s : saved) {
    char text[16] = {};
    // The "?" default exposes any key that Shutdown did not write. UseClipping=OFF comes back as
    // lower-case "off".
    GetPrivateProfileStringA(kSection, s.key, "?", text, sizeof text, host.IniPath().c_str());
    EXPECT_STREQ(text, s.value) << s.key;
  }
}

}  // namespace
}  // namespace kvl::test
