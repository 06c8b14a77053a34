/*
 * Exercises the playlist model against fake rows and a fake player, with no real window. FakeRows
 * keeps a vector of node addresses and a set of selected row numbers, and shifts that set as rows
 * are inserted and deleted, the way a list view's selection would. FakePlayer turns each player
 * hook and progress hook into a recorded string. ListRig wires both to a Playlist before it
 * appends titled nodes. Its Order walk checks every back link, the tail and the count, and, until
 * a sort reorders the rows, that the rows mirror the list.
 */
#include "host/playlist/playlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/plugins/probe_rounds.h"
#include "host/plugins/text_fields.h"
#include "tests/fakes/fake_format.h"
#include "tests/support/plugin_test_host.h"

namespace kvl::playlist {
namespace {

using kvl::test::NewNode;
using kvl::test::PluginTestHost;

// The playlist window as the list sees it: rows of node addresses and a
// selection.
class FakeRows : public PlaylistRows {
 public:
  // No real window exists, so whatever the list does with this handle works on null.
  HWND Window() override { return nullptr; }
  // Rows at or after the insertion point move down one; with {1, 3} selected, inserting at 2
  // leaves {1, 4}.
  void InsertRow(size_t position, PlaylistNode* node) override {
    ASSERT_LE(position, rows.size());
    rows.insert(rows.begin() + static_cast<long>(position), node);
    ShiftSelection(position, +1);
  }
  // The deleted row's selection is dropped and later rows move up; with {1, 3} selected, deleting
  // row 1 leaves {2}.
  void DeleteRow(size_t position) override {
    ASSERT_LT(position, rows.size());
    rows.erase(rows.begin() + static_cast<long>(position));
    selected.erase(position);
    ShiftSelection(position + 1, -1);
  }
  // The positions must be ascending. Deleting from the last one keeps the earlier positions on the
  // rows they named. bulkDeletes lets a test prove that a whole selection went out in one call.
  void DeleteRows(const std::vector<size_t>& positions) override {
    ++bulkDeletes;
    ASSERT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    for (auto p = positions.rbegin(); p != positions.rend(); ++p) DeleteRow(*p);
  }
  // The update must name the node the row already shows; a mismatch means rows and list have
  // drifted apart.
  void UpdateRow(size_t position, PlaylistNode* node) override {
    ASSERT_LT(position, rows.size());
    EXPECT_EQ(rows[position], node);
    ++updates;
  }
  void SelectOnly(size_t position) override { selected = {position}; }
  bool AnySelected() override { return !selected.empty(); }
  std::vector<size_t> SelectedRows() override {
    return std::vector<size_t>(selected.begin(), selected.end());
  }
  // Only counts the call and does not rebuild rows, so ListRig::Order stops comparing rows once a
  // sort has happened.
  void RowsReordered() override { ++reorders; }
  void RowsCleared() override {
    ++clears;
    selected.clear();
  }
  void ApplyEnablingRules() override { ++enablingPasses; }

  void Resync(const Playlist& list) {  // what RowsReordered does in a window
    rows.clear();
    for (PlaylistNode* n = list.Head(); n != nullptr; n = n->Next) rows.push_back(n);
  }

  std::vector<PlaylistNode*> rows;
  std::set<size_t> selected;
  int updates = 0, reorders = 0, clears = 0, enablingPasses = 0, bulkDeletes = 0;

 private:
  // Every selected position at or after `from` moves by `by`; earlier positions stay.
  void ShiftSelection(size_t from, int by) {
    std::set<size_t> moved;
    for (size_t s : selected) moved.insert(s >= from ? s + by : s);
    selected = moved;
  }
};

// A player that records what the list asked of it, and the program's side
// of the long edits: what clearing and sorting reported.
struct FakePlayer {
  PlaylistNode* playing = nullptr;
  std::vector<std::string> calls;
  std::vector<std::string> reports;
  // The four positional hooks stop (clearing playing), report the playing node, play, and count
  // refreshes. Play also makes the node current, as a real player would. The named hooks record
  // progress text so tests can compare exact report sequences.
  PlayerHooks Hooks(Playlist& list) {
    PlayerHooks hooks{
        [this] {
          calls.push_back("stop");
          playing = nullptr;
        },
        [this] { return playing; },
        [this, &list](PlaylistNode* node) {
          calls.push_back("play " + std::string(node->AudioTitle));
          list.SetCurrent(node);
          playing = node;
        },
        [this] { ++refreshes; },
    };
    hooks.clearingBegun = [this](const std::string& line) { reports.push_back("begin " + line); };
    hooks.clearingProgress = [this](uint32_t freed, uint32_t total, const std::string& line) {
      reports.push_back(std::to_string(freed) + "/" + std::to_string(total) + " " + line);
    };
    hooks.clearingEnded = [this] { reports.push_back("end"); };
    hooks.sortStepBegun = [this](const char* text) { reports.push_back(std::string("step ") + text); };
    hooks.sortStepEnded = [this] { reports.push_back("step end"); };
    return hooks;
  }
  int refreshes = 0;
};

// Builds a node with placeholder type names and a given title. The time defaults to -1, the
// unknown value that sorts first.
PlaylistNode* Titled(const char* title, LONG time = -1) {
  PlaylistNode* node = NewNode("NONE", "NONE", "C:\\x.bin", "", 0, 10);
  kvl::host::CopyToField(node->AudioTitle, title);
  node->Time = time;
  return node;
}

// A list of nodes titled by the letters of `titles`, with fake rows and a
// fake player.
struct ListRig {
  // Rows and hooks are attached before any append, so every append reaches the rows and the
  // refresh counter; Fill("") only does the wiring.
  void Fill(const std::string& titles) {
    list.AttachRows(&rows);
    list.SetPlayerHooks(player.Hooks(list));
    for (char c : titles) list.AppendNode(Titled(std::string(1, c).c_str()));
  }
  // Walks from the head, checking each Prev, then the tail and the count against the walk. It
  // compares rows only while no reorder has left them stale.
  std::string Order() {
    std::string titles;
    std::vector<PlaylistNode*> walked;
    PlaylistNode* prev = nullptr;
    for (PlaylistNode* n = list.Head(); n != nullptr; n = n->Next) {
      EXPECT_EQ(n->Prev, prev);
      titles += n->AudioTitle;
      walked.push_back(n);
      prev = n;
    }
    EXPECT_EQ(list.Tail(), prev);
    EXPECT_EQ(list.Count(), walked.size());
    if (list.Rows() != nullptr && rows.reorders == 0) {
      EXPECT_EQ(rows.rows, walked) << "rows mirror the list";
    }
    return titles;
  }
  std::string CurrentTitle() { return list.Current() ? list.Current()->AudioTitle : "-"; }
  // Concatenates selected row numbers in ascending order, so {1, 3} reads "13"; tests keep to
  // single-digit rows.
  std::string Selected() {
    std::string s;
    for (size_t r : rows.selected) s += std::to_string(r);
    return s;
  }

  FakeRows rows;
  FakePlayer player;
  Playlist list;
};

// Binds short names to the rig's members. The void casts keep tests that use only some of them
// free of unused-variable warnings.
#define USE_RIG(rig)            \
  auto& list = (rig).list;     \
  auto& rows = (rig).rows;     \
  auto& player = (rig).player; \
  (void)list, (void)rows, (void)player

// An audio or resource plug-in binds only when the node's type matches its type name exactly, case
// included. A time is estimated only when audio is bound and NoTime is off; this item gives 2500.
TEST(PlaylistAppend, BindsPluginsByTypeNameAndEstimatesTime) {
  PluginTestHost host({"rawfile.dll", "fake_audio.dll"});
  kvl::test::TempDir dir;
  std::string path = dir.File("tone.fak");
  kvl::test::WriteFileBytes(path, fake::MakeAudioItem(1000, 1, 8, std::vector<uint8_t>(2500, 1)));

  struct Case {
    const char* name;
    const char* audioType;
    const char* resourceType;
    bool noTime;
    bool audioBound, resourceBound;
    LONG time;
  };
  const Case cases[] = {
      {"both bound", "FAKE", "PLAIN", false, true, true, 2500},
      {"NoTime leaves time unknown", "FAKE", "PLAIN", true, true, true, -1},
      {"audio type case differs", "fake", "PLAIN", false, false, true, -1},
      {"no such audio plug-in", "WAV", "PLAIN", false, false, true, -1},
      {"resource type case differs", "FAKE", "Plain", false, true, false, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Playlist list;
    list.SetPlugins(&host.Plugins());
    list.SetNoTime(k.noTime);
    PlaylistNode* node = NewNode(k.audioType, k.resourceType, path, "", 0, 24 + 2500);
    node->Time = 12345;  // whatever a producer left is replaced
    list.AppendNode(node);
    EXPECT_EQ(node->AudioPlugin != nullptr, k.audioBound);
    EXPECT_EQ(node->ResourcePlugin != nullptr, k.resourceBound);
    if (k.audioBound && node->AudioPlugin != nullptr) {
      EXPECT_STREQ(node->AudioPlugin->TypeName, "FAKE");
    }
    if (k.resourceBound && node->ResourcePlugin != nullptr) {
      EXPECT_STREQ(node->ResourcePlugin->TypeName, "PLAIN");
    }
    EXPECT_EQ(node->Time, k.time);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Current(), node);
    EXPECT_TRUE(list.Changed());
  }
}

// The progress window over these rounds is tested with the program's
// windows (host/app/tests/playlist_progress_test.cpp).
TEST(PlaylistAppend, AddingAnArchiveAppendsEveryMember) {
  PluginTestHost host({"rawfile.dll", "fake_audio.dll", "fake_resource.dll"});
  kvl::test::TempDir dir;
  std::string path = dir.File("pack.fkr");
  auto item = [](size_t bytes) { return fake::MakeAudioItem(2000, 2, 16, std::vector<uint8_t>(bytes, 3)); };
  kvl::test::WriteFileBytes(path, fake::MakeArchive({{"snd\\one.fak", item(4000)},
                                                     {"two.fak", item(8000)},
                                                     {"three.fak", item(400)}}));
  Playlist list;
  list.SetPlugins(&host.Plugins());
  FakeRows rows;
  list.AttachRows(&rows);
  kvl::host::ProbeProgress progress;
  // OfferFile hands each archive member to the callback, which appends it. The title drops the
  // member's folder ("snd\\one.fak" becomes "one.fak"), while ResourceDataString keeps the full
  // entry.
  kvl::host::OfferFile(host.Plugins(), {}, path.c_str(), progress, [&](PlaylistNode* node) { list.AppendNode(node); });

  ASSERT_EQ(list.Count(), 3u);
  struct Expected {
    const char* title;
    const char* entry;
    LONG time;
  };
  const Expected expected[] = {{"one.fak", "snd\\one.fak", 500}, {"two.fak", "two.fak", 1000},
                               {"three.fak", "three.fak", 50}};
  for (size_t i = 0; i < 3; ++i) {
    PlaylistNode* node = list.NodeAt(i);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->AudioTitle, expected[i].title);
    EXPECT_STREQ(node->ResourceDataString, expected[i].entry);
    EXPECT_STREQ(node->ResourceType, "FAKERES");
    EXPECT_NE(node->AudioPlugin, nullptr);
    EXPECT_NE(node->ResourcePlugin, nullptr);
    EXPECT_EQ(node->Time, expected[i].time);
    EXPECT_EQ(list.IndexOf(node), static_cast<long>(i));
  }
  EXPECT_EQ(rows.rows.size(), 3u);
  EXPECT_EQ(rows.SelectedRows(), std::vector<size_t>{0}) << "row 0 selected when none was";
}

// Nodes of a playlist file are timed when first needed; they end with
// the same times as nodes timed on entry.
TEST(PlaylistAppend, TimesOfLoadedNodesAreEstimatedWhenFirstNeeded) {
  PluginTestHost host({"rawfile.dll", "fake_audio.dll"});
  kvl::test::TempDir dir;
  auto item = [&](const char* name, size_t bytes) {
    std::string path = dir.File(name);
    kvl::test::WriteFileBytes(path, fake::MakeAudioItem(1000, 1, 8, std::vector<uint8_t>(bytes, 1)));
    PlaylistNode* node = NewNode("FAKE", "PLAIN", path, "", 0, 24 + bytes);
    kvl::host::CopyToField(node->AudioTitle, name);
    return node;
  };
  ListRig rig;
  USE_RIG(rig);
  rig.Fill("");
  list.SetPlugins(&host.Plugins());
  PlaylistNode* a = item("a", 3000);
  PlaylistNode* b = item("b", 1000);
  PlaylistNode* c = item("c", 2000);
  PlaylistNode* unbound = NewNode("WAV", "PLAIN", dir.File("none"), "", 0, 10);
  kvl::host::CopyToField(unbound->AudioTitle, "u");
  // Appended with kWhenShown, every node keeps time -1 until something needs it.
  for (PlaylistNode* n : {a, b, c, unbound}) list.AppendNode(n, TimeEstimate::kWhenShown);
  for (PlaylistNode* n : {a, b, c, unbound}) EXPECT_EQ(n->Time, -1);
  EXPECT_TRUE(list.TimePending(b));
  EXPECT_FALSE(list.TimePending(unbound)) << "no plug-in to ask";

  list.EnsureTime(b);  // its row is drawn
  EXPECT_EQ(b->Time, 1000);
  // A planted 7 that survives the second EnsureTime shows that no second estimate happened. The
  // real 1000 is put back so the sort below sees it.
  b->Time = 7;
  list.EnsureTime(b);  // asked once only
  EXPECT_EQ(b->Time, 7);
  b->Time = 1000;

  list.DuplicateAt(2);  // the copy carries the time
  EXPECT_EQ(list.NodeAt(2)->Time, 2000);
  EXPECT_EQ(c->Time, 2000);

  // Before the sort the order is a, b, copy of c, c, u. u is unknown (-1) and sorts first, b has
  // 1000 and both c nodes have 2000 in their old order. a was still pending yet ends last with
  // 3000, so the sort times pending nodes before comparing: "ubcca".
  list.SortPlaylist(kSortByTime);  // sorts by the times the nodes have
  EXPECT_EQ(rig.Order(), "ubcca");
  EXPECT_EQ(a->Time, 3000);

  // With NoTime on, loaded nodes stay unknown whatever needs them.
  list.SetNoTime(true);
  PlaylistNode* d = item("d", 500);
  list.AppendNode(d, TimeEstimate::kWhenShown);
  list.EnsureTime(d);
  EXPECT_EQ(d->Time, -1);
}

// Appending many nodes refreshes the play window at most every 100 ms and
// once when the batch ends, not once per node.
TEST(PlaylistAppend, ABatchRefreshesThePlayWindowOnceNotPerNode) {
  ListRig rig;
  USE_RIG(rig);
  rig.Fill("");
  {
    Playlist::AppendBatch batch(list);
    for (int i = 0; i < 500; ++i) list.AppendNode(Titled("n"));
    EXPECT_GE(player.refreshes, 1) << "the first node is shown at once";
    // Fewer than 100 refreshes for 500 appends shows they are throttled; the count depends on
    // elapsed time, so only bounds are checked.
    EXPECT_LT(player.refreshes, 100);
  }
  // atEnd already includes the refresh made when the batch left scope.
  int atEnd = player.refreshes;
  EXPECT_EQ(list.Count(), 500u);
  list.AppendNode(Titled("after"));  // outside a batch: every node
  EXPECT_EQ(player.refreshes, atEnd + 1);
}

TEST(PlaylistEdit, AppendKeepsTheFirstNodeCurrentAndIgnoresNull) {
  ListRig rig;
  USE_RIG(rig);
  rig.Fill("abc");
  EXPECT_EQ(rig.Order(), "abc");
  EXPECT_EQ(rig.CurrentTitle(), "a");
  // A null node is ignored: the count stays 3, row 0 stays the only selection, and the refresh
  // count stays one per real append.
  list.AppendNode(nullptr);
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_EQ(rig.Selected(), "0");
  EXPECT_EQ(player.refreshes, 3);
  EXPECT_EQ(list.NodeAt(3), nullptr);
  PlaylistNode stranger{};
  EXPECT_EQ(list.IndexOf(&stranger), -1);
  EXPECT_EQ(list.IndexOf(nullptr), -1);
}

TEST(PlaylistEdit, RemoveAtMovesCurrentSelectionAndChangedFlag) {
  struct Case {
    const char* titles;
    size_t current;
    size_t removed;
    const char* order;
    const char* currentAfter;
    const char* selectedAfter;
    bool changed;
  };
  const Case cases[] = {
      {"abc", 0, 0, "bc", "b", "0", true},
      {"abc", 1, 1, "ac", "c", "1", true},  // the row that moved into its place
      {"abc", 2, 2, "ab", "b", "1", true},  // the last row: the new last row
      {"abc", 0, 2, "ab", "a", "1", true},
      {"a", 0, 0, "", "-", "", false},      // emptied: unchanged and unnamed
      {"ab", 0, 5, "ab", "a", "0", false},  // no such row: nothing at all
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.titles << " remove " << k.removed);
    ListRig rig;
    USE_RIG(rig);
    rig.Fill(k.titles);
    // A file name is set and Changed is cleared so the case shows whether RemoveAt sets the flag
    // and whether it clears the name.
    list.SetCurrent(list.NodeAt(k.current));
    list.SetFileName("C:\\Lists\\mix.zpl");
    list.SetChanged(false);
    list.RemoveAt(k.removed);
    EXPECT_EQ(rig.Order(), k.order);
    EXPECT_EQ(rig.CurrentTitle(), k.currentAfter);
    EXPECT_EQ(rig.Selected(), k.selectedAfter);
    EXPECT_EQ(list.Changed(), k.changed);
    // The name survives any removal except one that empties the list.
    EXPECT_EQ(list.FileName(), list.Empty() ? "" : "C:\\Lists\\mix.zpl");
  }
}

TEST(PlaylistEdit, MovesSwapNeighboursAndIgnoreTheEnds) {
  struct Case {
    bool up;
    size_t position;
    const char* order;
    const char* selected;
    bool changed;
  };
  // Moving the top row up, or the last row or a missing row down, does nothing; any real move
  // selects the moved node at its new row.
  const Case cases[] = {
      {true, 1, "bacd", "0", true},  {true, 3, "abdc", "2", true},   {false, 0, "bacd", "1", true},
      {false, 2, "abdc", "3", true}, {true, 0, "abcd", "9", false},  {false, 3, "abcd", "9", false},
      {false, 7, "abcd", "9", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << (k.up ? "up " : "down ") << k.position);
    ListRig rig;
    USE_RIG(rig);
    rig.Fill("abcd");
    list.SetChanged(false);
    // Row 9 does not exist; it survives only when the move leaves the selection alone.
    rows.selected = {9};
    (k.up ? list.MoveUp(k.position) : list.MoveDown(k.position));
    EXPECT_EQ(rig.Order(), k.order);
    EXPECT_EQ(rig.Selected(), k.selected);
    EXPECT_EQ(list.Changed(), k.changed);
    EXPECT_EQ(rig.CurrentTitle(), "a") << "moves never change the current node";
  }
}

TEST(PlaylistEdit, DuplicateIsAByteCopyAboveTheSource) {
  ListRig rig;
  USE_RIG(rig);
  rig.Fill("abc");
  PlaylistNode* source = list.NodeAt(0);
  source->Time = 4321;
  kvl::host::CopyToField(source->AudioDataString, "0x1F00");
  list.SetChanged(false);
  list.DuplicateAt(0);
  EXPECT_EQ(rig.Order(), "aabc");
  PlaylistNode* copy = list.Head();
  EXPECT_NE(copy, source);
  EXPECT_EQ(copy->Next, source);
  EXPECT_EQ(list.Current(), copy) << "the copy of the current node becomes current";
  EXPECT_EQ(copy->Time, 4321);
  // Every byte from AudioTitle to the end of the node matches the source; only the bytes before
  // AudioTitle may differ.
  EXPECT_EQ(std::memcmp(copy->AudioTitle, source->AudioTitle,
                        sizeof(PlaylistNode) - offsetof(PlaylistNode, AudioTitle)),
            0);
  EXPECT_EQ(rig.Selected(), "0");
  EXPECT_TRUE(list.Changed());

  // Row 3 of "aabc" is c, so its copy lands at row 3 above it and is selected there.
  list.DuplicateAt(3);  // not current: current stays
  EXPECT_EQ(rig.Order(), "aabcc");
  EXPECT_EQ(list.Current(), copy);
  EXPECT_EQ(rig.Selected(), "3");
  // Row 5 is past the end of five nodes, so nothing is copied.
  list.DuplicateAt(5);
  EXPECT_EQ(list.Count(), 5u);
}

TEST(PlaylistEdit, RemovingASelectionWithThePlayingNodeStopsOnceAndPlaysTheNewCurrent) {
  ListRig rig;
  USE_RIG(rig);
  rig.Fill("abcde");
  player.playing = list.NodeAt(1);
  list.SetCurrent(list.NodeAt(1));
  // Rows 1, 2 and 4 are b, c and e, leaving "ad". The current b passes its mark past the removed c
  // to d, which plays after one stop.
  rows.selected = {1, 2, 4};
  list.RemoveSelected();
  EXPECT_EQ(rig.Order(), "ad");
  EXPECT_EQ(player.calls, (std::vector<std::string>{"stop", "play d"}));
  EXPECT_EQ(rig.CurrentTitle(), "d");
}

// A scattered selection goes in one pass; the result is what removing the
// marked rows one by one from the top gives (the reference here).
TEST(PlaylistEdit, RemovingAScatteredSelectionMatchesRemovingRowByRow) {
  struct Case {
    const char* titles;
    std::set<size_t> selected;
    long current;  // and playing when `playing`
    bool playing;
    const char* order;
    const char* currentAfter;
    const char* selectedAfter;
  };
  const Case cases[] = {
      {"abcdefgh", {1, 3, 4, 7}, 3, true, "acfg", "f", "3"},
      {"abcdefgh", {0, 2, 4, 6}, 6, true, "bdfh", "h", "3"},
      {"abcdefgh", {5, 6, 7}, 7, true, "abcde", "e", "4"},  // current was last: the one before
      {"abcdefgh", {1, 3, 4, 7}, 0, true, "acfg", "a", "3"},  // playing kept
      {"abcdefgh", {1, 2}, 2, false, "adefgh", "d", "1"},
      {"abc", {0, 1, 2}, 1, true, "", "-", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.titles << " current " << k.current);
    ListRig reference;
    reference.Fill(k.titles);
    reference.list.SetCurrent(reference.list.NodeAt(k.current));
    size_t removed = 0;
    // Each earlier removal moves later rows up one, hence row - removed. For {1, 3, 4, 7} on
    // "abcdefgh" the calls are RemoveAt(1), (2), (2) and (4), removing b, d, e and h to give
    // "acfg".
    for (size_t row : k.selected) reference.list.RemoveAt(row - removed++);

    ListRig rig;
    USE_RIG(rig);
    rig.Fill(k.titles);
    list.SetCurrent(list.NodeAt(k.current));
    if (k.playing) player.playing = list.Current();
    int refreshes = player.refreshes;
    rows.selected = k.selected;
    list.RemoveSelected();
    EXPECT_EQ(rig.Order(), k.order);
    EXPECT_EQ(rig.Order(), reference.Order());
    EXPECT_EQ(rig.CurrentTitle(), k.currentAfter);
    EXPECT_EQ(rig.CurrentTitle(), reference.CurrentTitle());
    EXPECT_EQ(rig.Selected(), k.selectedAfter);
    EXPECT_EQ(rig.Selected(), reference.Selected());
    // However many rows go, one bulk delete and one play-window refresh are expected.
    EXPECT_EQ(rows.bulkDeletes, 1);
    EXPECT_EQ(player.refreshes, refreshes + 1);
    EXPECT_EQ(list.Changed(), list.Count() > 0);
    // Stop, and then play of the new current node, happen only when the playing node was among the
    // removed rows.
    bool hit = k.playing && k.selected.count(static_cast<size_t>(k.current)) > 0;
    std::vector<std::string> calls;
    if (hit) calls.push_back("stop");
    if (hit && list.Current() != nullptr) calls.push_back("play " + rig.CurrentTitle());
    EXPECT_EQ(player.calls, calls);
  }
}

TEST(PlaylistEdit, RemovingEverythingWhilePlayingStopsAndPlaysNothing) {
  ListRig rig;
  USE_RIG(rig);
  rig.Fill("ab");
  player.playing = list.NodeAt(0);
  rows.selected = {0, 1};
  list.RemoveSelected();
  EXPECT_EQ(rig.Order(), "");
  EXPECT_EQ(player.calls, std::vector<std::string>{"stop"});
  // Nothing is left to play, so only a stop is recorded; an emptied list is not Changed.
  EXPECT_FALSE(list.Changed());
}

TEST(PlaylistEdit, RemovingOtherNodesLeavesPlaybackAlone) {
  ListRig rig;
  USE_RIG(rig);
  rig.Fill("abc");
  player.playing = list.NodeAt(0);
  rows.selected = {1, 2};
  list.RemoveSelected();
  EXPECT_EQ(rig.Order(), "a");
  EXPECT_TRUE(player.calls.empty());
  // With no rows attached there is no selection to read, so nothing is removed.
  list.AttachRows(nullptr);
  list.RemoveSelected();  // no window: nothing
  EXPECT_EQ(list.Count(), 1u);
}

TEST(PlaylistEdit, ThePlayingNodeIsNeverFreedUnderThePlayerAfterADuplicate) {
  ListRig rig;
  USE_RIG(rig);
  rig.Fill("ab");
  PlaylistNode* playing = list.NodeAt(0);
  player.playing = playing;
  // After the copy, the current node and the playing node differ, which is the case this test
  // guards.
  list.DuplicateAt(0);  // current moves to the copy; the original still plays
  ASSERT_NE(list.Current(), playing);
  rows.selected = {1};  // the original, no longer current
  list.RemoveSelected();
  // Row 1 of "aab" is the playing original; removing it leaves the copy and b, and the player must
  // be stopped before it is freed.
  EXPECT_EQ(rig.Order(), "ab");
  ASSERT_FALSE(player.calls.empty());
  EXPECT_EQ(player.calls.front(), "stop");
  EXPECT_EQ(player.playing == nullptr || player.playing == list.Current(), true);
}

TEST(PlaylistEdit, ClearReportsProgressAndResetsEverything) {
  ListRig rig;
  USE_RIG(rig);
  rig.Fill("abcd");
  list.SetFileName("C:\\Lists\\games.zpl");
  list.ClearPlaylist();
  EXPECT_EQ(player.calls, std::vector<std::string>{"stop"});
  EXPECT_EQ(rig.Order(), "");
  EXPECT_EQ(list.Head(), nullptr);
  EXPECT_EQ(list.Current(), nullptr);
  EXPECT_FALSE(list.Changed());
  EXPECT_EQ(list.FileName(), "");
  EXPECT_TRUE(rows.rows.empty());
  EXPECT_EQ(rows.clears, 1);
  // The count is reported after the first node, then every 100 ms and
  // after the last.
  const std::vector<std::string>& r = player.reports;
  ASSERT_GE(r.size(), 4u);
  // The report uses the file name without its folder.
  EXPECT_EQ(r.front(), "begin Clearing games.zpl");
  EXPECT_EQ(r[1], "1/4 Playlist nodes remained: 3");
  // The middle reports depend on elapsed time, so only the first count, the last count and the end
  // are checked.
  EXPECT_EQ(r[r.size() - 2], "4/4 Playlist nodes remained: 0");
  EXPECT_EQ(r.back(), "end");

  // An empty list still stops playback and reports nothing.
  player.calls.clear();
  player.reports.clear();
  list.ClearPlaylist();
  EXPECT_EQ(player.calls, std::vector<std::string>{"stop"});
  EXPECT_TRUE(player.reports.empty());
}

TEST(PlaylistEdit, SortsRelinkTheListAndAlwaysSetChanged) {
  ListRig rig;
  USE_RIG(rig);
  rig.Fill("");
  // a and c share 1000 so that sorting by time shows equal keys keeping their order; Z has an
  // unknown time and an uppercase title.
  const std::pair<const char*, LONG> items[] = {{"b", 3000}, {"Z", -1}, {"a", 1000}, {"c", 1000}};
  for (auto [title, time] : items) {
    list.AppendNode(Titled(title));
    list.Tail()->Time = time;
  }
  // The current node is a, checked by address after each sort, wherever the sort moves it.
  PlaylistNode* current = list.NodeAt(2);
  list.SetCurrent(current);

  struct Step {
    int command;
    const char* order;
  };
  const Step steps[] = {
      {kSortByTime, "Zacb"},        // unknown first, equal times keep order
      {kSortByAudioTitle, "Zabc"},  // case-sensitive
      {kReverseList, "cbaZ"},
      {kReverseList, "Zabc"},
      {kSortByAudioTitle, "Zabc"},  // already in order: still changed
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.command);
    list.SetChanged(false);
    int reorders = rows.reorders;
    list.SortPlaylist(s.command);
    EXPECT_EQ(rig.Order(), s.order);
    EXPECT_TRUE(list.Changed());
    // Each sort sends exactly one RowsReordered instead of per-row updates.
    EXPECT_EQ(rows.reorders, reorders + 1);
    EXPECT_EQ(list.Current(), current);
  }

  list.SetChanged(false);
  // 40016 is one past kRandomizeList, so it is no sort command and the list is left unchanged.
  list.SortPlaylist(40016);
  EXPECT_FALSE(list.Changed()) << "not a sort command";

  player.reports.clear();
  // Randomize reports two steps, walking the nodes to write keys and then sorting. The order is
  // random, so only the set of titles and the key range 0..32767 are checked.
  list.SortPlaylist(kRandomizeList);
  EXPECT_EQ(player.reports, (std::vector<std::string>{"step Walking the playlist items. Please wait...", "step end",
                                                      "step Sorting the playlist. Please wait...", "step end"}));
  std::string shuffled = rig.Order();
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, "Zabc");
  for (PlaylistNode* n = list.Head(); n != nullptr; n = n->Next) {
    EXPECT_GE(n->SortKey, 0);
    EXPECT_LE(n->SortKey, 32767);
  }
}

TEST(PlaylistEdit, SortingAnEmptyListDoesNothing) {
  ListRig rig;
  USE_RIG(rig);
  rig.Fill("");
  list.SortPlaylist(kSortByAudioTitle);
  EXPECT_FALSE(list.Changed());
  EXPECT_EQ(rows.reorders, 0);
}

TEST(PlaylistEdit, RenameCutsTheTitleAndSetsChanged) {
  ListRig rig;
  USE_RIG(rig);
  rig.Fill("ab");
  list.SetChanged(false);
  std::string longTitle(400, 'x');
  // A 400-character title is cut to 255 characters, and the renamed row is updated once.
  list.RenameNode(1, longTitle.c_str());
  EXPECT_EQ(std::string(list.NodeAt(1)->AudioTitle), std::string(255, 'x'));
  EXPECT_TRUE(list.Changed());
  EXPECT_EQ(rows.updates, 1);
  // NodeTimeChanged redraws that node's row; a node not in the list causes no update.
  list.NodeTimeChanged(list.NodeAt(0));
  EXPECT_EQ(rows.updates, 2);
  PlaylistNode stranger{};
  list.NodeTimeChanged(&stranger);
  EXPECT_EQ(rows.updates, 2);
}

TEST(PlaylistAsk, AsksOnlyWhenAChangedListHasNodes) {
  struct Case {
    const char* name;
    int nodes;
    bool changed;
    const char* fileName;
    const char* question;  // null: nothing asked
    int answer;
    int result;
  };
  // The question names the file without its folder, or says "Playlist" when unnamed; each answer
  // maps to its result, and with nothing to save no question is asked.
  const Case cases[] = {
      {"empty", 0, true, "", nullptr, IDYES, kSaveIgnore},
      {"unchanged", 2, false, "C:\\a.zpl", nullptr, IDYES, kSaveIgnore},
      {"unnamed", 1, true, "", "Playlist has changed.\nWould you like to save it?", IDNO,
       kSaveNo},
      {"named", 1, true, "C:\\Lists\\games.zpl",
       "games.zpl has changed.\nWould you like to save it?", IDYES, kSaveYes},
      {"cancelled", 1, true, "C:\\Lists\\games.zpl",
       "games.zpl has changed.\nWould you like to save it?", IDCANCEL, kSaveCancel},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Playlist list;
    for (int i = 0; i < k.nodes; ++i) list.AppendNode(Titled("t"));
    list.SetFileName(k.fileName);
    list.SetChanged(k.changed);
    std::vector<std::string> asked;
    // Any distinct handle value will do: the ask function only compares it and never uses it as a
    // window.
    HWND owner = reinterpret_cast<HWND>(0x1234);
    list.SetAskFunction([&](HWND o, const std::string& text) {
      EXPECT_EQ(o, owner);
      asked.push_back(text);
      return k.answer;
    });
    EXPECT_EQ(list.AskSaveChanges(owner), k.result);
    if (k.question == nullptr) {
      EXPECT_TRUE(asked.empty());
    } else {
      EXPECT_EQ(asked, std::vector<std::string>{k.question});
    }
  }
}

TEST(PlaylistFileName, IsCutToAPath) {
  Playlist list;
  list.SetFileName(std::string(400, 'p'));
  // A 400-character name is cut to MAX_PATH - 1 characters.
  EXPECT_EQ(list.FileName().size(), static_cast<size_t>(MAX_PATH - 1));
}

}  // namespace
}  // namespace kvl::playlist
