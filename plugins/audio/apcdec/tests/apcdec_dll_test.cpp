// The slots of apcdec.dll as the host calls them: Open's errors and the PCM
// format, Decode under the options read from the INI file, GetTime,
// ProbeFile, ProbeAt with and without the HNM6 check, and the options
// written by Shutdown.
#include <gtest/gtest.h>

#include <cstring>

#include "plugins/common/little_endian.h"
#include "plugins/common/mul_div.h"
#include "plugins/audio/frame/tests/audio_item.h"
#include "plugins/audio/frame/tests/ima_reference.h"
#include "tests/support/plugin_test_host.h"
#include "tools/testgen/apc_file.h"
#include "tools/testgen/test_signal.h"

namespace kvl::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds a spec with the given channels and initial samples, leaving the rest at the generator's
// defaults.
testgen::ApcFileSpec Form(uint16_t channels, int32_t left = 0, int32_t right = 0) {
  testgen::ApcFileSpec form;
  form.channels = channels;
  form.initial[0] = left;
  form.initial[1] = right;
  return form;
}

// Encodes a generated signal of the given frame count at the spec's rate and channel count.
Bytes ApcFile(const testgen::ApcFileSpec& form, uint32_t frames) {
  return testgen::EncodeApcFile(form, testgen::MakeTestSignal(frames, form.channels, form.sample_rate, 4));
}

// Reads a key from the section named after the plug-in's table name.
std::string ReadIni(const std::string& ini, const char* key) { return IniText(ini, "OWZ APC Audio File Decoder", key); }

TEST(ApcdecTest, OpenRefusesBadHeadersAndDecodesMonoAndStereo) {
  // Loads both libraries into the test host.
  PluginTestHost host({"rawfile.dll", "apcdec.dll"});
  AudioFilePlugin& apc = host.Audio("APC");
  Bytes stereo = ApcFile(Form(2, 300, -300), 2001);
  Bytes tag = stereo, flag = stereo;
  // Changes the fifth tag byte.
  tag[4] = 'a';
  // A stereo flag of 2, which the default channel check refuses.
  common::StoreLe32(&flag[28], 2);
  const struct {
    const char* name;
    Bytes bytes;
  } rejected[] = {{"tag", tag}, {"stereo flag 2", flag}, {"31 bytes", Bytes(stereo.begin(), stereo.begin() + 31)}};
  for (const auto& c : rejected) {
    OpenedItem item(apc, host.Node("APC", host.File("bad.apc", c.bytes)).get());
    SCOPED_TRACE(c.name);
    // All three are refused with the same message, whichever check failed.
    item.ExpectRefused(1, "This file is not a valid APC audio file.");
  }
  for (uint16_t channels : {uint16_t(1), uint16_t(2)}) {
    // Mono starts at -5000, and stereo at 300 and -300.
    Bytes file = channels == 2 ? stereo : ApcFile(Form(1, -5000), 2001);
    OpenedItem item(apc, host.Node("APC", host.File("ok.apc", file)).get());
    ASSERT_TRUE(item.Ok());
    EXPECT_EQ(item.rate, 22050u);
    EXPECT_EQ(item.channels, channels);
    EXPECT_EQ(item.bits, 16);
    Bytes data(file.begin() + 32, file.end());
    ImaReference ref;
    auto samples = channels == 2 ? ref.Stereo(data, 300, -300) : ref.Mono(data, false, -5000);
    // In 999-byte requests, each call takes 249 coded bytes and returns 996.
    EXPECT_TRUE(item.DecodeAll(999) == ImaReference::Pcm16(samples)) << channels;
  }
  // The plug-in leaves the seek slot empty.
  EXPECT_EQ(apc.SeekTime, nullptr);
}

TEST(ApcdecTest, OptionsFromTheIniFile) {
  Bytes file = ApcFile(Form(1, 32000), 3000);
  Bytes version = file;
  std::memcpy(&version[8], "2.00", 4);
  const struct {
    const char* ini;
    // The expected clipping, enhancement, and whether ProbeFile accepts the 2.00 header.
    bool clip, enhance, other_version_accepted;
  } cases[] = {
      {"", true, false, true},
      {"CheckVersion=on", true, false, false},
      {"UseClipping=OFF\r\nUseEnhancement=on", false, true, true},
  };
  // An empty section gives the defaults: clipping on, enhancement off, version unchecked. OFF in
  // capitals still turns clipping off.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    // The INI text is the plug-in's section followed by the case's lines.
    PluginTestHost host({"rawfile.dll", "apcdec.dll"}, std::string("[OWZ APC Audio File Decoder]\r\n") + c.ini + "\r\n");
    AudioFilePlugin& apc = host.Audio("APC");
    {
      OpenedItem item(apc, host.Node("APC", host.File("a.apc", file)).get());
      ASSERT_TRUE(item.Ok());
      // The initial sample of 32000 sits near the 16-bit limit, so clipping changes the output.
      ImaReference ref{c.clip, c.enhance};
      EXPECT_TRUE(item.DecodeAll() == ImaReference::Pcm16(ref.Mono(Bytes(file.begin() + 32, file.end()), false, 32000)));
    }
    EXPECT_EQ(host.ProbeFile(apc, host.File("v.apc", version)) != nullptr, c.other_version_accepted);
    // Unloading writes the options back.
    host.Unload();
    // Values are written in lower case.
    EXPECT_EQ(ReadIni(host.IniPath(), "UseClipping"), c.clip ? "on" : "off");
    EXPECT_EQ(ReadIni(host.IniPath(), "UseEnhancement"), c.enhance ? "on" : "off");
    // CheckHNM is written too, at its default, although no case sets it.
    EXPECT_EQ(ReadIni(host.IniPath(), "CheckHNM"), "on");
  }
}

TEST(ApcdecTest, TimeAndWholeFileProbing) {
  PluginTestHost host({"rawfile.dll", "apcdec.dll"});
  AudioFilePlugin& apc = host.Audio("APC");
  testgen::ApcFileSpec form = Form(2);
  // 22050 samples at 11025 Hz is 2000 ms, whatever the 100 data bytes hold.
  form.sample_rate = 11025;
  form.samples = 22050;  // the header's count, whatever the data holds
  Bytes file = testgen::MakeApcFile(form, Bytes(100, 0x34));
  EXPECT_EQ(apc.GetTime(host.Node("APC", host.File("t.apc", file)).get()), 2000);
  // Forty zero bytes carry no tag, so the time is unknown.
  EXPECT_EQ(apc.GetTime(host.Node("APC", host.File("j.apc", Bytes(40, 0))).get()), -1);
  auto whole = host.ProbeFile(apc, host.File("w.apc", file));
  ASSERT_TRUE(whole);
  // A whole file's probe covers all of it.
  EXPECT_EQ(whole->Length, file.size());
  OpenedItem item(apc, host.Node("APC", host.File("w.apc", file)).get());
  // Decoding follows the data: 100 stereo bytes give 400 PCM bytes, not the header's count.
  EXPECT_EQ(item.DecodeAll().size(), 400u);  // to the end of the file
}

// An APC preceded as in an HNM6 video: the tag 76 bytes and the text 44
// bytes before its header.
Bytes InVideo(const Bytes& apc, bool tag, bool text, uint32_t lead = 1000) {
  // Filler before the APC; the marks go at the distances the plug-in checks.
  Bytes file(lead, 0x5A);
  if (tag) std::memcpy(&file[lead - 76], "HNM6", 4);
  if (text) std::memcpy(&file[lead - 44], "Ostel PRAVA  R&D-Copyright CRYO-", 32);
  file.insert(file.end(), apc.begin(), apc.end());
  // Trailing bytes after the item mean the probed length must come from the header.
  file.insert(file.end(), 64, 0x66);
  return file;
}

TEST(ApcdecTest, ProbeAtLengthsAndTheHnm6Check) {
  testgen::ApcFileSpec mono = Form(1);
  mono.samples = 1001;  // odd: the last byte holds one sample
  // 501 data bytes for 1001 samples make an item of 533 bytes.
  Bytes apc = testgen::MakeApcFile(mono, Bytes(501, 0x21));
  const std::vector<std::string> accepted = {"Verifying APC file...", "APC file correct."};
  // Each case runs with the HNM6 check on and off. Near the start, at offset 40, both distances
  // reach before the file, so neither mark is looked for.
  for (bool check : {true, false}) {
    PluginTestHost host({"rawfile.dll", "apcdec.dll"}, std::string("[OWZ APC Audio File Decoder]\r\nCheckHNM=") +
                                             (check ? "on" : "off") + "\r\n");
    AudioFilePlugin& apc_plugin = host.Audio("APC");
    const struct {
      const char* name;
      Bytes file;
      uint32_t offset;
      bool refused_by_check;
    } cases[] = {
        {"plain", InVideo(apc, false, false), 1000, false},
        {"HNM6 tag", InVideo(apc, true, false), 1000, true},
        {"HNM6 text", InVideo(apc, false, true), 1000, true},
        {"near the start", InVideo(apc, false, false, 40), 40, false},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (check ? " checked" : " unchecked"));
      auto r = host.ProbeAt(apc_plugin, host.File("v.hnm", c.file), 0, c.offset);
      // Only the checked run refuses the video cases.
      bool refused = check && c.refused_by_check;
      ASSERT_EQ(r.node != nullptr, !refused);
      if (refused) {
        // A refusal still shows the verifying text but not the success text.
        EXPECT_EQ(r.texts, std::vector<std::string>{"Verifying APC file..."});
        continue;
      }
      EXPECT_EQ(r.texts, accepted);
      EXPECT_EQ(r.node->Start, c.offset);
      EXPECT_EQ(r.node->Length, 501u + 32);
      // The search continues right after the item's 533 bytes.
      EXPECT_EQ(r.next, c.offset + 533);
    }
    // ID index 1 is refused, as only index 0 is accepted.
    EXPECT_FALSE(host.ProbeAt(apc_plugin, host.File("v.hnm", InVideo(apc, false, false)), 1, 1000).node);
  }
}

}  // namespace
}  // namespace kvl::test
