// The slots of fstdec.dll as the host calls them: Open's errors and the PCM
// format, Decode and SeekTime against the decoder run natively on the same
// video, GetTime, ProbeFile with the options, ProbeAt with its index check
// and texts, the InfoBox and the Config dialog's Defaults.
#include <gtest/gtest.h>

#include <cstdlib>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/common/mul_div.h"
#include "plugins/audio/frame/tests/audio_item.h"
#include "tests/support/dialog_driver.h"
#include "plugins/audio/fstdec/fst_decoder.h"
#include "tests/support/decode_to_end.h"
#include "tests/support/plugin_test_host.h"
#include "tools/testgen/fst_file.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/test_signal.h"

namespace kvl::test {
namespace {

using Bytes = std::vector<uint8_t>;
// Section of the ini file where the plug-in's options are read and written.
constexpr const char* kSection = "OWZ FST Audio File Plug-In";

// 44100 mono frames at 22050 Hz, two seconds of audio, which GetTime reports as 2000 ms and the
// info box as 0:02.
Bytes Video(uint32_t lead_in, uint32_t frame_rate = 10) {
  testgen::FstHeaderSpec header;
  header.frame_rate = frame_rate;
  auto pcm = testgen::PcmBytes(testgen::MakeTestSignal(22050 * 2, 1, 22050, 3), 16);
  return testgen::MakeFstVideo(header, pcm, lead_in);
}

// The reference output: the fstdec functions run directly on the same bytes, with an optional seek
// first, decoded to the end in 65536-byte calls; the table is freed with the state.
Bytes NativePcm(const Bytes& file, std::optional<uint32_t> seek_ms = std::nullopt) {
  audio::MemoryByteSource source(file);
  auto header = fstdec::ReadFstHeader(source, {});
  fstdec::FstDecodeState state{};
  fstdec::StartFstDecode(state, *header, fstdec::ReadFstTable(source, *header));
  if (seek_ms) fstdec::SeekFst(state, source, *seek_ms);
  Bytes pcm = DecodeToEnd(65536, [&](uint8_t* out, uint32_t size) { return fstdec::DecodeFst(state, source, out, size); });
  std::free(state.table);
  return pcm;
}

TEST(FstdecTest, OpenDecodeAndSeek) {
  PluginTestHost host({"rawfile.dll", "fstdec.dll"});
  AudioFilePlugin& fst = host.Audio("FST");
  // One frame but a count of 1000, so the table runs past the file and Open fails with error 3.
  Bytes cutTable = testgen::MakeFstFile({}, {{10, Bytes(100, 1)}}, 1000);
  const struct {
    const char* name;
    Bytes file;
    DWORD error;
    const char* message;
  } refused[] = {
      {"no tag", Bytes(64, 0), 1, "This file is not a valid FST video file."},
      {"table beyond the file", cutTable, 3, "Failed to allocate or read FST frame table."},
  };
  // Each refused file must give its error code and message text.
  for (const auto& c : refused) {
    OpenedItem item(fst, host.Node("FST", host.File("bad.fst", c.file)).get());
    SCOPED_TRACE(c.name);
    item.ExpectRefused(c.error, c.message);
  }
  Bytes file = Video(3);
  auto node = host.Node("FST", host.File("v.fst", file));
  {
    OpenedItem item(fst, node.get());
    ASSERT_TRUE(item.Ok());
    EXPECT_EQ(item.rate, 22050u);
    EXPECT_EQ(item.channels, 1);
    EXPECT_EQ(item.bits, 16);
    // The PCM must match the reference even when the host reads in 20480-byte pieces instead of
    // 65536.
    fst.SeekTime(item.Stream(), 0);
    EXPECT_TRUE(item.DecodeAll(20480) == NativePcm(file));
  }
  OpenedItem item(fst, node.get());
  // A fresh item seeked to 1234 ms must give the same bytes as the native seek to the same time.
  fst.SeekTime(item.Stream(), 1234);
  EXPECT_TRUE(item.DecodeAll() == NativePcm(file, 1234));
  EXPECT_EQ(fst.GetTime(node.get()), 2000);
}

TEST(FstdecTest, OptionsDecideWhatIsAccepted) {
  // A frame rate of 4 is refused only when the frame rate check is on.
  Bytes slow = Video(0, 4);  // a frame rate of 4
  const struct {
    const char* ini;
    bool accepted;
  } cases[] = {{"", true}, {"CheckFrameRate=on", false}, {"CheckFrameRate=Off", true}};
  for (const auto& c : cases) {
    // Each case starts a new host with its own ini; "Off" in mixed case is read as off.
    PluginTestHost host({"rawfile.dll", "fstdec.dll"}, std::string("[") + kSection + "]\r\n" + c.ini + "\r\n");
    EXPECT_EQ(host.ProbeFile(host.Audio("FST"), host.File("s.fst", slow)) != nullptr, c.accepted) << c.ini;
    // Unloading writes the options back, so CheckUnknown1, never set in the ini, reads back as
    // "off".
    host.Unload();
    char text[16] = {};
    GetPrivateProfileStringA(kSection, "CheckUnknown1", "", text, sizeof text, host.IniPath().c_str());
    EXPECT_STREQ(text, "off") << c.ini;
  }
}

TEST(FstdecTest, ProbeAtTakesTheWholeVideoUpToTheResourcesEnd) {
  PluginTestHost host({"rawfile.dll", "fstdec.dll"});
  AudioFilePlugin& fst = host.Audio("FST");
  Bytes video = Video(1);
  Bytes scan(500, 0x11);
  // The video sits at offset 123 inside filler bytes.
  scan.insert(scan.begin() + 123, video.begin(), video.end());
  Bytes cut(100, 0x11);
  // The last 1000 bytes of the video are missing; the item is accepted and its length runs to the
  // end of the resource.
  cut.insert(cut.end(), video.begin(), video.end() - 1000);
  const std::vector<std::string> texts = {"Verifying FST file...", "FST file correct."};
  const struct {
    const char* name;
    Bytes file;
    DWORD index, offset, length;
    std::vector<std::string> texts;
  } cases[] = {
      {"whole video", scan, 0, 123, DWORD(video.size()), texts},
      {"video cut short", cut, 0, 100, DWORD(video.size() - 1000), texts},
      {"index 1", scan, 1, 123, 0, {}},
      {"no tag", scan, 0, 124, 0, {"Verifying FST file..."}},
  };
  for (const auto& c : cases) {
    auto r = host.ProbeAt(fst, host.File("scan.bin", c.file), c.index, c.offset);
    ASSERT_EQ(r.node != nullptr, c.length != 0) << c.name;
    EXPECT_EQ(r.texts, c.texts) << c.name;
    if (!r.node) continue;
    EXPECT_EQ(r.node->Length, c.length) << c.name;
    // The next scan offset is the byte right after the found item.
    EXPECT_EQ(r.next, c.offset + c.length) << c.name;
  }
}

TEST(FstdecTest, InfoBoxAndConfigDefaults) {
  // CheckWidth is switched off and CheckUnknown2 on, so the dialog should show these rather than
  // the defaults.
  PluginTestHost host({"rawfile.dll", "fstdec.dll"}, std::string("[") + kSection + "]\r\nCheckWidth=off\r\nCheckUnknown2=on\r\n");
  AudioFilePlugin& fst = host.Audio("FST");
  auto node = host.Node("FST", host.File("v.fst", Video(0)));
  auto texts = DialogTextsOf("FST File Info Box", {1003, 1005}, [&] { fst.InfoBox(node.get(), nullptr); });
  ASSERT_TRUE(texts);
  EXPECT_EQ((*texts)[0],
            "Format: 2TSF\r\nCompression: None (PCM)\r\nChannels: 1 (mono)\r\nSample Rate: 22050 Hz\r\nResolution: 16-bit");
  // Two seconds of audio shown as minutes and seconds.
  EXPECT_EQ((*texts)[1], "0:02");

  const int boxes[] = {1021, 1020, 1022, 1024, 1019, 1018, 1025};
  std::string shown, defaults;
  ASSERT_TRUE(DriveDialog(
      "FST Plug-In Configuration",
      [&](HWND dialog) {
        for (int id : boxes) shown += IsChecked(dialog, id) ? '1' : '0';
        // Command 1015 resets the boxes, so the second string holds the defaults.
        SendMessageA(dialog, WM_COMMAND, 1015, 0);
        for (int id : boxes) defaults += IsChecked(dialog, id) ? '1' : '0';
        PressButton(dialog, IDCANCEL);
      },
      [&] { fst.Config(nullptr); }));
  EXPECT_EQ(shown, "0100111");
  // The two strings differ only in the first and last boxes, the two options the ini changed.
  EXPECT_EQ(defaults, "1100110");
}

}  // namespace
}  // namespace kvl::test
