// The dialogs of the CMP and APC plug-ins, driven from a second thread:
// Config shows the options from the INI file, "&Defaults" and OK set and
// keep the defaults (CMP's data start as radio buttons), and the InfoBox
// shows each format's text.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "plugins/common/little_endian.h"
#include "plugins/audio/frame/tests/audio_item.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/plugin_test_host.h"
#include "tools/testgen/apc_file.h"
#include "tools/testgen/cmp_file.h"
#include "tools/testgen/test_signal.h"

namespace kvl::test {
namespace {

struct DialogCase {
  const char* name;
  std::function<void(HWND)> change;
  // Keys' values are joined by single spaces, matching RunConfigCases.
  const char* saved;  // the keys' values after Shutdown, in order
};

// Runs Config of the plug-in `type` with `ini` under each case's changes and
// OK; `shown` is what the dialog showed first (the listed ids checked).
void RunConfigCases(const char* dll, const char* type, const char* section, const std::string& ini,
                    const char* caption, const std::vector<int>& ids, const std::string& shown,
                    const std::vector<const char*>& keys, const std::vector<DialogCase>& cases) {
  // Each case gets a fresh host loaded with the same INI, so the cases do not see each other's
  // saved options.
  for (const auto& c : cases) {
    PluginTestHost host({"rawfile.dll", dll}, std::string("[") + section + "]\r\n" + ini);
    std::string boxes;
    bool driven = DriveDialog(
        caption,
        [&](HWND dialog) {
          // The check states are read before the change, so shown always reflects the loaded INI.
          for (int id : ids) boxes += IsChecked(dialog, id) ? "1" : "0";
          c.change(dialog);
          PressButton(dialog, IDOK);
        },
        [&] { host.Audio(type).Config(nullptr); });
    ASSERT_TRUE(driven) << c.name;
    EXPECT_EQ(boxes, shown) << c.name;
    // Unload runs Shutdown, which writes the options the dialog's OK left.
    host.Unload();
    std::string saved;
    for (const char* key : keys) saved += (saved.empty() ? "" : " ") + IniText(host.IniPath(), section, key);
    EXPECT_EQ(saved, c.saved) << c.name;
  }
}

TEST(ImaConfigDialogTest, CmpDataStartIsARadioButtonSavedAsItsText) {
  // The WM_COMMAND with 1015 acts as "&Defaults", and the expected result is every default: "on on
  // 0x45 off on off".
  auto defaults = [](HWND d) { SendMessageA(d, WM_COMMAND, 1015, 0); };
  // Moving the check from 1021, which the INI's 0x12 checked, to 1020 saves "0xE".
  auto first = [](HWND d) {
    SetChecked(d, 1021, false);
    SetChecked(d, 1020, true);
  };
  // With no radio button checked, OK still saves "0xE".
  auto none = [](HWND d) { SetChecked(d, 1021, false); };
  // The shown string "01010111" follows the INI: CheckBits off, CheckRate on by default, 0x12
  // checked among the three start buttons, then SkipTail, clipping and enhancement all on.
  RunConfigCases("cmpdec.dll", "CMP", "OWZ CMP Audio File Decoder",
                 "CheckBits=off\r\nDataStart=0x12\r\nSkipTail=on\r\nUseEnhancement=on\r\n", "CMP Plug-In Configuration",
                 {1018, 1019, 1020, 1021, 1022, 1023, 1016, 1017}, "01010111",
                 {"CheckBits", "CheckRate", "DataStart", "SkipTail", "UseClipping", "UseEnhancement"},
                 {
                     {"OK", [](HWND) {}, "off on 0x12 on on on"},
                     {"Defaults", defaults, "on on 0x45 off on off"},
                     {"0xE", first, "off on 0xE on on on"},
                     {"no radio button", none, "off on 0xE on on on"},
                 });
}

// The APC defaults turn every option of this INI over: CheckVersion defaults to off and the other
// checks and clipping to on.
TEST(ImaConfigDialogTest, ApcDefaultsRestoreEveryOption) {
  RunConfigCases("apcdec.dll", "APC", "OWZ APC Audio File Decoder",
                 "CheckVersion=on\r\nCheckRate=off\r\nCheckChannels=off\r\nCheckHNM=off\r\nUseClipping=off\r\n"
                 "UseEnhancement=on\r\n",
                 "APC Plug-In Configuration", {1018, 1019, 1020, 1021, 1016, 1017}, "100001",
                 {"CheckVersion", "CheckRate", "CheckChannels", "CheckHNM", "UseClipping", "UseEnhancement"},
                 {
                     {"OK", [](HWND) {}, "on off off off off on"},
                     {"Defaults", [](HWND d) { SendMessageA(d, WM_COMMAND, 1015, 0); }, "off on on on on off"},
                 });
}

// Control 1003 is IDC_INFO_FORMAT, the box's format text.
std::string InfoBoxFormat(AudioFilePlugin& plugin, PlaylistNode* node, const char* caption) {
  std::string format;
  bool shown = DriveDialog(
      caption,
      [&](HWND box) {
        format = ControlText(box, 1003);
        PressButton(box, IDOK);
      },
      [&] { plugin.InfoBox(node, nullptr); });
  EXPECT_TRUE(shown) << caption;
  return format;
}

TEST(ImaInfoBoxTest, ShowsEachFormatsText) {
  PluginTestHost host({"rawfile.dll", "cmpdec.dll", "apcdec.dll"});
  auto cmp = testgen::EncodeCmpFile({11025, 16}, testgen::MakeTestSignal(100, 1, 11025));
  // A stated 12 bits shows as "12-bit" although decoding writes 16-bit PCM.
  common::StoreLe16(&cmp[12], 12);
  EXPECT_EQ(InfoBoxFormat(host.Audio("CMP"), host.Node("CMP", host.File("a.cmp", cmp)).get(), "CMP File Info Box"),
            "Format: FCMP\r\nCompression: IMA ADPCM\r\nChannels: 1 (mono)\r\nSample Rate: 11025 Hz\r\n"
            "Resolution: 12-bit");
  testgen::ApcFileSpec form;
  form.channels = 2;
  form.sample_rate = 44100;
  auto apc = testgen::EncodeApcFile(form, testgen::MakeTestSignal(100, 2, 44100));
  EXPECT_EQ(InfoBoxFormat(host.Audio("APC"), host.Node("APC", host.File("a.apc", apc)).get(), "APC File Info Box"),
            "Format: CRYO_APC\r\nVersion: 1.20\r\nCompression: IMA ADPCM\r\nChannels: 2 (stereo)\r\n"
            "Sample Rate: 44100 Hz\r\nResolution: 16-bit");
}

}  // namespace
}  // namespace kvl::test
