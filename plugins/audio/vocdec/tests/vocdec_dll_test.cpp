// The slots of vocdec.dll as the host calls them: Open's errors and the PCM
// format it reports, Decode and SeekTime against the decoder run natively
// on the same file, GetTime, ProbeFile, ProbeAt with its texts, the InfoBox
// and the About box with its credits text.
#include <gtest/gtest.h>

#include "plugins/audio/frame/tests/audio_item.h"
#include "tests/support/dialog_driver.h"
#include "plugins/audio/vocdec/tests/voc_test_support.h"
#include "tests/support/plugin_test_host.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/test_signal.h"
#include "tools/testgen/voc_file.h"

namespace kvl::test {
namespace {

using testgen::VocFileWriter;
using vocdec::Bytes;

// Test PCM from the shared signal at 22050 Hz; the seed defaults to 1, so calls without one give
// the same samples.
Bytes Pcm(uint32_t frames, unsigned channels, uint16_t bits, uint32_t seed = 1) {
  return testgen::PcmBytes(testgen::MakeTestSignal(frames, channels, 22050, seed), bits);
}

// The text the host shows for `error`, looked up through the plug-in's own instance.
std::string MessageOf(AudioFilePlugin& voc, DWORD error) { return host::ErrorText(error, voc.Instance); }

// Each refused file must fail Open with its id wrapped by KVL_PLUGIN_ERROR and its own message,
// and Close must still return TRUE; a valid file then reports its first sound block's format.
TEST(VocdecTest, OpenReportsTheFirstSoundBlockOrItsError) {
  PluginTestHost host({"rawfile.dll", "vocdec.dll"});
  AudioFilePlugin& voc = host.Audio("VOC");
  // 100 samples at 0x80, the middle of the unsigned 8-bit range.
  Bytes s(100, 0x80);
  const struct {
    const char* name;
    Bytes file;
    DWORD error;  // 0: opens
    // Expected MessageOf text for the error.
    const char* message;
  } cases[] = {
      {"no signature", Bytes(40, 'C'), 1, "This file is not a valid VOC audio file."},
      {"packed", VocFileWriter().Sound(166, 1, s).Terminator().Bytes(), 4, "Non-8-bit VOC audio files are not decoded."},
      {"4-bit new sound", VocFileWriter().NewSound(8000, 4, 1, s).Terminator().Bytes(), 4,
       "Non-8-bit VOC audio files are not decoded."},
      {"cut sound block", VocFileWriter().Block(1, 2, Bytes{166}).Bytes(), 6, "Incorrect VOC audio file."},
      {"no sound", VocFileWriter().Marker(1).Terminator().Bytes(), 7, "No data blocks in this VOC audio file."},
      {"type 11 before any sound", VocFileWriter().Marker(1).Block(11, 0, {}).Sound(166, 0, s).Bytes(), 8,
       "Unknown block type encountered."},
  };
  // A fresh node per case, so no state carries between the refused files.
  for (const auto& c : cases) {
    auto node = host.Node("VOC", host.File("bad.voc", c.file));
    OpenedItem item(voc, node.get());
    EXPECT_FALSE(item.Ok()) << c.name;
    EXPECT_EQ(item.Error(), KVL_PLUGIN_ERROR(c.error)) << c.name;
    EXPECT_EQ(MessageOf(voc, item.Error()), c.message) << c.name;
    EXPECT_EQ(item.Close(), TRUE) << c.name;
  }
  // Ten 16-bit stereo frames at 44100 Hz in one new-style sound block, the format the item must
  // report.
  OpenedItem item(voc, host.Node("VOC", host.File("s.voc", VocFileWriter().NewSound(44100, 16, 2, Pcm(10, 2, 16)).Terminator().Bytes())).get());
  ASSERT_TRUE(item.Ok());
  EXPECT_EQ(item.rate, 44100u);
  EXPECT_EQ(item.channels, 2);
  EXPECT_EQ(item.bits, 16);
  // SeekTime is exported, while Config and Shutdown are left null.
  EXPECT_NE(voc.SeekTime, nullptr);
  EXPECT_EQ(voc.Config, nullptr);
  EXPECT_EQ(voc.Shutdown, nullptr);
}

// The native DecodeVocFile is the reference; the DLL must give the same bytes whatever its buffer
// size and after a seek.
TEST(VocdecTest, DecodeAndSeekGiveTheDecodersPcm) {
  PluginTestHost host({"rawfile.dll", "vocdec.dll"});
  AudioFilePlugin& voc = host.Audio("VOC");
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"every block type", testgen::MakeEveryBlockVoc(30000)},
      {"16-bit stereo", VocFileWriter()
                            .NewSound(22050, 16, 2, Pcm(30000, 2, 16))
                            .Silence(3000, 211)
                            .NewSound(44100, 16, 2, Pcm(20000, 2, 16, 2))
                            .Bytes()},
  };
  for (const auto& c : cases) {
    auto expected = vocdec::DecodeVocFile(c.file);
    ASSERT_TRUE(expected) << c.name;
    auto node = host.Node("VOC", host.File("d.voc", c.file));
    // Two buffer sizes put the call boundaries at different points of the same stream.
    for (DWORD block : {65536u, 20480u}) {
      OpenedItem item(voc, node.get());
      ASSERT_TRUE(item.Ok()) << c.name;
      // The host seeks to 0 before playing, as DecodeVocFile assumes by default.
      voc.SeekTime(item.Stream(), 0);
      EXPECT_TRUE(item.DecodeAll(block) == expected->pcm) << c.name << ", buffer " << block;
    }
    OpenedItem item(voc, node.get());
    // A 700 ms seek must land where the native SeekVoc lands.
    voc.SeekTime(item.Stream(), 700);
    EXPECT_TRUE(item.DecodeAll() == vocdec::DecodeVocFile(c.file, 65536, 700)->pcm) << c.name;
    // GetTime reports the chain's summed time_ms.
    EXPECT_EQ(voc.GetTime(node.get()), LONG(expected->summary.time_ms)) << c.name;
  }
  // Fifty zero bytes lack the signature, so GetTime gives -1.
  EXPECT_EQ(voc.GetTime(host.Node("VOC", host.File("j.voc", Bytes(50, 0))).get()), -1);
}

TEST(VocdecTest, ProbingTakesTheHeaderOrTheChainUpToItsTerminator) {
  PluginTestHost host({"rawfile.dll", "vocdec.dll"});
  AudioFilePlugin& voc = host.Audio("VOC");
  Bytes item = VocFileWriter().Sound(166, 0, Bytes(500, 0x80)).Marker(2).Terminator().Bytes();
  EXPECT_TRUE(host.ProbeFile(voc, host.File("w.voc", item)));
  // The 26 header bytes alone still probe true.
  Bytes noChain(item.begin(), item.begin() + 26);
  EXPECT_TRUE(host.ProbeFile(voc, host.File("h.voc", noChain)));  // the chain is not read
  // One byte short of the header is refused.
  EXPECT_FALSE(host.ProbeFile(voc, host.File("x.voc", Bytes(item.begin(), item.begin() + 25))));

  // The item sits at offset 200 inside filler bytes, so ProbeAt must find it there.
  Bytes scan(300, 0x33);
  scan.insert(scan.begin() + 200, item.begin(), item.end());
  Bytes unended(300, 0x33);
  // The terminator is dropped, so the walk runs to the end of the resource.
  unended.insert(unended.end(), item.begin(), item.end() - 1);
  Bytes badType = scan;
  // 200 + 26 header + 4 block head + 502 body (2 fixed bytes and 500 samples) is the marker's type
  // byte; 12 is above kVocNewSound, so the walk gives nothing.
  badType[200 + 26 + 4 + 502] = 12;
  const char* verifying = "Verifying VOC blocks chain...";
  const struct {
    const char* name;
    Bytes file;
    // An accepted item's length runs from its header through its terminator.
    DWORD offset, length;  // length 0: not accepted
    std::vector<std::string> texts;
  } cases[] = {
      {"ended by its terminator", scan, 200, DWORD(item.size()), {verifying, "VOC file correct."}},
      {"no terminator", unended, 300, 0, {verifying, "No VOC terminator."}},
      {"unknown block type", badType, 200, 0, {verifying}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectProbeAt(host, voc, host.File("scan.bin", c.file), 0, c.offset, c.length, c.texts);
  }
}

TEST(VocdecTest, InfoBoxShowsTheFormatOrWhyNot) {
  PluginTestHost host({"rawfile.dll", "vocdec.dll"});
  AudioFilePlugin& voc = host.Audio("VOC");
  // Version word 0x0114 puts minor 0x14 and major 1 in the header, shown as 1.20; time constant
  // 166 gives 1000000 / 90 = 11111 Hz, and 61 seconds of packed bytes.
  Bytes packed = VocFileWriter(0x0114).Sound(166, 1, Bytes(11111 * 61, 0x80)).Terminator().Bytes();
  auto node = host.Node("VOC", host.File("packed.voc", packed));
  auto texts = DialogTextsOf("VOC File Info Box", {1003, 1005}, [&] { voc.InfoBox(node.get(), nullptr); });
  ASSERT_TRUE(texts);
  EXPECT_EQ((*texts)[0],
            "Format: 4-bit compressed (1)\r\nVersion: 1.20\r\nChannels: 1 (mono)\r\nSample Rate: 11111 Hz\r\n"
            "Resolution: 8-bit");
  EXPECT_EQ((*texts)[1], "0:00");  // a packed block has no time

  // A file without the signature, and one whose chain holds no sound block.
  const struct {
    Bytes file;
    const char* text;
  } refused[] = {
      {Bytes(30, 'x'), "This is not VOC file."},
      {VocFileWriter().Text("only text").Terminator().Bytes(), "Incorrect VOC file."},
  };
  for (const auto& c : refused) {
    auto bad = host.Node("VOC", host.File("bad.voc", c.file));
    EXPECT_EQ(MessageBoxTextOf("OWZ VOC Audio File Plug-In", [&] { voc.InfoBox(bad.get(), nullptr); }), c.text);
  }
}

// Only the starts of the credits and description texts are checked, via rfind at position 0.
TEST(VocdecTest, AboutShowsTheCreditsText) {
  PluginTestHost host({"rawfile.dll", "vocdec.dll"});
  auto texts = DialogTextsOf("About OWZ VOC Plug-In", {1001, 1006}, [&] { host.Audio("VOC").About(nullptr); });
  ASSERT_TRUE(texts);
  const std::string& credits = (*texts)[0];
  const std::string& text = (*texts)[1];
  EXPECT_EQ(credits.rfind("OWZ VOC Audio File Plug-In v0.91", 0), 0u) << credits;
  EXPECT_EQ(text.rfind("Plays Creative Labs voice files", 0), 0u) << text;
}

}  // namespace
}  // namespace kvl::test
