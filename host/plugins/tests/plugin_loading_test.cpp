/*
 * Loads chosen plug-in libraries into a PluginTestHost and checks what the manager keeps: which
 * libraries load, the warnings when a kind of plug-in is missing, the fields the host fills in,
 * the Init and Shutdown calls, and the lookup by type name. Each test builds its own host from a
 * list of library names, and most add rawfile.dll so that a resource plug-in is present. The fake
 * audio plug-in writes its latest call under [FakeCalls] in the host's INI file, and that entry is
 * how the tests see the call order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/plugins/host_settings.h"
#include "tests/support/plugin_test_host.h"

namespace kvl::test {
namespace {

// Walks the audio list from Head along Next and collects the type names in load order; the tests
// use it both to count the loaded plug-ins and to check their order.
std::vector<std::string> AudioTypes(const host::PluginManager& m) {
  std::vector<std::string> types;
  for (auto* e = m.AudioPlugins().Head; e != nullptr; e = e->Next) types.push_back(e->Audio()->TypeName);
  return types;
}

TEST(PluginLoading, WhichLibrariesLoad) {
  struct Case {
    const char* dll;
    bool loads;
  } cases[] = {
      {"fake_audio.dll", true},
      {"fake_audio_v0ff.dll", false},
      {"fake_audio_v101.dll", false},
      {"fake_audio_null_type.dll", false},
      {"fake_audio_no_open.dll", false},
      {"fake_audio_null_export.dll", false},
      {"fake_audio_no_export.dll", false},
  };
  for (const auto& c : cases) {
    PluginTestHost host({c.dll, "rawfile.dll"});
    // Every broken variant is expected to be dropped, not half-loaded: the audio list is empty
    // exactly when the case says the library does not load.
    EXPECT_EQ(host.Plugins().AudioPlugins().Empty(), !c.loads) << c.dll;
    std::vector<std::string> expected;
    // Only the audio warning is expected, because rawfile.dll supplies a resource plug-in in every
    // case.
    if (!c.loads) expected.push_back("No audio file plug-ins found.");
    EXPECT_EQ(host.Reports().Warnings(), expected) << c.dll;
  }
}

TEST(PluginLoading, EmptyDirectoryWarnsOncePerKind) {
  PluginTestHost host({});
  EXPECT_EQ(host.Reports().Warnings(),
            (std::vector<std::string>{"No audio file plug-ins found.", "No resource file plug-ins found."}));
}

TEST(PluginLoading, HostFieldsAndInitBeforeUseShutdownAtUnload) {
  PluginTestHost host({"fake_audio.dll", "rawfile.dll"});
  const auto* entry = host.Plugins().AudioPlugins().Head;
  ASSERT_NE(entry, nullptr);
  // The host is expected to store the library's file name upper-cased.
  EXPECT_STREQ(entry->FileName, "FAKE_AUDIO.DLL");
  // EXPECT_EQ on two char pointers compares addresses, so the plug-in must hold the host's own INI
  // path buffer, not a copy of it.
  EXPECT_EQ(entry->Audio()->IniPath, host.IniPath().c_str());
  EXPECT_NE(entry->Audio()->HostStreams, nullptr);
  // The fake stores its latest call, so reading "Init" here shows that Init ran during loading;
  // after UnloadAll the same key reads "Shutdown".
  EXPECT_EQ(host::ReadIniText(host.IniPath(), "FakeCalls", "FAKE", ""), "Init");
  host.Plugins().UnloadAll();
  EXPECT_EQ(host::ReadIniText(host.IniPath(), "FakeCalls", "FAKE", ""), "Shutdown");
  EXPECT_TRUE(host.Plugins().AudioPlugins().Empty());
}

// The INI path stays with the plug-ins until they are unloaded: an archive
// plug-in's Shutdown stores its settings into the host's file.
TEST(PluginLoading, ShutdownStoresSettingsIntoTheHostsFile) {
  PluginTestHost host({"fake_audio.dll", "grparc.dll", "rawfile.dll"});
  const auto* entry = host.Plugins().ResourcePlugins().Head;
  ASSERT_NE(entry, nullptr);
  std::string section = entry->Resource()->Description;
  EXPECT_EQ(entry->Resource()->IniPath, host.IniPath().c_str());
  host.Plugins().UnloadAll();
  char text[4096] = {};
  // GetPrivateProfileSectionA returns the number of characters it copied, so a non-zero result
  // shows that Shutdown wrote at least one key into the section named after the plug-in's
  // description.
  EXPECT_NE(GetPrivateProfileSectionA(section.c_str(), text, sizeof text, host.IniPath().c_str()), 0u) << section;
}

TEST(PluginLoading, IdSearchRecords) {
  PluginTestHost host({"fake_audio.dll", "fake_audio_ids_no_probeat.dll", "fake_audio_zero_id.dll",
                 "rawfile.dll"});
  for (auto* e = host.Plugins().AudioPlugins().Head; e != nullptr; e = e->Next) {
    const AudioFilePlugin* d = e->Audio();
    std::string type = d->TypeName;
    if (type == "NOPROBE") {
      // Two ID strings but no ProbeAt: taken out of scanning.
      EXPECT_EQ(d->IdCount, 0u);
      EXPECT_EQ(d->IdTable, nullptr);
      EXPECT_EQ(d->ProbeAt, nullptr);
      EXPECT_EQ(e->IdSearch, nullptr);
    } else if (type == "ZEROID") {
      ASSERT_NE(e->IdSearch, nullptr);
      EXPECT_EQ(e->IdSearch[0].Id, nullptr);  // length 0: ignored
      ASSERT_NE(e->IdSearch[1].Id, nullptr);
      EXPECT_EQ(e->IdSearch[1].Id->Length, 8u);
    } else {
      ASSERT_NE(e->IdSearch, nullptr);
      EXPECT_EQ(e->IdSearch[0].Matched, 0u);
      ASSERT_NE(e->IdSearch[0].Failure, nullptr);
      // All eight entries are expected to be 0, which fits a prefix-function table for "FAKEAUD1":
      // 'F' occurs only at the start, so no proper prefix of the ID is also a suffix of a longer
      // prefix.
      for (int i = 0; i < 8; ++i) EXPECT_EQ(e->IdSearch[0].Failure[i], 0u) << i;  // "FAKEAUD1"
    }
  }
  // All three libraries stay in the list, including the one whose ID strings were taken out of
  // scanning.
  EXPECT_EQ(AudioTypes(host.Plugins()).size(), 3u);
}

TEST(PluginLoading, SameTypeNameBothLoadFirstWins) {
  PluginTestHost host({"fake_audio.dll", "fake_audio_twin.dll", "rawfile.dll"});
  EXPECT_EQ(AudioTypes(host.Plugins()), (std::vector<std::string>{"FAKE", "FAKE"}));
  const auto& list = host.Plugins().AudioPlugins();
  // With two plug-ins of the same type both loaded, the lookup is expected to return the first one
  // loaded, which is the list head.
  EXPECT_EQ(host.Plugins().FindAudioPlugin("FAKE"), list.Head->Audio());
  EXPECT_NE(list.Head->Audio(), list.Tail->Audio());
  EXPECT_EQ(host.Plugins().FindAudioPlugin("fake"), nullptr);  // exact case
  EXPECT_NE(host.Plugins().FindResourcePlugin("PLAIN"), nullptr);
  EXPECT_EQ(host.Plugins().FindResourcePlugin(nullptr), nullptr);
}

}  // namespace
}  // namespace kvl::test
