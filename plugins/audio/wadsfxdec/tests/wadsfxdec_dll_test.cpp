// wadsfxdec.dll through its descriptor and through kvlcli: lumps of
// generated WAD files found, timed and decoded, what scanning finds under
// DisableSearch and CheckRate, Config's OK rewriting the ID-string count.
#include <gtest/gtest.h>

#include <cstring>

#include "plugins/audio/frame/tests/audio_item.h"
#include "tests/support/dialog_driver.h"
#include "plugins/audio/frame/tests/probe_lines.h"
#include "plugins/audio/wadsfxdec/tests/wad_lump.h"
#include "tests/support/plugin_test_host.h"
#include "tools/testgen/archive_builder.h"

namespace kvl::test {
namespace {

// Section of the WAD archive plug-in with its AskSelect and AddIndex options off.
const std::string kWadIni = "[OWZ WAD Resource File Plug-In]\r\nAskSelect=off\r\nAddIndex=off\r\n";
// Section header for this plug-in's own options, to which each test appends its settings.
const std::string kSection = "[OWZ WADSFX Audio File Plug-In]\r\n";

// A lump's samples are the bytes after its 8-byte header.
std::vector<uint8_t> Samples(const std::vector<uint8_t>& lump) { return {lump.begin() + 8, lump.end()}; }

TEST(WadsfxDll, TheIdStringCountAfterInitFollowsDisableSearch) {
  for (const char* value : {"", "on", "off", "OFF"}) {
    // The empty value writes no ini text at all, testing the default.
    std::string ini = *value ? kSection + "DisableSearch=" + value + "\r\n" : "";
    PluginTestHost host({"rawfile.dll", "wadsfxdec.dll"}, ini);
    AudioFilePlugin& d = host.Audio("WADSFX");
    bool searching = std::string(value) == "off" || std::string(value) == "OFF";
    // Only "off", in either case, gives one ID string. The default and "on" give none, while the
    // table still holds the 2-byte word 03 00.
    EXPECT_EQ(d.IdCount, searching ? 1u : 0u) << value;
    ASSERT_NE(d.IdTable, nullptr);
    EXPECT_EQ(d.IdTable[0].Length, 2u);
    EXPECT_EQ(std::memcmp(d.IdTable[0].Bytes, "\x03\x00", 2), 0);
  }
}

TEST(WadsfxDll, ConfigOkSetsTheIdStringCountAsInitDoes) {
  PluginTestHost host({"rawfile.dll", "wadsfxdec.dll"});
  AudioFilePlugin& d = host.Audio("WADSFX");
  auto config = [&](const std::function<void(HWND)>& drive) {
    EXPECT_TRUE(DriveDialog("WADSFX Plug-In Configuration", drive, [&] { d.Config(nullptr); }));
  };
  config([](HWND dialog) {
    // Both boxes start checked. Unchecking 1006 and pressing OK sets the count to 1, just as
    // DisableSearch=off does at init.
    EXPECT_TRUE(IsChecked(dialog, 1006));
    EXPECT_TRUE(IsChecked(dialog, 1007));
    SetChecked(dialog, 1006, false);
    PressButton(dialog, IDOK);
  });
  EXPECT_EQ(d.IdCount, 1u);
  config([](HWND dialog) {
    SetChecked(dialog, 1006, true);
    // Cancel discards the change, so the count stays 1.
    PressButton(dialog, IDCANCEL);
  });
  EXPECT_EQ(d.IdCount, 1u);
  config([](HWND dialog) {
    PressButton(dialog, 1008);  // "De&faults" checks both boxes
    PressButton(dialog, IDOK);
  });
  EXPECT_EQ(d.IdCount, 0u);
}

TEST(WadsfxDll, LumpsOfAWadAreFoundTimedAndDecoded) {
  // Only the pistol and door lumps are valid items. TEXTURE1 is no sound; DSODD has a byte past
  // its samples; DSLOW's rate is under 7000; DSSHORT is just four bytes.
  std::vector<uint8_t> pistol = WadLump(11025, 1000), door = WadLump(22050, 30001), odd = WadLump(11025, 10, 1);
  std::vector<testgen::ArchiveMember> members = {
      {"DSPISTOL", pistol}, {"TEXTURE1", {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {"DSDOOR", door},
      {"DSODD", odd},       {"DSLOW", WadLump(6999, 10)},           {"DSSHORT", {3, 0, 0x11, 0x2B}}};
  PluginTestHost host({"rawfile.dll", "wadarc.dll", "wadsfxdec.dll"}, kWadIni);
  std::string wad = host.File("sounds.wad", testgen::BuildArchive(testgen::ArchiveKind::Wad, members));
  ProcessResult probe = host.Kvlcli("probe \"" + wad + "\"");
  ASSERT_EQ(probe.exitCode, 0u) << probe.err;
  // Lengths are samples + 8 (1008, 30009). The times are 1000/11025 s, about 91 ms, and
  // 30001/22050 s, about 1361 ms.
  EXPECT_EQ(Lines(probe.out), (std::vector<std::string>{"WADSFX\tWAD\tDSPISTOL\t0\t1008\t91\tDSPISTOL",
                                                         "WADSFX\tWAD\tDSDOOR\t0\t30009\t1361\tDSDOOR"}));
  const struct {
    int item;
    const std::vector<uint8_t>& lump;
    uint32_t rate;
  } items[] = {{1, pistol, 11025}, {2, door, 22050}};
  for (const auto& item : items) {
    // Items are taken by their position in the listing, 1 and 2.
    WaveContents wave = KvlcliDecodedItem(host, wad, item.item);
    EXPECT_EQ(wave.rate, item.rate);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.bits, 8);
    EXPECT_TRUE(wave.data == Samples(item.lump)) << item.item;
  }
}

TEST(WadsfxDll, ALumpOf65536SamplesOrMoreIsListedTimedAndDecodedWhole) {
  std::vector<uint8_t> longLump = WadLump(22050, 70000, 0, 3, 1);  // the count's high half is 1
  PluginTestHost host({"rawfile.dll", "wadarc.dll", "wadsfxdec.dll"}, kWadIni);
  std::string wad = host.File("long.wad", testgen::BuildArchive(testgen::ArchiveKind::Wad,
                                                                {{"DSLONG", longLump}, {"DSPISTOL", WadLump(11025, 1000)}}));
  ProcessResult probe = host.Kvlcli("probe \"" + wad + "\"");
  ASSERT_EQ(probe.exitCode, 0u) << probe.err;
  EXPECT_EQ(Lines(probe.out), (std::vector<std::string>{"WADSFX\tWAD\tDSLONG\t0\t70008\t3175\tDSLONG",
                                                         "WADSFX\tWAD\tDSPISTOL\t0\t1008\t91\tDSPISTOL"}));
  WaveContents wave = KvlcliDecodedItem(host, wad, 1);
  EXPECT_EQ(wave.rate, 22050u);
  EXPECT_TRUE(wave.data == Samples(longLump)) << wave.data.size();

  // The same lump as a file of its own: ProbeFile, GetTime, SeekTime.
  AudioFilePlugin& d = host.Audio("WADSFX");
  std::string sfx = host.File("long.sfx", longLump);
  NodePtr probed = host.ProbeFile(d, sfx);
  ASSERT_NE(probed, nullptr);
  EXPECT_EQ(probed->Length, 70008u);
  NodePtr node = host.Node("WADSFX", sfx);
  EXPECT_EQ(d.GetTime(node.get()), 3175);
  OpenedItem item(d, node.get());
  ASSERT_TRUE(item.Ok());
  // 3000 ms at 22050 Hz is sample 66150, so decoding resumes 8 + 66150 bytes into the lump.
  d.SeekTime(item.Stream(), 3000);
  EXPECT_TRUE(item.DecodeAll() == std::vector<uint8_t>(longLump.begin() + 8 + 66150, longLump.end()));

  // Scanning keeps to counts below 65536: the lump inside a larger file is not found.
  PluginTestHost scanning({"rawfile.dll", "wadsfxdec.dll"}, kSection + "DisableSearch=off\r\nCheckRate=off\r\n");
  std::vector<uint8_t> level(100, 0x55);
  level.insert(level.end(), longLump.begin(), longLump.end());
  level.insert(level.end(), 100, 0x55);
  std::string levelPath = scanning.File("level.dat", level);
  ExpectProbeAt(scanning, scanning.Audio("WADSFX"), levelPath, 0, 100, 0, {"Verifying WADSFX file..."});
  ProcessResult scan = scanning.Kvlcli("scan \"" + levelPath + "\"");
  std::vector<std::string> lines = Lines(scan.out);
  ASSERT_FALSE(lines.empty()) << scan.err;
  // The tab-separated fields are type, container, an empty name, offset, length and time; no line
  // may report offset 100.
  for (const std::string& line : lines) EXPECT_EQ(line.find("\t\t100\t"), std::string::npos) << line;
}

TEST(WadsfxDll, OpenChecksTheWholeItemAndSeekTimeMovesToTheSample) {
  PluginTestHost host({"rawfile.dll", "wadsfxdec.dll"});
  AudioFilePlugin& d = host.Audio("WADSFX");
  std::vector<uint8_t> second = WadLump(11025, 11025);
  std::string good = host.File("second.sfx", second);
  std::string longer = host.File("longer.sfx", WadLump(11025, 100, 1));
  std::string slow = host.File("slow.sfx", WadLump(8000, 100));

  NodePtr node = host.Node("WADSFX", good);
  EXPECT_EQ(d.GetTime(node.get()), 1000);
  OpenedItem item(d, node.get());
  ASSERT_TRUE(item.Ok());
  EXPECT_EQ(item.rate, 11025u);
  d.SeekTime(item.Stream(), 500);
  std::vector<uint8_t> rest = item.DecodeAll(777);
  // 500 ms at 11025 Hz is 5512.5 samples, rounded to 5513, plus the 8 header bytes gives 5521. The
  // call size of 777 divides neither value.
  EXPECT_TRUE(rest == std::vector<uint8_t>(second.begin() + 5521, second.end())) << rest.size();
  d.SeekTime(item.Stream(), 5000);  // beyond the end
  // A time past the 1000 ms lump leaves nothing to decode.
  EXPECT_TRUE(item.DecodeAll().empty());

  NodePtr longNode = host.Node("WADSFX", longer);
  OpenedItem refused(d, longNode.get());
  // One byte past the samples: Open, GetTime and ProbeFile all refuse the file.
  EXPECT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Error(), 0x20000001u);
  EXPECT_EQ(d.GetTime(longNode.get()), -1);
  EXPECT_FALSE(host.ProbeFile(d, longer));
  EXPECT_TRUE(host.ProbeFile(d, slow));  // the rate check is for scanning only
  // Null arguments are refused without a crash.
  EXPECT_EQ(d.Open(nullptr, nullptr, nullptr, nullptr), FALSE);
}

// A file with lumps inside: one at 11025 Hz, one at 8000 Hz and, at its
// end, one whose samples would run past the file.
std::vector<uint8_t> FileWithLumps() {
  // Layout: the 11025 Hz lump at 300 (508 bytes), 50 filler bytes, the 8000 Hz lump at 858 (308
  // bytes), 20 filler bytes, then the cut lump at 1186.
  std::vector<uint8_t> bytes(300, 0x55);
  auto append = [&](const std::vector<uint8_t>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); };
  append(WadLump(11025, 500));
  append(std::vector<uint8_t>(50, 0x55));
  append(WadLump(8000, 300));
  append(std::vector<uint8_t>(20, 0x55));
  std::vector<uint8_t> cut = WadLump(22050, 400);
  // The header plus 100 of its 400 samples, so its samples would run past the file.
  cut.resize(108);
  append(cut);
  return bytes;
}

TEST(WadsfxDll, DisableSearchAndCheckRateDecideWhatScanningFinds) {
  const struct {
    std::string options;
    std::vector<std::string> found;
  } cases[] = {
      {"", {}},
      {"DisableSearch=on\r\nCheckRate=off\r\n", {}},
      {"DisableSearch=off\r\n", {"WADSFX\tPLAIN\t\t300\t508\t45\t"}},
      {"DisableSearch=off\r\nCheckRate=off\r\n",
       {"WADSFX\tPLAIN\t\t300\t508\t45\t", "WADSFX\tPLAIN\t\t858\t308\t38\t"}},
  };
  for (const auto& c : cases) {
    PluginTestHost host({"rawfile.dll", "wadsfxdec.dll"}, kSection + c.options);
    std::string path = host.File("level.dat", FileWithLumps());
    ProcessResult scan = host.Kvlcli("scan \"" + path + "\"");
    std::vector<std::string> lines = Lines(scan.out);
    ASSERT_FALSE(lines.empty()) << scan.err;
    // The last line summarises the count; the exit code is 1 only when nothing was found.
    EXPECT_EQ(lines.back(), c.found.empty() ? "Found no files." : "Found " + std::to_string(c.found.size()) + " files.");
    lines.pop_back();
    ASSERT_EQ(lines.size(), c.found.size()) << c.options << scan.out;
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, c.found[i].size()), c.found[i]) << c.options;
    EXPECT_EQ(scan.exitCode, c.found.empty() ? 1u : 0u);
  }
}

}  // namespace
}  // namespace kvl::test
