/*
 * Drives host::OfferFile over plain files and fake archives and checks the playlist nodes it hands
 * back and the progress calls it makes along the way. Collected turns each node into one text line
 * and frees it, so the expected results read as lists of strings. Progress records the entry count
 * of each resource and the name of each entry, and it can ask for a skip after a set number of
 * entries. The parameterised cases vary the two ProbeSettings switches and whether the file is an
 * archive. The last test binds a node to its plug-ins and plays it through the audio plug-in.
 */
#include <gtest/gtest.h>

#include "host/plugins/node_opening.h"
#include "host/plugins/probe_rounds.h"
#include "tests/fakes/fake_format.h"
#include "tests/support/plugin_test_host.h"

namespace kvl::test {
namespace {

// "audio/resource/data string/title" of each node the rounds produced.
struct Collected {
  std::vector<std::string> items;
  // Takes ownership of the node: it is freed with GlobalFree right after its fields are copied
  // into the line.
  void Add(PlaylistNode* node) {
    items.push_back(std::string(node->AudioType) + "/" + node->ResourceType + "/" +
                    node->ResourceDataString + "/" + node->AudioTitle);
    GlobalFree(node);
  }
};

class Progress : public host::ProbeProgress {
 public:
  void BeginResource(const char*, DWORD entries) override { resources.push_back(entries); }
  void BeginEntry(const char* name) override {
    entries.push_back(name);
    // With skipAfter set to 1, "a.fak" makes the count 1, which is not above 1; "b.fak" makes it 2
    // and sets skip, so the next SkipRequested call sees it. A negative skipAfter never asks for a
    // skip.
    if (skipAfter >= 0 && static_cast<int>(entries.size()) > skipAfter) skip = true;
  }
  bool SkipRequested() override { return skip; }
  std::vector<DWORD> resources;
  std::vector<std::string> entries;
  int skipAfter = -1;
  bool skip = false;
};

// One small item that the fake audio plug-ins accept, shared so that every case compares nodes of
// the same shape.
std::vector<uint8_t> Item() { return fake::MakeAudioItem(8000, 1, 8, {9, 9, 9, 9}); }

struct RoundsCase {
  const char* name;
  bool archive;  // the file is a fake archive with two playable members and one other
  bool multipleResource;
  bool multipleAudio;
  std::vector<std::string> expected;
  std::vector<DWORD> listed;  // entries listed by each resource plug-in that took the file
};

class ProbeRoundsTest : public ::testing::TestWithParam<RoundsCase> {};

TEST_P(ProbeRoundsTest, OffersTheFileInTwoRounds) {
  const RoundsCase& c = GetParam();
  PluginTestHost host({"fake_audio.dll", "fake_audio_catchall.dll", "fake_resource.dll", "rawfile.dll"});
  std::string path = host.Dir().File(c.archive ? "pack.fkr" : "dir\\sound.fak");
  // The subdirectory has to exist before the item file is written into it.
  if (!c.archive) host.Dir().Subdir("dir");
  WriteFileBytes(path, c.archive ? fake::MakeArchive({{"sub\\one.fak", Item()},
                                                      {"notes.txt", {'h', 'i'}},
                                                      {"two.fak", Item()}})
                                 : Item());
  Collected got;
  Progress progress;
  host::ProbeSettings settings{c.multipleResource, c.multipleAudio};
  // The file is offered once, and OfferFile is expected to return 1 whatever the switches make of
  // it.
  EXPECT_EQ(host::OfferFile(host.Plugins(), settings, path.c_str(), progress,
                            [&](PlaylistNode* n) { got.Add(n); }),
            1);
  EXPECT_EQ(got.items, c.expected);
  // With multipleResource on, the plain plug-in also lists the archive whole, as one entry. That
  // adds a count of 1 but no node, because the whole archive is not an item that the audio
  // plug-ins accept.
  EXPECT_EQ(progress.resources, c.listed);
}

// The fake audio plug-in accepts "FAKEAUD1" items; its catch-all twin
// (type FAKEALL) accepts the same, but only in the second round.
const RoundsCase kRoundsCases[] = {
    {"ArchiveListedOnlyByItsPlugin", true, false, false,
     {"FAKE/FAKERES/sub\\one.fak/one.fak", "FAKE/FAKERES/two.fak/two.fak"}, {3}},
    {"ArchiveAlsoWholeThroughPlain", true, true, false,
     {"FAKE/FAKERES/sub\\one.fak/one.fak", "FAKE/FAKERES/two.fak/two.fak"}, {3, 1}},
    {"PlainFileTitleFromPath", false, false, false, {"FAKE/PLAIN//sound.fak"}, {1}},
    {"EveryAudioPluginWhenAllowed", false, false, true,
     {"FAKE/PLAIN//sound.fak", "FAKEALL/PLAIN//sound.fak"}, {1}},
    {"ArchiveMembersToEveryAudioPlugin", true, false, true,
     {"FAKE/FAKERES/sub\\one.fak/one.fak", "FAKEALL/FAKERES/sub\\one.fak/one.fak",
      "FAKE/FAKERES/two.fak/two.fak", "FAKEALL/FAKERES/two.fak/two.fak"}, {3}},
};
INSTANTIATE_TEST_SUITE_P(Cases, ProbeRoundsTest, ::testing::ValuesIn(kRoundsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProbeRounds, FileNoArchiveTakesGoesToEveryPlainPlugin) {
  // Two catch-all resource plug-ins: round 2 is not stopped by the first.
  PluginTestHost host({"fake_audio.dll", "fake_resource.dll", "rawfile.dll"}, "", PluginTestHost::Loading::kLater);
  // Loading is deferred with kLater so that a second copy of the plain plug-in can be placed in
  // the plug-in directory first. Both copies then take the file in round two, even with default
  // settings.
  ASSERT_TRUE(CopyFileA((DistDir() + "Plugins\\rawfile.dll").c_str(),
                        (host.Dir().Path() + "Plugins\\rawfile2.dll").c_str(), FALSE));
  host.Load();
  std::string path = host.Dir().File("s.fak");
  WriteFileBytes(path, Item());
  Collected got;
  Progress progress;
  host::OfferFile(host.Plugins(), {}, path.c_str(), progress, [&](PlaylistNode* n) { got.Add(n); });
  EXPECT_EQ(got.items, (std::vector<std::string>{"FAKE/PLAIN//s.fak", "FAKE/PLAIN//s.fak"}));
}

TEST(ProbeRounds, SkipEndsTheResourceAndProgressSeesEachEntry) {
  PluginTestHost host({"fake_audio.dll", "fake_resource.dll", "rawfile.dll"});
  std::string path = host.Dir().File("pack.fkr");
  WriteFileBytes(path, fake::MakeArchive({{"a.fak", Item()}, {"b.fak", Item()}, {"c.fak", Item()}}));
  Collected got;
  Progress progress;
  progress.skipAfter = 1;
  host::OfferFile(host.Plugins(), {}, path.c_str(), progress, [&](PlaylistNode* n) { got.Add(n); });
  // Three entries are listed even though only two are begun before the skip.
  EXPECT_EQ(progress.resources, std::vector<DWORD>{3});
  EXPECT_EQ(progress.entries, (std::vector<std::string>{"a.fak", "b.fak"}));
  EXPECT_EQ(got.items.size(), 2u);  // b was under way when Skip came
}

// A member name that fills its whole field without a terminator is read
// within the field: its first 255 bytes, never the bytes after the record.
TEST(ProbeRounds, AnUnterminatedMemberNameIsReadWithinItsField) {
  PluginTestHost host({"fake_audio.dll", "fake_resource.dll", "rawfile.dll"});
  std::string path = host.Dir().File("pack.fkr");
  WriteFileBytes(path, fake::MakeArchive({{"FULL.fak", Item()}, {"b.fak", Item()}}));
  Collected got;
  Progress progress;
  host::OfferFile(host.Plugins(), {}, path.c_str(), progress, [&](PlaylistNode* n) { got.Add(n); });
  // FullName gives the name as the field holds it. The same string is expected in the progress
  // call and as both the node's data string and its title.
  std::string full = fake::FullName("FULL.fak");
  EXPECT_EQ(progress.entries, (std::vector<std::string>{full, "b.fak"}));
  EXPECT_EQ(got.items, (std::vector<std::string>{"FAKE/FAKERES/" + full + "/" + full, "FAKE/FAKERES/b.fak/b.fak"}));
}

TEST(ProbeRounds, NodesArePlayableAfterBinding) {
  PluginTestHost host({"fake_audio.dll", "fake_resource.dll", "rawfile.dll"});
  std::string path = host.Dir().File("pack.fkr");
  WriteFileBytes(path, fake::MakeArchive({{"a.fak", fake::MakeAudioItem(1000, 1, 8, std::vector<uint8_t>(500, 7))}}));
  std::vector<PlaylistNode*> nodes;
  Progress progress;
  host::OfferFile(host.Plugins(), {}, path.c_str(), progress, [&](PlaylistNode* n) { nodes.push_back(n); });
  ASSERT_EQ(nodes.size(), 1u);
  // Binding fills in the node's plug-in pointers; AudioPlugin is used only after this call.
  host::BindNodePlugins(host.Plugins(), nodes[0]);
  // The item is 500 one-byte mono frames at 1000 frames a second, so the expected 500 matches its
  // length in milliseconds.
  EXPECT_EQ(nodes[0]->AudioPlugin->GetTime(nodes[0]), 500);
  DWORD rate;
  WORD ch, bits;
  NodeStream* s = host::OpenForPlayback(nullptr, nullptr, nodes[0], &rate, &ch, &bits);
  ASSERT_NE(s, nullptr);
  std::vector<BYTE> pcm(1000);
  LONG position = 0;
  // The 1000-byte buffer receives the item's 500 bytes, the last of them being the fill value 7.
  // The position is expected to be -1 once the item is used up.
  EXPECT_EQ(nodes[0]->AudioPlugin->Decode(s, pcm.data(), 1000, &position), 500u);
  EXPECT_EQ(position, -1);
  EXPECT_EQ(pcm[499], 7);
  // The stream is closed before the node it was opened from is freed.
  host::CloseAfterPlayback(s);
  GlobalFree(nodes[0]);
}

}  // namespace
}  // namespace kvl::test
