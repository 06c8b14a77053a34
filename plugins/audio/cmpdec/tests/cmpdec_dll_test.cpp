// The slots of cmpdec.dll as the host calls them: Open's errors and the PCM
// format it reports, Decode under the options read from the INI file,
// GetTime, ProbeFile, ProbeAt, and the options written by Shutdown.
#include <gtest/gtest.h>

#include "plugins/common/little_endian.h"
#include "plugins/common/mul_div.h"
#include "plugins/audio/frame/tests/audio_item.h"
#include "plugins/audio/frame/tests/ima_reference.h"
#include "tests/support/plugin_test_host.h"
#include "tools/testgen/cmp_file.h"
#include "tools/testgen/test_signal.h"

namespace kvl::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The section name is the plug-in's description, under which the frame loads and saves the
// options.
constexpr const char* kSection = "[OWZ CMP Audio File Decoder]\r\n";

Bytes CmpFile(uint32_t samples, uint16_t bits = 16, uint32_t rate = 22050) {
  return testgen::EncodeCmpFile({rate, bits}, testgen::MakeTestSignal(samples, 1, rate, 5));
}

// Offset 12 is the bits field. At offset 8 this writes the low half of the 32-bit rate, which sets
// the whole rate when its high half is zero.
Bytes Patched16(Bytes file, size_t at, uint16_t value) {
  common::StoreLe16(&file[at], value);
  return file;
}

std::string ReadIni(const std::string& ini, const char* key) { return IniText(ini, "OWZ CMP Audio File Decoder", key); }

TEST(CmpdecTest, OpenRefusesBadHeadersAndReportsTheBitsDecodeWrites) {
  PluginTestHost host({"rawfile.dll", "cmpdec.dll"});
  AudioFilePlugin& cmp = host.Audio("CMP");
  Bytes good = CmpFile(1001);
  Bytes magic = good;
  magic[0] = 'G';
  const struct {
    const char* name;
    Bytes bytes;
  } rejected[] = {
      {"magic", magic},
      {"17 bits", Patched16(good, 12, 17)},
      {"13 bytes", Bytes(good.begin(), good.begin() + 13)},
  };
  for (const auto& c : rejected) {
    // Each bad file is refused with message id 1 and its text.
    OpenedItem item(cmp, host.Node("CMP", host.File("bad.cmp", c.bytes)).get());
    SCOPED_TRACE(c.name);
    item.ExpectRefused(1, "This file is not a valid CMP audio file.");
  }
  const struct {
    uint16_t header_bits, reported_bits;
  } formats[] = {{16, 16}, {12, 16}, {8, 8}};
  for (const auto& f : formats) {
    Bytes file = Patched16(good, 12, f.header_bits);
    OpenedItem item(cmp, host.Node("CMP", host.File("ok.cmp", file)).get());
    ASSERT_TRUE(item.Ok()) << f.header_bits;
    EXPECT_EQ(item.rate, 22050u);
    EXPECT_EQ(item.channels, 1);
    EXPECT_EQ(item.bits, f.reported_bits);
    // With no INI the data start is 0x45 and the tail is decoded too.
    Bytes data(file.begin() + 0x45, file.end());
    auto samples = ImaReference{}.Mono(data, true);
    EXPECT_TRUE(item.DecodeAll(1000) == (f.reported_bits == 8 ? ImaReference::Pcm8(samples)
                                                              : ImaReference::Pcm16(samples)));
  }
  // CmpFormat has no Seek, so the frame leaves the SeekTime slot null.
  EXPECT_EQ(cmp.SeekTime, nullptr);
}

TEST(CmpdecTest, DecodeAndTimeFollowTheOptions) {
  Bytes file = CmpFile(3001);
  const struct {
    const char* ini;
    uint32_t start;
    bool skip_tail, clip, enhance;
    const char* saved_start;
  } cases[] = {
      {"", 0x45, false, true, false, "0x45"},
      {"DataStart=0xE", 0xE, false, true, false, "0xE"},
      {"DataStart=0x12\r\nSkipTail=on", 0x12, true, true, false, "0x12"},
      {"DataStart=0xe", 0x45, false, true, false, "0x45"},  // letter case counts
      {"DataStart=18", 0x45, false, true, false, "0x45"},
      {"UseClipping=off\r\nUseEnhancement=on\r\nSkipTail=yes", 0x45, true, false, true, "0x45"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    PluginTestHost host({"rawfile.dll", "cmpdec.dll"}, std::string(kSection) + c.ini + "\r\n");
    AudioFilePlugin& cmp = host.Audio("CMP");
    std::string path = host.File("a.cmp", file);
    Bytes data(file.begin() + c.start, file.end() - (c.skip_tail ? 17 : 0));
    ImaReference ref{c.clip, c.enhance};
    {
      OpenedItem item(cmp, host.Node("CMP", path).get());
      ASSERT_TRUE(item.Ok());
      EXPECT_TRUE(item.DecodeAll(4097) == ImaReference::Pcm16(ref.Mono(data, true)));
    }
    // Two samples per coded byte give bytes × 2000 / 22050 ms, rounded to nearest.
    EXPECT_EQ(cmp.GetTime(host.Node("CMP", path).get()), LONG(common::MulDivRound(2000, uint32_t(data.size()), 22050)));
    // Unloading runs Shutdown, which writes every option to the INI file.
    host.Unload();
    EXPECT_EQ(ReadIni(host.IniPath(), "DataStart"), c.saved_start);
    EXPECT_EQ(ReadIni(host.IniPath(), "SkipTail"), c.skip_tail ? "on" : "off");
    // CheckBits is in no case's INI, so its default "on" is written.
    EXPECT_EQ(ReadIni(host.IniPath(), "CheckBits"), "on");
    EXPECT_EQ(ReadIni(host.IniPath(), "UseEnhancement"), c.enhance ? "on" : "off");
  }
}

TEST(CmpdecTest, TimeFollowsTheBytesDecodedNotALyingLengthField) {
  PluginTestHost host({"rawfile.dll", "cmpdec.dll"});
  AudioFilePlugin& cmp = host.Audio("CMP");
  Bytes file = CmpFile(2000);
  // Bytes from the 0x45 data start to the end; neither GetTime nor Decode reads the length field.
  uint32_t coded = uint32_t(file.size() - 0x45);
  const struct {
    const char* name;
    uint32_t length_field;
  } cases[] = {{"right", uint32_t(file.size() - 14)}, {"too small", 10}, {"too large", 0xFFFFFFF0u}};
  for (const auto& c : cases) {
    Bytes patched = file;
    common::StoreLe32(&patched[4], c.length_field);
    std::string path = host.File("t.cmp", patched);
    EXPECT_EQ(cmp.GetTime(host.Node("CMP", path).get()), LONG(common::MulDivRound(2000, coded, 22050))) << c.name;
    OpenedItem item(cmp, host.Node("CMP", path).get());
    // Each coded byte gives two 16-bit samples, so 4 output bytes.
    EXPECT_EQ(item.DecodeAll().size(), coded * 4) << c.name;
  }
  // Forty zero bytes lack the magic, so GetTime gives -1.
  EXPECT_EQ(cmp.GetTime(host.Node("CMP", host.File("j.cmp", Bytes(40, 0))).get()), -1);
  // A file shorter than the data start plays nothing and lasts 0 ms.
  Bytes header_only(file.begin(), file.begin() + 30);
  std::string path = host.File("h.cmp", header_only);
  EXPECT_EQ(cmp.GetTime(host.Node("CMP", path).get()), 0);
  OpenedItem item(cmp, host.Node("CMP", path).get());
  ASSERT_TRUE(item.Ok());
  EXPECT_TRUE(item.DecodeAll().empty());
}

TEST(CmpdecTest, ProbingWholeAndEmbedded) {
  PluginTestHost host({"rawfile.dll", "cmpdec.dll"});
  AudioFilePlugin& cmp = host.Audio("CMP");
  Bytes item = CmpFile(500, 16, 11025);
  auto whole = host.ProbeFile(cmp, host.File("w.cmp", item));
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->Start, 0u);
  EXPECT_EQ(whole->Length, item.size());
  // The rate of 11025 has a zero high half, so writing 100 makes the rate 100, below 4000, and the
  // whole file is refused.
  EXPECT_FALSE(host.ProbeFile(cmp, host.File("r.cmp", Patched16(item, 8, 100))));

  // 333 filler bytes put the item's magic at offset 333, followed by 50 more filler bytes.
  Bytes scan(333, 0x11);
  scan.insert(scan.end(), item.begin(), item.end());
  scan.insert(scan.end(), 50, 0x22);
  std::string path = host.File("scan.bin", scan);
  const std::vector<std::string> accepted = {"Verifying CMP file...", "CMP file correct."};
  auto found = host.ProbeAt(cmp, path, 0, 333);
  ASSERT_TRUE(found.node);
  EXPECT_EQ(found.texts, accepted);
  EXPECT_EQ(found.node->Start, 333u);
  EXPECT_EQ(found.node->Length, item.size());
  // With no next offset given, the scanner resumes right after the item.
  EXPECT_EQ(found.next, 333 + item.size());
  // Index 1 is refused by AcceptsIdIndex before any status text is sent.
  EXPECT_FALSE(host.ProbeAt(cmp, path, 1, 333).node);
  // At offset 10 there is filler and no valid header, so only the first status text is sent.
  auto refused = host.ProbeAt(cmp, path, 0, 10);
  EXPECT_FALSE(refused.node);
  EXPECT_EQ(refused.texts, std::vector<std::string>{"Verifying CMP file..."});
  // Five bytes before the end leave fewer than 14 header bytes to parse.
  EXPECT_FALSE(host.ProbeAt(cmp, path, 0, uint32_t(scan.size() - 5)).node);  // header cut short
}

}  // namespace
}  // namespace kvl::test
