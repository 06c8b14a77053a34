// The slots of xadec.dll as the host calls them: Open's errors, the PCM
// format it reports, GetTime, ProbeFile, ProbeAt and its length, and the
// options read in Init and written in Shutdown.
#include <gtest/gtest.h>

#include "plugins/common/little_endian.h"
#include "plugins/common/mul_div.h"
#include "plugins/audio/frame/tests/audio_item.h"
#include "plugins/audio/xadec/xa_length.h"
#include "tests/support/plugin_test_host.h"
#include "tools/testgen/test_signal.h"
#include "tools/testgen/xa_file.h"

namespace kvl::test {
namespace {

// Encodes `frames` frames of the test signal as a sound or music file.
std::vector<uint8_t> XaFile(uint16_t channels, uint32_t frames, bool music = false, uint32_t rate = 22050) {
  testgen::XaFileSpec wanted;
  wanted.music = music;
  wanted.channels = channels;
  wanted.sample_rate = rate;
  return testgen::EncodeXaFile(wanted, testgen::MakeTestSignal(frames, channels, rate, 3));
}

// A header field changed after the file was made.
std::vector<uint8_t> Patched(std::vector<uint8_t> file, size_t at, uint16_t value) {
  // Stores 16 bits little-endian at byte `at`.
  common::StoreLe16(&file[at], value);
  return file;
}

// Reads a key from the plug-in's own section of the INI file.
std::string ReadIni(const std::string& ini, const char* key) { return IniText(ini, "OWZ XA Audio File Decoder", key); }

TEST(XadecTest, OpenRefusesBadHeadersWithItsMessageAndReports16Bits) {
  PluginTestHost host({"rawfile.dll", "xadec.dll"});
  AudioFilePlugin& xa = host.Audio("XA");
  // Each rejected file below changes one thing in this good stereo file.
  auto good = XaFile(2, 3000);
  auto fourthByte = good;
  fourthByte[3] = 'x';
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } rejected[] = {
      {"tag XAI with a nonzero fourth byte", fourthByte},
      {"three channels", Patched(good, 10, 3)},
      {"24 bytes cut short", std::vector<uint8_t>(good.begin(), good.begin() + 23)},
  };
  for (const auto& c : rejected) {
    auto node = host.Node("XA", host.File("bad.xa", c.bytes));
    OpenedItem item(xa, node.get());
    SCOPED_TRACE(c.name);
    // Open fails with code 1 and this message, and Close still returns TRUE.
    item.ExpectRefused(1, "This file is not a valid XA audio file.");
    EXPECT_EQ(item.Close(), TRUE) << c.name;
  }
  // A header stating 8 bits (consistent with its align and byte rate)
  // still decodes to 16-bit samples, and Open says so.
  auto eightBits = Patched(Patched(good, 22, 8), 20, 2);
  common::StoreLe32(&eightBits[16], 22050 * 2);
  OpenedItem item(xa, host.Node("XA", host.File("8.xa", eightBits)).get());
  ASSERT_TRUE(item.Ok());
  EXPECT_EQ(item.rate, 22050u);
  EXPECT_EQ(item.channels, 2);
  EXPECT_EQ(item.bits, 16);
  // The plug-in provides no SeekTime slot.
  EXPECT_EQ(xa.SeekTime, nullptr);
}

TEST(XadecTest, TimeAndProbingFollowTheHeader) {
  PluginTestHost host({"rawfile.dll", "xadec.dll"});
  AudioFilePlugin& xa = host.Audio("XA");
  auto mono = XaFile(1, 44100, false, 22050);
  auto stereo = XaFile(2, 5000, true, 11025);
  uint32_t monoSize = common::LoadLe32(&mono[4]);
  EXPECT_EQ(xa.GetTime(host.Node("XA", host.File("m.xa", mono)).get()),
            LONG(common::MulDivRound(8000, monoSize, 22050 * 16)));
  // 40 zero bytes carry no valid header, and a null node also gives -1.
  EXPECT_EQ(xa.GetTime(host.Node("XA", host.File("j.xa", std::vector<uint8_t>(40, 0))).get()), -1);
  EXPECT_EQ(xa.GetTime(nullptr), -1);

  auto node = host.ProbeFile(xa, host.File("s.xa", stereo));
  ASSERT_TRUE(node);
  EXPECT_EQ(node->Length, stereo.size());
  // A header with 0 channels is not probed as XA.
  EXPECT_FALSE(host.ProbeFile(xa, host.File("t.xa", Patched(stereo, 10, 0))));

  // Embedded: an output size that ends inside a block counts that block's
  // header bytes only.
  auto partial = stereo;
  // 1128 stereo output bytes are 10 blocks of 112 plus 8. The length is 24 + 300 + 2, where the
  // partial block counts only its one header byte per channel.
  common::StoreLe32(&partial[4], 56 * 2 * 10 + 8);
  std::vector<uint8_t> file = partial;
  // 777 filler bytes put the header at offset 777 of the scanned file.
  file.insert(file.begin(), 777, 0x55);
  const std::vector<std::string> accepted = {"Verifying XA file...", "XA file correct."};
  const struct {
    const char* name;
    // Index 1 selects the "XAJ" ID entry. Index 2 lies past the table's two entries, so nothing is
    // shown.
    DWORD index, offset, length;  // length 0: not accepted
    std::vector<std::string> texts;
  } cases[] = {
      {"XAJ found", 1, 777, 30 * 10 + 2 + 24, accepted},
      {"index of no ID string", 2, 777, 0, {}},
      {"no header there", 0, 100, 0, {"Verifying XA file..."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectProbeAt(host, xa, host.File("scan.bin", file), c.index, c.offset, c.length, c.texts);
  }
}

TEST(XadecTest, InitReadsOffOnlyFromOffAndShutdownWritesEveryOption) {
  // CheckTag decides whether a header with format tag 0 is accepted.
  auto tagZero = Patched(XaFile(1, 2000), 8, 0);
  const struct {
    const char* ini;
    bool accepted;
  } cases[] = {
      {"", true},  // default off
      {"CheckTag=on", false},
      {"CheckTag=OFF", true},
      {"CheckTag=oFf", true},
      {"CheckTag=", false},
      {"CheckTag=no", false},
  };
  // An absent key keeps the default off. Only "off" in any letter case turns the check off; an
  // empty or other value turns it on.
  for (const auto& c : cases) {
    PluginTestHost host({"rawfile.dll", "xadec.dll"}, std::string("[OWZ XA Audio File Decoder]\r\n") + c.ini + "\r\n");
    EXPECT_EQ(host.ProbeFile(host.Audio("XA"), host.File("z.xa", tagZero)) != nullptr, c.accepted) << c.ini;
    // Unloading runs Shutdown, which writes the options back.
    host.Unload();
    // The written value is the setting that was in effect.
    EXPECT_EQ(ReadIni(host.IniPath(), "CheckTag"), c.accepted ? "off" : "on") << c.ini;
    const char* defaultsOn[] = {"CheckChannels", "CheckRate", "CheckAvgRate", "CheckAlign", "CheckBits", "UseClipping"};
    // Every other option defaults to on and is written as well.
    for (const char* key : defaultsOn) EXPECT_EQ(ReadIni(host.IniPath(), key), "on") << key;
  }
}

TEST(XadecTest, TheExportedDescriptorWorksWithoutAnIniPath) {
  TempDir dir;
  // The DLL is loaded directly from a copy, without the test host.
  CopyFiles(DistDir() + "Plugins\\", dir.Path(), {"xadec.dll"});
  HMODULE module = LoadLibraryA(dir.File("xadec.dll").c_str());
  ASSERT_NE(module, nullptr);
  auto get = reinterpret_cast<GetAudioFilePluginFn>(reinterpret_cast<void*>(GetProcAddress(module, KVL_AUDIO_EXPORT_NAME)));
  ASSERT_NE(get, nullptr);
  AudioFilePlugin* xa = get();
  EXPECT_EQ(xa->Version, 0x100u);
  EXPECT_EQ(xa->Flags, 1u);
  EXPECT_STREQ(xa->Description, "OWZ XA Audio File Decoder");
  EXPECT_STREQ(xa->TypeName, "XA");
  ASSERT_EQ(xa->IdCount, 2u);
  // The second ID entry is "XAJ" with its zero byte, 4 bytes long.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(xa->IdTable[1].Bytes), xa->IdTable[1].Length),
            std::string("XAJ\0", 4));
  xa->Instance = module;
  // With a null IniPath, Init and Shutdown must still return.
  xa->IniPath = nullptr;
  xa->Init();
  xa->Shutdown();
  // ProbeAt given null arguments returns null.
  EXPECT_EQ(xa->ProbeAt(nullptr, nullptr, 0, 0, nullptr), nullptr);
  FreeLibrary(module);
}

}  // namespace
}  // namespace kvl::test
