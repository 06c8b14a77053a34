/*
 * Tests the selection dialog's helpers on plain values: ListLine formats a member's line from the
 * plug-in's format, PassesFilter matches a "*.EXT" filter, ExtensionPattern and CaptionFileName
 * derive a filter and a caption from names and paths, and CheckedBytes decides whether a count
 * times an entry size fits a limit.
 */
#include <gtest/gtest.h>

#include "plugins/resource/frame/selection_list.h"

namespace kvl::archive {
namespace {

TEST(SelectionList, LinesShowNameAndWholeKilobytes) {
  // Sizes are cut down to whole kilobytes: 5000 / 1024 is 4.88, shown as 4, and 1023 shows as 0;
  // "MUSIC.VOC" is padded with three spaces to the width of 12.
  EXPECT_EQ(ListLine("%-12s\t%ld KB", "MUSIC.VOC", 5000), "MUSIC.VOC   \t4 KB");
  EXPECT_EQ(ListLine("%-8s\t%ld KB", "DSPISTOL", 1023), "DSPISTOL\t0 KB");
  // A name as wide as its field gets no padding, and 0xFFFFFFFF / 1024 gives 4194303, so a full
  // 32-bit size is not shown as negative.
  EXPECT_EQ(ListLine("%-15s\t%ld KB", "0000001F.CLUSFX", 0xFFFFFFFF), "0000001F.CLUSFX\t4194303 KB");
}

TEST(SelectionList, FilterComparesTheTextAfterTheLastDot) {
  struct Case {
    const char* filter;
    const char* name;
    bool passes;
  } cases[] = {
      {"*.*", "ANYTHING", true},   {"*.VOC", "MUSIC.VOC", true}, {"*.VOC", "music.voc", true},
      {"*.voc", "A.B.VOC", true},  {"*.VOC", "VOC", false},      {"*.VOC", "A.VOCX", false},
      {"*.", "NOEXT", true},       {"*.", "A.VOC", false},
  };
  // The cases show the comparison ignores case, uses only the text after the last dot ("A.B.VOC"),
  // fails for a name with no dot unless the filter is "*." or "*.*", and needs the whole extension
  // to match ("A.VOCX" fails).
  for (const Case& c : cases) EXPECT_EQ(PassesFilter(c.filter, c.name), c.passes) << c.filter << " " << c.name;
}

// ExtensionPattern keeps the extension's case and gives nothing when the last dot sits before a
// slash or backslash; CaptionFileName with false keeps a forward slash that follows the last
// backslash, with true it cuts at the last separator of either kind.
TEST(SelectionList, ExtensionPatternsAndCaptionNames) {
  EXPECT_EQ(ExtensionPattern("MUSIC.VOC"), "*.VOC");
  EXPECT_EQ(ExtensionPattern("A.B.mid"), "*.mid");
  EXPECT_FALSE(ExtensionPattern("NOEXT").has_value());
  EXPECT_FALSE(ExtensionPattern("DIR.X/FILE").has_value());
  EXPECT_FALSE(ExtensionPattern("DIR.X\\FILE").has_value());
  EXPECT_EQ(CaptionFileName("C:\\games\\duke.grp", false), "duke.grp");
  EXPECT_EQ(CaptionFileName("/data/x/speech.clu", false), "speech.clu");
  EXPECT_EQ(CaptionFileName("a\\b/c.clu", false), "b/c.clu");
  EXPECT_EQ(CaptionFileName("a\\b/c.clu", true), "c.clu");
  EXPECT_EQ(CaptionFileName("plain.wad", true), "plain.wad");
}

// The dialog's sizes with the limits of a 32-bit process: size_t and LPARAM
// (a signed 32-bit value) must hold them, or the directory is not read.
TEST(SelectionList, SizesAreCheckedAgainstWhatTheAllocationTakes) {
  constexpr uint64_t kSize32 = 0xFFFFFFFF, kLparam32 = 0x7FFFFFFF;
  struct Case {
    uint32_t count, size;
    uint64_t limit;
    std::optional<uint64_t> bytes;
  } cases[] = {
      {3, 20, kSize32, 60},
      {0, 20, kSize32, 0},
      {0x0CCCCCCC, 20, kSize32, 0xFFFFFFF0},
      {0x0CCCCCCD, 20, kSize32, std::nullopt},           // wraps to 4 in 32 bits
      {0x051EB851, 25, kLparam32, 0x7FFFFFE9},
      {0x051EB852, 25, kLparam32, std::nullopt},         // negative as a 32-bit LPARAM
      {0xFFFFFFFF, 60, kLparam32, std::nullopt},
      {0xFFFFFFFF, 0xFFFFFFFF, UINT64_MAX, 0xFFFFFFFE00000001},
  };
  // The product is taken in 64 bits and compared with the limit: 0x0CCCCCCC x 20 is 0xFFFFFFF0 and
  // fits, one more entry gives 0x100000004, and 0x051EB851 x 25 is 0x7FFFFFE9 while one more
  // passes 0x7FFFFFFF.
  for (const Case& c : cases) EXPECT_EQ(CheckedBytes(c.count, c.size, c.limit), c.bytes) << c.count << " x " << c.size;
}

}  // namespace
}  // namespace kvl::archive
