// The slots of mvedec.dll as the host calls them: Open's error and the PCM
// format, Decode against the decoder run natively on the same movie,
// GetTime with and without the time walk (NoWalk), ProbeFile, ProbeAt with
// its texts, the InfoBox with its own control numbers and the Config dialog.
#include <gtest/gtest.h>

#include "plugin/kvl_progress_messages.h"
#include "plugins/audio/frame/tests/audio_item.h"
#include "tests/support/dialog_driver.h"
#include "plugins/audio/mvedec/tests/mve_test_support.h"
#include "tests/support/plugin_test_host.h"
#include "tools/testgen/test_signal.h"

namespace kvl::test {
namespace {

using mvedec::Bytes;
using testgen::MveFileWriter;

// The plug-in's settings section: the tests write ini text under it, read the stored NoWalk value
// back from it, and the InfoBox refusal box carries the same text as its title.
constexpr const char* kSection = "OWZ MVE Audio File Decoder";

// 2205 frames per chunk is a tenth of the 22050 Hz signal rate; the channel count and the stored
// or DPCM coding come from the caller.
Bytes Movie(uint16_t channels, bool compressed, uint32_t frames) {
  testgen::MveMovieSpec wanted;
  wanted.channels = channels;
  wanted.compressed = compressed;
  wanted.frames_per_chunk = 2205;
  return testgen::MakeMveMovie(wanted, testgen::MakeTestSignal(frames, channels, 22050, 4));
}

// One movie with only a video setup and an end is refused, and two with sound are decoded through
// the slots. The DLL decodes in calls of 20480 bytes while DecodeMveFile uses 65536, so the host's
// buffer size must not change the PCM.
TEST(MvedecTest, OpenAndDecodeGiveTheSoundtrack) {
  PluginTestHost host({"rawfile.dll", "mvedec.dll"});
  AudioFilePlugin& mve = host.Audio("MVE");
  // The plug-in leaves the seek slot empty.
  EXPECT_EQ(mve.SeekTime, nullptr);
  auto silent = host.Node("MVE", host.File("silent.mve", MveFileWriter().VideoSetup().End().Bytes()));
  OpenedItem refused(mve, silent.get());
  EXPECT_FALSE(refused.Ok());
  // A movie with no soundtrack gives plug-in error 1, whose text comes from the plug-in's own
  // instance.
  EXPECT_EQ(refused.Error(), KVL_PLUGIN_ERROR(1));
  EXPECT_EQ(host::ErrorText(refused.Error(), mve.Instance), "This file is not a valid MVE video file with soundtrack.");

  for (bool compressed : {false, true}) {
    Bytes file = Movie(2, compressed, 22050 * 2);
    auto node = host.Node("MVE", host.File("m.mve", file));
    OpenedItem item(mve, node.get());
    ASSERT_TRUE(item.Ok());
    EXPECT_EQ(item.rate, 22050u);
    EXPECT_EQ(item.channels, 2);
    EXPECT_EQ(item.bits, 16);
    // Both the stored and the compressed soundtrack come out as 16-bit at 22050 Hz, so the two
    // outputs are compared byte for byte.
    EXPECT_TRUE(item.DecodeAll(20480) == *mvedec::DecodeMveFile(file)) << compressed;
  }
}

// With no entry NoWalk counts as on and GetTime answers -1. Only "off", in any letter case, turns
// the walk on, giving 3000 ms for 3 s at 22050 Hz. "no" is not taken as off. The value saved is
// always written as lowercase "on" or "off".
TEST(MvedecTest, TimeIsWalkedOnlyWhenNoWalkIsOff) {
  Bytes file = Movie(1, true, 22050 * 3);
  const struct {
    const char* ini;
    LONG time;
    const char* saved;
  } cases[] = {{"", -1, "on"}, {"NoWalk=off", 3000, "off"}, {"NoWalk=OFF", 3000, "off"}, {"NoWalk=no", -1, "on"}};
  for (const auto& c : cases) {
    // Each case gets a fresh host, so the ini text is the only thing that differs between cases.
    PluginTestHost host({"rawfile.dll", "mvedec.dll"}, std::string("[") + kSection + "]\r\n" + c.ini + "\r\n");
    AudioFilePlugin& mve = host.Audio("MVE");
    EXPECT_EQ(mve.GetTime(host.Node("MVE", host.File("t.mve", file)).get()), c.time) << c.ini;
    // The stored NoWalk value is expected in the file once the plug-in is unloaded, so unloading
    // comes before the read.
    host.Unload();
    // An absent entry reads as the empty default and fails the comparison with c.saved.
    char text[16] = {};
    GetPrivateProfileStringA(kSection, "NoWalk", "", text, sizeof text, host.IniPath().c_str());
    EXPECT_STREQ(text, c.saved) << c.ini;
  }
}

// ProbeFile needs a soundtrack. ProbeAt must find a movie embedded in filler and report its
// length, both when an end chunk closes it and when it runs to the resource's end.
TEST(MvedecTest, ProbingFindsMoviesWithSoundAndEmbeddedMoviesToTheirEnd) {
  PluginTestHost host({"rawfile.dll", "mvedec.dll"});
  AudioFilePlugin& mve = host.Audio("MVE");
  Bytes movie = Movie(1, false, 5000);
  EXPECT_TRUE(host.ProbeFile(mve, host.File("a.mve", movie)));
  EXPECT_FALSE(host.ProbeFile(mve, host.File("v.mve", MveFileWriter().VideoSetup().End().Bytes())));

  Bytes scan(1000, 0x20);
  scan.insert(scan.begin() + 400, movie.begin(), movie.end());
  Bytes runsPast(600, 0x20);
  // The movie's last 4 bytes are left off. The appended header reads, little-endian, as length
  // 0x4000 (16384) and type 3, but only 3 body bytes follow it.
  runsPast.insert(runsPast.end(), movie.begin(), movie.end() - 4);
  runsPast.insert(runsPast.end(), {0x00, 0x40, 3, 0, 9, 9, 9});  // a chunk longer than what is left
  const std::vector<std::string> texts = {"Verifying MVE file...", "Walking MVE blocks chain...", "MVE file correct."};
  const struct {
    const char* name;
    Bytes file;
    DWORD offset, length;  // length 0: not accepted
    std::vector<std::string> texts;
  } cases[] = {
      {"up to its end chunk", scan, 400, DWORD(movie.size()), texts},
      {"up to the end of the resource", runsPast, 600, DWORD(runsPast.size() - 600), texts},
      {"no header", scan, 401, 0, {"Verifying MVE file..."}},
  };
  // Starting one byte into the embedded movie finds no header, so only the first progress text is
  // shown.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectProbeAt(host, mve, host.File("scan.bin", c.file), 0, c.offset, c.length, c.texts);
  }
}

// Stands in for the scanner's progress window: answers the skip question
// as told and counts what the plug-in sends.
class SkipWindow {
 public:
  // The second SkipWindow's RegisterClassA fails because the class exists already; CreateWindowA
  // then uses that registration with the same Proc.
  explicit SkipWindow(bool skip) : skip_(skip) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KvlTestSkipWindow";
    RegisterClassA(&wc);
    // HWND_MESSAGE makes a message-only window, which can receive the plug-in's messages without
    // being shown.
    window_ = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    // Proc finds the object through GWLP_USERDATA. Messages sent during CreateWindowA arrive
    // before it is set, hence the null checks in Proc.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~SkipWindow() { DestroyWindow(window_); }
  HWND Handle() const { return window_; }
  int questions = 0;
  int positions = 0;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<SkipWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // The comma operator counts the question and answers with skip_ as 1 or 0.
    if (self != nullptr && message == KVL_PM_QUERY_SKIP) return ++self->questions, self->skip_;
    if (self != nullptr && message == KVL_PM_HANDLE_PROGRESS) return ++self->positions, 0;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  bool skip_;
  HWND window_ = nullptr;
};

// A movie header followed by 16 MB of zero bytes is a chain of four
// million empty chunks: the walk over it shows its position now and then,
// not after every chunk, and Skip stops it (the item is then not found).
TEST(MvedecTest, TheEndWalkOverManyTinyChunksIsPacedAndStopsOnSkip) {
  PluginTestHost host({"rawfile.dll", "mvedec.dll"});
  AudioFilePlugin& mve = host.Audio("MVE");
  // The header alone, then zero bytes, each group of four being a chunk header of length 0.
  Bytes file = MveFileWriter().Bytes();
  file.resize(file.size() + 16 * 1024 * 1024, 0);
  std::string path = host.File("zeros.bin", file);
  for (bool skip : {false, true}) {
    // A fresh handle for each pass, closed at its end.
    ResourceHandle* handle = host.Plain().Open(path.c_str(), "");
    ASSERT_NE(handle, nullptr);
    SkipWindow progress(skip);
    DWORD next = 0;
    PlaylistNode* node = mve.ProbeAt(progress.Handle(), handle, 0, 0, &next);
    EXPECT_EQ(node != nullptr, !skip) << skip;
    EXPECT_EQ(progress.questions >= 1, true) << skip;
    // When Skip is answered on the first question, the walk must stop without asking again.
    if (skip) EXPECT_EQ(progress.questions, 1);
    if (node != nullptr) {
      // Without Skip the item spans the whole resource, and the next scan position is its end.
      EXPECT_EQ(node->Length, file.size());
      EXPECT_EQ(next, file.size());
      // The returned node belongs to the caller, which frees it with GlobalFree.
      GlobalFree(node);
    }
    // Over about 4.2 million chunks, fewer than 10000 progress messages show the reports are
    // paced.
    EXPECT_LT(progress.positions, 10000) << skip;
    host.Plain().Close(handle);
  }
}

TEST(MvedecTest, InfoBoxUsesItsOwnControlsAndRefusalText) {
  PluginTestHost host({"rawfile.dll", "mvedec.dll"});
  AudioFilePlugin& mve = host.Audio("MVE");
  auto node = host.Node("MVE", host.File("coded.mve", Movie(2, true, 3000)));
  // Controls 1000, 1002 and 1004 hold the path, the format text and the third field, which is
  // "N/A" here.
  auto texts = DialogTextsOf("MVE File Info Box", {1000, 1002, 1004}, [&] { mve.InfoBox(node.get(), nullptr); });
  ASSERT_TRUE(texts);
  EXPECT_EQ((*texts)[0], host.Dir().File("coded.mve"));
  EXPECT_EQ((*texts)[1], "Compression: MVE ADPCM\r\nChannels: 2 (stereo)\r\nSample Rate: 22050 Hz\r\nResolution: 16-bit");
  EXPECT_EQ((*texts)[2], "N/A");

  auto silent = host.Node("MVE", host.File("silent.mve", MveFileWriter().VideoSetup().End().Bytes()));
  EXPECT_EQ(MessageBoxTextOf("OWZ MVE Audio File Decoder", [&] { mve.InfoBox(silent.get(), nullptr); }),
            "This is not MVE file or no soundtrack present.");
}

TEST(MvedecTest, ConfigDefaultsChecksNoWalkAndOkStoresIt) {
  // NoWalk=off in the ini means the dialog's box 1010 starts unchecked.
  PluginTestHost host({"rawfile.dll", "mvedec.dll"}, std::string("[") + kSection + "]\r\nNoWalk=off\r\n");
  AudioFilePlugin& mve = host.Audio("MVE");
  bool before = true, afterDefaults = false;
  int result = 0;
  ASSERT_TRUE(DriveDialog(
      "MVE Plug-In Configuration",
      [&](HWND dialog) {
        before = IsChecked(dialog, 1010);
        // Command 1008 restores the defaults, which check NoWalk.
        SendMessageA(dialog, WM_COMMAND, 1008, 0);
        afterDefaults = IsChecked(dialog, 1010);
        PressButton(dialog, IDOK);
      },
      [&] { result = mve.Config(nullptr); }));
  EXPECT_FALSE(before);
  EXPECT_TRUE(afterDefaults);
  EXPECT_EQ(result, 1);
  // On the same host without unloading, the setting stored by OK already applies: GetTime no
  // longer walks and answers -1.
  EXPECT_EQ(mve.GetTime(host.Node("MVE", host.File("t.mve", Movie(1, false, 100))).get()), -1);
}

}  // namespace
}  // namespace kvl::test
