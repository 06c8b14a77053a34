/*
 * Tests WalkDirectory on a small temporary tree. They check which files it hands to its callback
 * with and without recursion, and that it returns the sum of the callback's results. They also
 * check that it shows each file on the progress object and clears skip once per file, that a
 * folder reached under several names is walked once, that cancel stops it, and that the root may
 * lack its trailing backslash.
 */
#include "host/scanning/directory_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/windows_test_support.h"

namespace kvl::scan {
namespace {

// Records every file text in order and counts ClearSkip calls. CancelRequested turns true once
// cancelAfter texts have been shown, so 0 means never and 1 means right after the first file.
class CountingProgress : public WalkProgress {
 public:
  void SetFileText(const char* text) override { shown.push_back(text); }
  bool CancelRequested() override { return cancelAfter != 0 && shown.size() >= cancelAfter; }
  void ClearSkip() override { ++skipCleared; }
  std::vector<std::string> shown;
  size_t cancelAfter = 0;
  int skipCleared = 0;
};

// Two top-level files, one of them dot-named, one file in sub and one in sub\deeper, plus one
// inside the dot-named folder .hidden. The expected lists below never include that last file, even
// when recursing, while .dotfile is always included.
struct Tree {
  test::TempDir dir;
  Tree() {
    test::WriteFileText(dir.File("a.bin"), "a");
    test::WriteFileText(dir.File(".dotfile"), "d");
    test::WriteFileText(dir.Subdir("sub") + "b.bin", "b");
    test::WriteFileText(dir.Subdir("sub\\deeper") + "c.bin", "c");
    test::WriteFileText(dir.Subdir(".hidden") + "never.bin", "n");
  }
};

// The walk's order is not relied on, so results are sorted before comparing; the expected lists
// are already in sorted order ('.' sorts before 'a', "b.bin" before "deeper").
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(DirectoryWalk, VisitsFilesAndEntersSubdirectoriesOnlyWhenAsked) {
  Tree tree;
  const std::string root = tree.dir.Path();
  struct Case {
    bool recurse;
    std::vector<std::string> files;
  } cases[] = {
      {false, {root + ".dotfile", root + "a.bin"}},
      {true, {root + ".dotfile", root + "a.bin", root + "sub\\b.bin", root + "sub\\deeper\\c.bin"}},
  };
  for (const auto& c : cases) {
    CountingProgress progress;
    std::vector<std::string> called;
    DWORD total = WalkDirectory(root, c.recurse, progress, [&](const std::string& path) {
      called.push_back(path);
      // Every file counts 2, so the total is 4 without recursion and 8 with it.
      return DWORD(2);
    });
    EXPECT_EQ(Sorted(called), c.files) << c.recurse;
    EXPECT_EQ(total, 2 * c.files.size());
    // Each file is shown on the progress object exactly once, in the same order the callback sees
    // it.
    EXPECT_EQ(progress.shown, called);
    EXPECT_EQ(progress.skipCleared, int(called.size()));
  }
}

// Links made by the system (Wine shows a Linux link to a folder as that
// folder): one back to the top, and a second name for a folder. Each file is
// visited once, under whichever name the walk met first.
TEST(DirectoryWalk, EachFolderIsWalkedOnceWhateverNamesLeadToIt) {
  Tree tree;
  const std::string root = tree.dir.Path();
  test::UnixSymlink up(root + "sub\\up", "..");
  test::UnixSymlink again(root + "again", "sub");
  // Asserted rather than expected, because without both links the test would prove nothing.
  ASSERT_TRUE(up.Made() && again.Made());
  CountingProgress progress;
  progress.cancelAfter = 100;  // a walk round the loop ends, and fails, soon
  std::vector<std::string> names;
  DWORD total = WalkDirectory(root, true, progress, [&](const std::string& path) {
    // Only the part after the last backslash is kept, since the full path depends on which name
    // the walk met first.
    names.push_back(path.substr(path.find_last_of('\\') + 1));
    return DWORD(1);
  });
  EXPECT_EQ(Sorted(names), (std::vector<std::string>{".dotfile", "a.bin", "b.bin", "c.bin"}));
  EXPECT_EQ(total, 4u);
}

TEST(DirectoryWalk, CancelStopsTheWalk) {
  Tree tree;
  CountingProgress progress;
  // The first SetFileText makes shown.size() reach 1, so cancel is requested after one file and no
  // second callback runs.
  progress.cancelAfter = 1;
  int calls = 0;
  WalkDirectory(tree.dir.Path(), true, progress, [&](const std::string&) { return DWORD(++calls); });
  EXPECT_EQ(calls, 1);
}

TEST(DirectoryWalk, WorksWithoutTheTrailingBackslash) {
  Tree tree;
  CountingProgress progress;
  std::string root = tree.dir.Path();
  // Drops the trailing backslash; the non-recursive walk still finds the two top-level files, 2 ×
  // 1 = 2.
  root.pop_back();
  EXPECT_EQ(WalkDirectory(root, false, progress, [](const std::string&) { return DWORD(1); }), 2u);
}

}  // namespace
}  // namespace kvl::scan
