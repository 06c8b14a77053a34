/*
 * Checks how SortByCommand orders playlist rows for each sort command. Each case builds Row values
 * and sorts pointers to them through FieldsOf, then reads the ids back as one string. Other tests
 * check which commands count as sort commands and which write sort keys. They also check that
 * CompareBytes is antisymmetric, that two reversals cancel out, and that RandomKeys gives varied
 * keys between 0 and 32767.
 */
#include "host/playlist/sort_order.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kvl::playlist {
namespace {

// One row of a test list; `id` names it in the expected orders.
struct Row {
  // Stands for the row in expected orders such as "dfbace".
  char id;
  std::string title = "";
  // -1 is the unknown time, which sorts first.
  int32_t time = 0;
  std::string audioType = "";
  std::string resourceName = "";
  std::string resourceType = "";
  std::string resourceData = "";
  std::string audioData = "";
  // Held unsigned as loaded, so cases can feed values above 0x7FFFFFFF and expect them to compare
  // as signed.
  uint32_t start = 0;
  uint32_t length = 0;
  // Read by kReverseList and kRandomizeList, which sort on it descending.
  int32_t sortKey = 0;
};

// The c_str pointers point into the row's strings, so they are valid only while the row lives and
// its strings are unchanged.
SortFields FieldsOf(const Row* r) {
  return {r->title.c_str(),        r->time,
          r->audioType.c_str(),    r->resourceName.c_str(),
          r->resourceType.c_str(), r->resourceData.c_str(),
          r->audioData.c_str(),    r->start,
          r->length,               r->sortKey};
}

// Sorts pointers, not rows, so each Row stays in place and the pointers keep naming it. The result
// is the ids in sorted order.
std::string Sorted(std::vector<Row>& rows, int command) {
  std::vector<Row*> items;
  for (Row& r : rows) items.push_back(&r);
  SortByCommand(items, command, FieldsOf);
  std::string ids;
  for (Row* r : items) ids += r->id;
  return ids;
}

struct SortCase {
  const char* name;
  int command;
  std::vector<Row> rows;
  const char* expected;
};

class SortCommandTest : public testing::TestWithParam<SortCase> {};

// Copies the parameter because Sorted takes the rows by non-const reference.
TEST_P(SortCommandTest, OrdersRows) {
  SortCase k = GetParam();
  EXPECT_EQ(Sorted(k.rows, k.command), k.expected);
}

// Only id and title are set; every other field keeps its default.
std::vector<Row> Titles(std::initializer_list<std::pair<char, const char*>> list) {
  std::vector<Row> rows;
  for (auto [id, title] : list) rows.push_back(Row{.id = id, .title = title});
  return rows;
}

// Traced cases: in StartSigned, 0x90000000 and 0xFFFFFFFF read as negative int32 values, so a
// (-1879048192) < c (-1) < d (0) < b (5) gives "acdb". In LengthSigned, 0x80000000 is the lowest
// int32 and 0x7FFFFFFF the highest, so the order is "adcb". In ResourceTitle the keys are zz.grp,
// b.wad, plain and m.clu, which gives "bdca". In RandomizeByKeyDescending the key 32767 comes
// first, then the two 7s in their original order (a before d), then 0, giving "badc".
INSTANTIATE_TEST_SUITE_P(
    Commands, SortCommandTest,
    testing::Values(
        // Upper case before lower case; a prefix first; bytes unsigned.
        SortCase{"TitleBytes", kSortByAudioTitle,
                 Titles({{'a', "a"}, {'b', "Z"}, {'c', "ab"}, {'d', ""}, {'e', "\xE9t\xE9"},
                         {'f', "B"}}),
                 "dfbace"},
        // Unknown time first; extremes compared without overflow.
        SortCase{"TimeUnknownFirst", kSortByTime,
                 {Row{.id = 'a', .time = 2000}, Row{.id = 'b', .time = -1},
                  Row{.id = 'c', .time = 0x7FFFFFFF}, Row{.id = 'd', .time = 0}},
                 "bdac"},
        // Offsets and lengths are signed: the loader's unknown length
        // 0xFFFFFFFF and values above 2 GB sort first; the extremes
        // 0x7FFFFFFF and 0x80000000 compare without overflow.
        SortCase{"StartSigned", kSortByStart,
                 {Row{.id = 'a', .start = 0x90000000u}, Row{.id = 'b', .start = 5},
                  Row{.id = 'c', .start = 0xFFFFFFFFu}, Row{.id = 'd', .start = 0}},
                 "acdb"},
        SortCase{"LengthSigned", kSortByLength,
                 {Row{.id = 'a', .length = 0x80000000u}, Row{.id = 'b', .length = 0x7FFFFFFFu},
                  Row{.id = 'c', .length = 1}, Row{.id = 'd', .length = 0xFFFFFFFFu}},
                 "adcb"},
        // The file-name part after the last '\' or '/', not the folder.
        SortCase{"ResourceTitle", kSortByResourceTitle,
                 {Row{.id = 'a', .resourceName = "C:\\a\\zz.grp"},
                  Row{.id = 'b', .resourceName = "D:/z/b.wad"},
                  Row{.id = 'c', .resourceName = "plain"},
                  Row{.id = 'd', .resourceName = "C:\\q/mid\\m.clu"}},
                 "bdca"},
        SortCase{"ResourceNameWhole", kSortByResourceName,
                 {Row{.id = 'a', .resourceName = "C:\\a\\zz.grp"},
                  Row{.id = 'b', .resourceName = "D:/z/b.wad"},
                  Row{.id = 'c', .resourceName = "C:\\a\\zz"}},
                 "cab"},
        SortCase{"AudioType", kSortByAudioType,
                 {Row{.id = 'a', .audioType = "XA"}, Row{.id = 'b', .audioType = "WAV"},
                  Row{.id = 'c', .audioType = "VOC"}},
                 "cba"},
        SortCase{"ResourceType", kSortByResourceType,
                 {Row{.id = 'a', .resourceType = "PLAIN"}, Row{.id = 'b', .resourceType = "GRP"}},
                 "ba"},
        SortCase{"ResourceDataString", kSortByResourceDataString,
                 {Row{.id = 'a', .resourceData = "b.voc"}, Row{.id = 'b', .resourceData = ""},
                  Row{.id = 'c', .resourceData = "a.voc"}},
                 "bca"},
        SortCase{"AudioDataString", kSortByAudioDataString,
                 {Row{.id = 'a', .audioData = "0x200"}, Row{.id = 'b', .audioData = "0x1000"}},
                 "ba"},
        // Equal keys keep their relative order.
        SortCase{"StableOnEqualKeys", kSortByAudioType,
                 {Row{.id = 'a', .audioType = "XA"}, Row{.id = 'b', .audioType = "WAV"},
                  Row{.id = 'c', .audioType = "XA"}, Row{.id = 'd', .audioType = "WAV"},
                  Row{.id = 'e', .audioType = "XA"}},
                 "bdace"},
        SortCase{"ReverseByKeyDescending", kReverseList,
                 {Row{.id = 'a', .sortKey = 0}, Row{.id = 'b', .sortKey = 1},
                  Row{.id = 'c', .sortKey = 2}},
                 "cba"},
        SortCase{"RandomizeByKeyDescending", kRandomizeList,
                 {Row{.id = 'a', .sortKey = 7}, Row{.id = 'b', .sortKey = 32767},
                  Row{.id = 'c', .sortKey = 0}, Row{.id = 'd', .sortKey = 7}},
                 "badc"},
        SortCase{"UnknownCommandKeepsOrder", 40016,
                 Titles({{'a', "b"}, {'b', "a"}}), "ab"}),
    [](const testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

// 40003 and 40016 are rejected, while both ends named here are accepted. Only the reverse and
// randomize commands write sort keys before sorting.
TEST(SortOrder, CommandRange) {
  EXPECT_FALSE(IsSortCommand(40003));
  EXPECT_TRUE(IsSortCommand(kSortByAudioTitle));
  EXPECT_TRUE(IsSortCommand(kRandomizeList));
  EXPECT_FALSE(IsSortCommand(40016));
  EXPECT_TRUE(WritesSortKeys(kReverseList));
  EXPECT_TRUE(WritesSortKeys(kRandomizeList));
  EXPECT_FALSE(WritesSortKeys(kSortByTime));
}

// Each pair is tried both ways, including bytes 0x80 and 0xFF, which sort after "a" only if bytes
// compare unsigned. Zero must come back exactly for equal texts.
TEST(SortOrder, CompareBytesIsAntisymmetric) {
  const char* texts[] = {"", "a", "ab", "B", "\x80", "\xFF", "a\x01"};
  for (const char* a : texts) {
    for (const char* b : texts) {
      int ab = CompareBytes(a, b);
      int ba = CompareBytes(b, a);
      EXPECT_EQ(ab < 0, ba > 0) << a << " / " << b;
      EXPECT_EQ(ab == 0, std::string(a) == b);
    }
  }
}

// Before each pass the keys are renumbered 0..6 in the current order. The descending sort then
// reverses the list, so two passes give back "abcdefg".
TEST(SortOrder, ReverseTwiceRestoresTheOrder) {
  std::vector<Row> rows;
  for (char id : std::string("abcdefg")) rows.push_back(Row{.id = id});
  std::vector<Row*> items;
  for (Row& r : rows) items.push_back(&r);
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < items.size(); ++i) items[i]->sortKey = static_cast<int32_t>(i);
    SortByCommand(items, kReverseList, FieldsOf);
  }
  std::string ids;
  for (Row* r : items) ids += r->id;
  EXPECT_EQ(ids, "abcdefg");
}

// Seeded with 12345, 1000 draws must all lie in 0..32767 with more than 900 distinct values. The
// seeds 1 and 2 must give different first keys.
TEST(SortOrder, RandomKeysStayInRangeAndVary) {
  RandomKeys keys(12345);
  std::set<int32_t> seen;
  for (int i = 0; i < 1000; ++i) {
    int32_t k = keys.Next();
    ASSERT_GE(k, 0);
    ASSERT_LE(k, 32767);
    seen.insert(k);
  }
  EXPECT_GT(seen.size(), 900u);
  RandomKeys a(1), b(2);
  EXPECT_NE(a.Next(), b.Next());
}

}  // namespace
}  // namespace kvl::playlist
