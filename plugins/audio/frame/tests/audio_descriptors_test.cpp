// Every audio plug-in DLL's descriptor as the host loads it: interface
// version and flags, texts, open-dialog filter, ID strings and which slots
// it fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/plugin_test_host.h"

namespace kvl::test {
namespace {

// One value per function slot of the audio plug-in descriptor, so that a table can list which
// slots a plug-in leaves empty.
enum class Slot { Config, About, Init, Shutdown, InfoBox, Open, Close, Decode, ProbeAt, ProbeFile, GetTime, SeekTime };

// Names the slots for failure messages; the loop over this table is what checks every slot.
const std::pair<Slot, const char*> kSlots[] = {
    {Slot::Config, "Config"},   {Slot::About, "About"},         {Slot::Init, "Init"},
    {Slot::Shutdown, "Shutdown"}, {Slot::InfoBox, "InfoBox"},   {Slot::Open, "Open"},
    {Slot::Close, "Close"},     {Slot::Decode, "Decode"},       {Slot::ProbeAt, "ProbeAt"},
    {Slot::ProbeFile, "ProbeFile"}, {Slot::GetTime, "GetTime"}, {Slot::SeekTime, "SeekTime"},
};

// Maps each slot to its function pointer in the descriptor; true when that pointer is set.
bool Filled(const AudioFilePlugin& d, Slot slot) {
  switch (slot) {
    case Slot::Config: return d.Config != nullptr;
    case Slot::About: return d.About != nullptr;
    case Slot::Init: return d.Init != nullptr;
    case Slot::Shutdown: return d.Shutdown != nullptr;
    case Slot::InfoBox: return d.InfoBox != nullptr;
    case Slot::Open: return d.Open != nullptr;
    case Slot::Close: return d.Close != nullptr;
    case Slot::Decode: return d.Decode != nullptr;
    case Slot::ProbeAt: return d.ProbeAt != nullptr;
    case Slot::ProbeFile: return d.ProbeFile != nullptr;
    case Slot::GetTime: return d.GetTime != nullptr;
    case Slot::SeekTime: return d.SeekTime != nullptr;
  }
  return false;
}

// The expected descriptor of one DLL. idCount may differ from ids.size(): the WADSFX entry lists
// one ID string but expects IdCount 0.
struct Descriptor {
  const char* dll;
  const char* type;
  const char* description;
  const char* version;
  std::vector<std::pair<std::string, std::string>> filter;  // (text, pattern) pairs
  std::vector<std::string> ids;  // the ID-string table
  DWORD idCount;  // IdCount after Init without options
  std::vector<Slot> empty;  // every other slot is filled
};

using namespace std::string_literals;

// One entry per plug-in DLL. ID strings that contain NUL bytes carry the s suffix, so that the
// std::string keeps its full length instead of stopping at the first zero.
const Descriptor kDescriptors[] = {
    {"mgidec.dll", "MGI", "OWZ MGI Audio File Decoder", "v0.80", {{"Origin Audio Files (*.MGI)", "*.mgi"}},
     {"\x8F\xC2\x35\x3F"}, 1, {}},
    {"vocdec.dll", "VOC", "OWZ VOC Audio File Plug-In", "v0.91", {{"Creative Labs Voice Files (*.VOC)", "*.voc"}},
     {"Creative Voice File\x1A"}, 1, {Slot::Config, Slot::Shutdown}},
    {"xadec.dll", "XA", "OWZ XA Audio File Decoder", "v0.80", {{"Maxis Audio Files (*.XA)", "*.xa"}},
     {"XAI\0"s, "XAJ\0"s}, 2, {Slot::SeekTime}},
    {"bnkdec.dll", "BNK", "OWZ BNK Audio File Decoder", "v0.90",
     {{"Electronic Arts EAS Audio Files (*.EAS)", "*.eas"},
      {"Electronic Arts BNK Audio Banks (*.BNK)", "*.bnk"},
      {"Electronic Arts VIV Resource Files (*.VIV)", "*.viv"}},
     {"BNKl", "PT\0\0"s}, 2, {Slot::SeekTime}},
    {"cmpdec.dll", "CMP", "OWZ CMP Audio File Decoder", "v0.80", {{"FutureVision Audio Files (*.CMP)", "*.cmp"}},
     {"FCMP"}, 1, {Slot::SeekTime}},
    {"mvedec.dll", "MVE", "OWZ MVE Audio File Decoder", "v0.90", {{"Interplay Video Files (*.MVE)", "*.mve"}},
     {"Interplay MVE File\x1A\0"s}, 1, {Slot::SeekTime}},
    {"fstdec.dll", "FST", "OWZ FST Audio File Plug-In", "v0.80", {{"FutureVision Video Files (*.FST)", "*.fst"}},
     {"2TSF"}, 1, {}},
    {"wavdec.dll", "WAV", "OWZ WAV Audio File Plug-In", "v1.01",
     {{"Microsoft Waveform Audio Files (*.WAV)", "*.wav"}}, {"RIFF"}, 1, {Slot::Config, Slot::Shutdown}},
    {"apcdec.dll", "APC", "OWZ APC Audio File Decoder", "v0.80", {{"Cryo Interactive Audio Files (*.APC)", "*.apc"}},
     {"CRYO_APC"}, 1, {Slot::SeekTime}},
    // The WAD sound's ID string is searched for only when DisableSearch is
    // off, and it is on by default.
    {"wadsfxdec.dll", "WADSFX", "OWZ WADSFX Audio File Plug-In", "v0.91", {{"WAD SFX Audio Files (*.SFX)", "*.sfx"}},
     {"\x03\x00"s}, 0, {}},
    {"blbsfxdec.dll", "BLBSFX", "OWZ BLBSFX Audio File Decoder", "v1.00", {{"BLB SFX Audio Files (*.07;*.08)", "*.07;*.08"}},
     {}, 0, {Slot::Config, Slot::Shutdown, Slot::ProbeAt}},
    {"clusfxdec.dll", "CLUSFX", "OWZ CLUSFX Audio File Decoder", "v0.80",
     {{"Revolution Cluster SFX Audio Files (*.CLUSFX)", "*.clusfx"}}, {}, 0,
     {Slot::Config, Slot::Shutdown, Slot::ProbeAt, Slot::SeekTime}},
};

// Parameterised over kDescriptors, with one test instance per plug-in.
class AudioDescriptors : public ::testing::TestWithParam<Descriptor> {};

TEST_P(AudioDescriptors, MatchTheLibrary) {
  const Descriptor& want = GetParam();
  PluginTestHost host({"rawfile.dll", want.dll});
  AudioFilePlugin& d = host.Audio(want.type);
  EXPECT_EQ(d.Version, 0x100u);
  EXPECT_EQ(d.Flags, 1u);
  EXPECT_STREQ(d.Description, want.description);
  EXPECT_STREQ(d.TypeName, want.type);
  EXPECT_STREQ(d.VersionText, want.version);
  std::string filter;
  // Rebuilds the filter in the host's form: text and pattern each end in a NUL and the list ends
  // in one more NUL, e.g. one pair gives text\0pattern\0\0.
  for (const auto& [text, pattern] : want.filter) filter += text + '\0' + pattern + '\0';
  filter += '\0';
  // Compares exactly filter.size() bytes, because the embedded NULs would stop a string comparison
  // after the first text.
  EXPECT_EQ(std::string(d.Filter, filter.size()), filter);
  EXPECT_EQ(d.IdCount, want.idCount);
  // A plug-in without ID strings must leave the table pointer null rather than point at an empty
  // table.
  if (want.ids.empty()) {
    EXPECT_EQ(d.IdTable, nullptr);
  } else {
    ASSERT_NE(d.IdTable, nullptr);
    for (size_t i = 0; i < want.ids.size(); ++i) {
      // Each entry is compared over its own Length, so ID strings that contain NUL bytes are
      // checked in full.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.IdTable[i].Bytes), d.IdTable[i].Length), want.ids[i])
          << "ID string " << i;
    }
  }
  for (const auto& [slot, name] : kSlots) {
    // A slot is expected to be filled exactly when the entry does not list it as empty.
    bool empty = std::find(want.empty.begin(), want.empty.end(), slot) != want.empty.end();
    EXPECT_EQ(Filled(d, slot), !empty) << name;
  }
}

// The type name, e.g. "WAV", names each instance in the test output.
INSTANTIATE_TEST_SUITE_P(Plugins, AudioDescriptors, ::testing::ValuesIn(kDescriptors),
                         [](const auto& info) { return std::string(info.param.type); });

}  // namespace
}  // namespace kvl::test
