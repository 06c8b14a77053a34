// The dialogs of the audio plug-in frame, driven from a second thread: the
// Config dialog changes options only on OK, the InfoBox shows the node's
// fields and format, its warnings carry the plug-in's description, and the
// About box comes from the shared template.
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include "plugins/audio/frame/tests/acm_fixtures.h"
#include "plugins/audio/frame/tests/audio_item.h"
#include "tests/support/dialog_driver.h"
#include "plugins/audio/frame/tests/info_box_reader.h"
#include "tests/support/plugin_test_host.h"
#include <cstring>
#include <functional>

#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/riff_builder.h"
#include "tools/testgen/test_signal.h"
#include "tools/testgen/xa_file.h"

namespace kvl::test {
namespace {

// The INI section is the XA plug-in's description; the Config tests read and write its options
// under this section.
constexpr const char* kXaSection = "OWZ XA Audio File Decoder";
// Check boxes of the XA Config dialog in the order of the keys below.
constexpr int kXaBoxes[] = {1011, 1012, 1017, 1013, 1018, 1019, 1016};
constexpr const char* kXaKeys[] = {"CheckTag", "CheckChannels", "CheckRate", "CheckAvgRate",
                                   "CheckAlign", "CheckBits", "UseClipping"};
// The XA options' defaults in kXaKeys order, as Shutdown writes them: only CheckTag starts off.
constexpr const char* kXaDefaults = "off on on on on on on";

// Reads each XA key straight from the INI file and joins the texts with spaces; "?" marks a key
// that is not there, so unsaved keys stay visible.
std::string IniOptions(const std::string& ini) {
  std::string all;
  for (const char* key : kXaKeys) {
    char text[16] = {};
    GetPrivateProfileStringA(kXaSection, key, "?", text, sizeof text, ini.c_str());
    all += (all.empty() ? "" : " ") + std::string(text);
  }
  return all;
}

// The check-box states in kXaKeys order and in the same form as IniOptions, so that both can be
// compared with one string.
std::string Boxes(HWND dialog) {
  std::string all;
  for (int id : kXaBoxes) all += (all.empty() ? "" : " ") + std::string(IsChecked(dialog, id) ? "on" : "off");
  return all;
}

TEST(ConfigDialogTest, OnlyOkStoresTheBoxesAndShutdownSavesThem) {
  // The Defaults button sets every box to its option's default without storing anything; only OK
  // stores the boxes.
  const int kDefaults = 1010;
  // Each case starts from the loaded options "off on off on on on on". E.g. "OK after changes"
  // clicks 1011 (CheckTag, off to on) and 1016 (UseClipping, on to off), giving "on on off on on
  // on off" in both the boxes and the saved file; the cancelled and closed cases save the loaded
  // options unchanged.
  const struct {
    const char* name;
    std::vector<int> toggle;  // boxes clicked before the last button
    std::vector<int> buttons;  // pressed in order; the last ends the dialog (0: close request)
    int result;
    const char* boxesAfterButtons;  // before the dialog ends
    const char* saved;
  } cases[] = {
      {"OK after changes", {1011, 1016}, {IDOK}, 1, "on on off on on on off", "on on off on on on off"},
      {"Cancel after changes", {1011}, {IDCANCEL}, 0, "on on off on on on on", "off on off on on on on"},
      {"Cancel after Defaults", {}, {kDefaults, IDCANCEL}, 0, kXaDefaults, "off on off on on on on"},
      {"OK after Defaults", {1011}, {kDefaults, IDOK}, 1, kXaDefaults, kXaDefaults},
      {"close request", {1012}, {0}, 0, "off off off on on on on", "off on off on on on on"},
  };
  for (const auto& c : cases) {
    // CheckRate starts off, so that the boxes show the loaded options.
    PluginTestHost host({"rawfile.dll", "xadec.dll"}, std::string("[") + kXaSection + "]\r\nCheckRate=Off\r\n");
    AudioFilePlugin& xa = host.Audio("XA");
    std::string initial, before;
    int result = -1;
    bool shown = DriveDialog(
        "XA Plug-In Configuration",
        [&](HWND dialog) {
          initial = Boxes(dialog);
          for (int id : c.toggle) SetChecked(dialog, id, !IsChecked(dialog, id));
          // Buttons before the last are sent as WM_COMMAND with their id, so the dialog handles
          // them at once and stays open.
          for (size_t i = 0; i + 1 < c.buttons.size(); ++i) SendMessageA(dialog, WM_COMMAND, c.buttons[i], 0);
          before = Boxes(dialog);
          // Button 0 ends the dialog with WM_CLOSE, posted so that it arrives through the dialog's
          // own message loop.
          if (c.buttons.back() == 0) {
            PostMessageA(dialog, WM_CLOSE, 0, 0);
          } else {
            PressButton(dialog, c.buttons.back());
          }
        },
        [&] { result = xa.Config(nullptr); });
    ASSERT_TRUE(shown) << c.name;
    EXPECT_EQ(initial, "off on off on on on on") << c.name;
    EXPECT_EQ(before, c.boxesAfterButtons) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
    // Until Unload the file still holds only the test's CheckRate=Off line, because Config by
    // itself writes nothing to the INI file.
    EXPECT_EQ(IniOptions(host.IniPath()), "? ? Off ? ? ? ?") << c.name << ": written before Shutdown";
    // Unloading runs Shutdown, which saves the options that Config last stored.
    host.Unload();
    EXPECT_EQ(IniOptions(host.IniPath()), c.saved) << c.name;
  }
}

struct InfoBoxFields {
  std::string name, data, format, output, size, length;
};

// Opens the plug-in's InfoBox with no owner, copies its six text controls and closes it with OK.
// The order of the control ids matches the fields of InfoBoxFields, e.g. 1006 is the output format
// and 1004 the size.
InfoBoxFields ShowInfoBox(AudioFilePlugin& plugin, PlaylistNode* node, const std::string& caption) {
  InfoBoxFields f;
  bool shown = DriveDialog(
      caption,
      [&](HWND box) {
        f = {ControlText(box, 1001), ControlText(box, 1002), ControlText(box, 1003),
             ControlText(box, 1006), ControlText(box, 1004), ControlText(box, 1005)};
        PressButton(box, IDOK);
      },
      [&] { plugin.InfoBox(node, nullptr); });
  EXPECT_TRUE(shown) << caption;
  return f;
}

// Asks the ACM for the display name of a format tag, so that the expected text follows the
// system's own codec names.
std::string TagName(uint16_t tag) {
  ACMFORMATTAGDETAILSA details{};
  details.cbStruct = sizeof details;
  details.dwFormatTag = tag;
  acmFormatTagDetailsA(nullptr, &details, ACM_FORMATTAGDETAILSF_FORMATTAG);
  return details.szFormatTag;
}

TEST(InfoBoxTest, ShowsTheNodeTheFormatAndTheLength) {
  PluginTestHost host({"rawfile.dll", "xadec.dll", "wavdec.dll"});
  testgen::XaFileSpec wanted;
  wanted.music = true;
  wanted.channels = 2;
  wanted.sample_rate = 22050;
  // 22050*75+100 frames at 22050 Hz last 75 seconds plus 100 frames, which the Length field shows
  // as 1:15.
  auto xaFile = testgen::EncodeXaFile(wanted, testgen::MakeTestSignal(22050 * 75 + 100, 2, 22050));
  auto xaNode = host.Node("XA", host.File("song.xa", xaFile));
  std::strcpy(xaNode->ResourceDataString, "MUSIC\\SONG.XA");
  InfoBoxFields xa = ShowInfoBox(host.Audio("XA"), xaNode.get(), "XA File Info Box");
  EXPECT_EQ(xa.name, host.Dir().File("song.xa"));
  EXPECT_EQ(xa.data, "MUSIC\\SONG.XA");
  EXPECT_EQ(xa.format,
            "Format: XAJ (music)\r\nCompression: EA ADPCM\r\nChannels: 2 (stereo)\r\nSample Rate: 22050 Hz\r\n"
            "Resolution: 16-bit");
  EXPECT_EQ(xa.size, std::to_string(xaFile.size()));
  EXPECT_EQ(xa.length, "1:15");  // computed, Time being -1

  // Tag 0x11 appears as 17 in the Format line. The file has no fact chunk, and the node's Time of
  // 3600000 ms is what the Length field shows as 1:00:00.
  auto ima = AcmEncode(0x11, testgen::MakeTestSignal(8000, 1, 22050), 1, 22050);
  ASSERT_TRUE(ima);
  auto imaNode = host.Node("WAV", host.File("ima.wav", AcmWaveFile(*ima, false)));
  imaNode->Time = 3600000;
  InfoBoxFields wav = ShowInfoBox(host.Audio("WAV"), imaNode.get(), "WAV File Info Box");
  EXPECT_EQ(wav.format, "Format: " + TagName(0x11) + " (17)\r\nChannels: 1 (mono)\r\nSample Rate: 22050 Hz\r\n"
                        "Resolution: 4-bit\r\nBlock Align: " + std::to_string(ima->block_align));
  EXPECT_EQ(wav.output, "Format: PCM (1)\r\nChannels: 1 (mono)\r\nSample Rate: 22050 Hz\r\nResolution: 16-bit");
  EXPECT_EQ(wav.length, "1:00:00");  // the node's own Time

  // A fmt chunk with tag 0x7777 (30583 in decimal) and no data chunk: no output format is
  // suggested for it, and no length can be given.
  auto unknown = testgen::RiffBuilder().Chunk("fmt ", testgen::WaveFormatBody(0x7777, 1, 8000, 4000, 1, 4, std::vector<uint8_t>{})).Finish();
  auto unknownNode = host.Node("WAV", host.File("unknown.wav", unknown));
  InfoBoxFields none = ShowInfoBox(host.Audio("WAV"), unknownNode.get(), "WAV File Info Box");
  EXPECT_EQ(none.format.rfind("Format: Unknown (30583)\r\n", 0), 0u) << none.format;
  EXPECT_EQ(none.output, "None suggested.\r\nPlayback impossible.");
  EXPECT_EQ(none.length, "N/A");
}

// An owner that carries the frame's text property gets the dialog's fields
// or the warning as text, and no window is shown.
TEST(InfoBoxTest, TextPathGivesTheDialogsFieldsAndTheWarnings) {
  PluginTestHost host({"rawfile.dll", "xadec.dll", "wavdec.dll"});
  testgen::XaFileSpec wanted;
  wanted.channels = 1;
  wanted.sample_rate = 22050;
  auto node = host.Node("XA", host.File("a.xa", testgen::EncodeXaFile(wanted, testgen::MakeTestSignal(30000, 1, 22050))));
  std::strcpy(node->ResourceDataString, "SOUND\\A.XA");
  InfoBoxFields shown = ShowInfoBox(host.Audio("XA"), node.get(), "XA File Info Box");
  // With the reader's owner the same fields come back as one text, which is compared with the
  // dialog's fields read just above.
  InfoBoxReader reader;
  host.Audio("XA").InfoBox(node.get(), reader.Owner());
  std::vector<InfoBoxText> texts = reader.Take();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_FALSE(texts[0].warning);
  // The text joins the dialog's labels and fields line by line with CRLF, and the format block
  // follows its own label on a new line.
  EXPECT_EQ(texts[0].text, "Resource Name: " + shown.name + "\r\nFile Data String: SOUND\\A.XA\r\nData Format:\r\n" +
                               shown.format + "\r\nFile Size: " + shown.size + "\r\nLength: " + shown.length);

  // 64 bytes of 0x01 carry no RIFF header, so the WAV plug-in refuses the node and the text path
  // returns the warning instead.
  auto junk = host.Node("WAV", host.File("junk.wav", std::vector<uint8_t>(64, 1)));
  host.Audio("WAV").InfoBox(junk.get(), reader.Owner());
  texts = reader.Take();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].warning);
  EXPECT_EQ(texts[0].text, "This is not WAV file.");
}

TEST(InfoBoxTest, WarnsWithThePluginsDescriptionWhenTheNodeIsNoItem) {
  PluginTestHost host({"rawfile.dll", "xadec.dll", "wavdec.dll"});
  // Each case ends in a message box captioned with the plug-in's description: a missing file
  // cannot be opened, and junk content is refused by type.
  const struct {
    const char* type;
    std::string path;
    const char* caption;
    const char* text;
  } cases[] = {
      {"WAV", host.Dir().File("missing.wav"), "OWZ WAV Audio File Plug-In", "Cannot open file."},
      {"WAV", host.File("junk.wav", std::vector<uint8_t>(64, 1)), "OWZ WAV Audio File Plug-In",
       "This is not WAV file."},
      {"XA", host.File("junk.xa", std::vector<uint8_t>(64, 1)), "OWZ XA Audio File Decoder", "This is not XA file."},
  };
  for (const auto& c : cases) {
    auto node = host.Node(c.type, c.path);
    std::string text;
    bool shown = DriveDialog(
        c.caption,
        [&](HWND box) {
          text = ControlText(box, kMessageBoxText);
          PressButton(box, IDOK);
        },
        [&] { host.Audio(c.type).InfoBox(node.get(), nullptr); });
    EXPECT_TRUE(shown) << c.text;
    EXPECT_EQ(text, c.text);
  }
  host.Audio("XA").InfoBox(nullptr, nullptr);  // does nothing
}

TEST(AboutDialogTest, EachPluginShowsItsCredits) {
  PluginTestHost host({"rawfile.dll", "xadec.dll", "wavdec.dll"});
  const struct {
    const char* type;
    const char* caption;
    const char* credits;
  } cases[] = {
      {"XA", "About OWZ XA Plug-In", "OWZ XA Audio File Decoder v0.80"},
      {"WAV", "About OWZ WAV Plug-In", "OWZ WAV Audio File Plug-In v1.01"},
  };
  for (const auto& c : cases) {
    std::string credits;
    int result = 0;
    bool shown = DriveDialog(
        c.caption,
        [&](HWND box) {
          credits = ControlText(box, 1001);
          PressButton(box, IDOK);
        },
        [&] { result = host.Audio(c.type).About(nullptr); });
    EXPECT_TRUE(shown) << c.caption;
    EXPECT_EQ(result, IDOK);
    // The credits control must start with the description and version; anything after them is not
    // checked.
    EXPECT_EQ(credits.rfind(c.credits, 0), 0u) << credits;
  }
}

// The frame's optional dialog hooks, through the test plug-in "HOOKS".
TEST(FrameHooksDialogTest, ConfigShowsChoicesAndNumbersAndAppliesThemOnOk) {
  // Start is the radio group 1020 to 1022 for A, B and C, Count is the number field 1030, and
  // DisableSearch is the box 1006; the INI starts them at B and 3. E.g. "OK" picks A, 8 and
  // DisableSearch on, and IdCount then becomes 0.
  const struct {
    const char* name;
    std::function<void(HWND)> change;
    int button;
    DWORD idCount;    // after the dialog
    const char* saved;  // Start, Count, DisableSearch
  } cases[] = {
      {"OK", [](HWND d) { SetChecked(d, 1020, true); SetChecked(d, 1021, false); SetDlgItemTextA(d, 1030, "8");
                          SetChecked(d, 1006, true); }, IDOK, 0, "A 8 on"},
      {"OK with a number out of range", [](HWND d) { SetDlgItemTextA(d, 1030, "12"); }, IDOK, 2, "B 3 off"},
      {"OK without a checked radio button", [](HWND d) { SetChecked(d, 1021, false); }, IDOK, 2, "A 3 off"},
      {"Cancel", [](HWND d) { SetChecked(d, 1006, true); SetChecked(d, 1022, true); }, IDCANCEL, 2, "B 3 off"},
      {"OK after Defaults", [](HWND d) { SendMessageA(d, WM_COMMAND, 1008, 0); }, IDOK, 2, "C 5 off"},
  };
  for (const auto& c : cases) {
    // Start=B and Count=3 are loaded from the INI file; DisableSearch is missing there and so
    // takes its default, off.
    PluginTestHost host({"rawfile.dll", "hooks.dll"}, "[OWZ HOOKS Audio File Decoder]\r\nStart=B\r\nCount=3\r\n");
    AudioFilePlugin& hooks = host.Audio("HOOKS");
    std::string shownStart, shownCount;
    bool shown = DriveDialog(
        "HOOKS Plug-In Configuration",
        [&](HWND dialog) {
          shownStart = std::string(IsChecked(dialog, 1020) ? "A" : "") + (IsChecked(dialog, 1021) ? "B" : "") +
                       (IsChecked(dialog, 1022) ? "C" : "");
          shownCount = ControlText(dialog, 1030);
          c.change(dialog);
          PressButton(dialog, c.button);
        },
        [&] { hooks.Config(nullptr); });
    ASSERT_TRUE(shown) << c.name;
    EXPECT_EQ(shownStart, "B") << c.name;
    EXPECT_EQ(shownCount, "3") << c.name;
    EXPECT_EQ(hooks.IdCount, c.idCount) << c.name;
    host.Unload();
    // After Unload the saved Start, Count and DisableSearch are read back and joined with spaces.
    char start[8] = {}, count[8] = {}, disable[8] = {};
    GetPrivateProfileStringA("OWZ HOOKS Audio File Decoder", "Start", "", start, sizeof start, host.IniPath().c_str());
    GetPrivateProfileStringA("OWZ HOOKS Audio File Decoder", "Count", "", count, sizeof count, host.IniPath().c_str());
    GetPrivateProfileStringA("OWZ HOOKS Audio File Decoder", "DisableSearch", "", disable, sizeof disable,
                             host.IniPath().c_str());
    EXPECT_EQ(std::string(start) + " " + count + " " + disable, c.saved) << c.name;
  }
}

TEST(FrameHooksDialogTest, InfoBoxUsesThePluginsRefusalTextsAndTheNodesTexts) {
  PluginTestHost host({"rawfile.dll", "hooks.dll"});
  AudioFilePlugin& hooks = host.Audio("HOOKS");
  // Empty content and the content "Xyz" are refused by the HOOKS plug-in with its own two texts,
  // shown in a message box captioned with its description.
  const struct {
    const char* content;
    const char* text;
  } refused[] = {{"", "This is no HOOKS file at all."}, {"Xyz", "Broken HOOKS file."}};
  for (const auto& c : refused) {
    auto node = host.Node("HOOKS", host.File("refused.hk", std::vector<uint8_t>(c.content, c.content + std::strlen(c.content))));
    std::string text;
    bool shown = DriveDialog(
        "OWZ HOOKS Audio File Decoder",
        [&](HWND box) {
          text = ControlText(box, kMessageBoxText);
          PressButton(box, IDOK);
        },
        [&] { hooks.InfoBox(node.get(), nullptr); });
    EXPECT_TRUE(shown) << c.text;
    EXPECT_EQ(text, c.text);
  }
  auto node = host.Node("HOOKS", host.File("good.hk", std::vector<uint8_t>(16000, 'a')));
  // The node's AudioDataString appears verbatim in the format text as "Data: 7D0".
  std::strcpy(node->AudioDataString, "7D0");
  InfoBoxFields f = ShowInfoBox(hooks, node.get(), "HOOKS File Info Box");
  EXPECT_EQ(f.format, "Data: 7D0\r\nResource: PLAIN");
  EXPECT_EQ(f.length, "0:02");  // GetTime's computation with the node's data string
}

TEST(FrameHooksDialogTest, AboutShowsExtraLinesAndTheTextResource) {
  PluginTestHost host({"rawfile.dll", "hooks.dll"});
  std::string credits, text;
  bool shown = DriveDialog(
      "About OWZ HOOKS Plug-In",
      [&](HWND box) {
        credits = ControlText(box, 1001);
        text = ControlText(box, 1006);
        PressButton(box, IDOK);
      },
      [&] { host.Audio("HOOKS").About(nullptr); });
  ASSERT_TRUE(shown);
  // The credits begin with the description and version on their own line, the hook's extra lines
  // follow later in the same control, and control 1006 gets the TEXT resource.
  EXPECT_EQ(credits.rfind("OWZ HOOKS Audio File Decoder v0.01\r\n", 0), 0u) << credits;
  EXPECT_NE(credits.find("\r\nHook line one.\r\nHook line two."), std::string::npos) << credits;
  EXPECT_EQ(text, "Credits from the TEXT resource.");
}

}  // namespace
}  // namespace kvl::test
