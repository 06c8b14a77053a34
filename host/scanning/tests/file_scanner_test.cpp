// Scanning through real plug-in DLLs: the fake audio plug-in (ID string
// "FAKEAUD1", and a one-byte ID string its ProbeAt always rejects), the
// plain-file and fake archive plug-ins, and wavdec and xadec when they are
// built.
#include "host/scanning/file_scanner.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/plugins/node_opening.h"
#include "host/scanning/member_scan.h"
#include "tests/fakes/fake_format.h"
#include "tests/support/plugin_test_host.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/test_signal.h"
#include "tools/testgen/xa_file.h"

namespace kvl::scan {
namespace {

using Bytes = std::vector<uint8_t>;

// One record per PlaylistNode the scanner reports, copied before the node is freed; the defaulted
// == lets whole lists be compared.
struct Found {
  std::string audioType, title, resourceType, resourceName, dataString;
  DWORD start, length;
  bool operator==(const Found&) const = default;
};

// Lets gtest print Found values in failure messages; resourceName is left out.
std::ostream& operator<<(std::ostream& os, const Found& f) {
  return os << f.audioType << " '" << f.title << "' " << f.resourceType << " " << f.dataString << " "
            << f.start << "+" << f.length;
}

// Keeps every file text in order but only the last step text. Tests set skip and cancel directly,
// and ClearSkip resets skip.
class RecordingProgress : public ScanProgress {
 public:
  void SetFileText(const char* text) override { fileTexts.push_back(text); }
  void SetStepText(const char* text) override { lastStep = text; }
  bool SkipRequested() override { return skip; }
  bool CancelRequested() override { return cancel; }
  void ClearSkip() override { skip = false; }

  std::vector<std::string> fileTexts;
  std::string lastStep;
  bool skip = false;
  bool cancel = false;
};

class ScanFixture : public ::testing::Test {
 protected:
  // Loads the named plug-in DLLs into a fresh test host; it must run before Scan or Write, which
  // both use host_.
  void Use(const std::vector<std::string>& plugins) { host_ = std::make_unique<test::PluginTestHost>(plugins); }

  // The callback takes each node, copies it into found_ and frees it with GlobalFree. The return
  // value is ScanFile's count of items found.
  DWORD Scan(const std::string& path, host::ProbeSettings settings = {}) {
    FileScanner scanner(host_->Plugins(), settings, progress_, [&](PlaylistNode* node) {
      found_.push_back({node->AudioType, node->AudioTitle, node->ResourceType, node->ResourceName,
                        node->ResourceDataString, node->Start, node->Length});
      GlobalFree(node);
    });
    return scanner.ScanFile(path.c_str());
  }

  std::string Write(const std::string& name, const Bytes& bytes) {
    std::string path = host_->Dir().File(name);
    test::WriteFileBytes(path, bytes);
    return path;
  }

  std::unique_ptr<test::PluginTestHost> host_;
  RecordingProgress progress_;
  std::vector<Found> found_;
};

// Deterministic bytes for a given seed, so every run scans the same file; each byte is the low 8
// bits of an mt19937 draw.
Bytes Filler(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(size);
  for (auto& b : out) b = uint8_t(rng());
  return out;
}

// A fake audio item (22050, 1, 8) with dataLength bytes of 0x80. The expected lengths below show a
// 24-byte header, so 50 data bytes give 74 and 1000 give 1024.
Bytes FakeItem(uint32_t dataLength) {
  return fake::MakeAudioItem(22050, 1, 8, Bytes(dataLength, 0x80));
}

// Grows the file when the item would run past its end, then overwrites the bytes at `at`.
void Put(Bytes& file, size_t at, const Bytes& item) {
  if (file.size() < at + item.size()) file.resize(at + item.size());
  std::copy(item.begin(), item.end(), file.begin() + long(at));
}

// The record expected for an item found by the fake audio plug-in: the title is "<Unknown>" and
// the resource name is the scanned path.
Found FakeFound(const std::string& path, DWORD start, DWORD length, const char* dataString = "",
                const char* resourceType = "PLAIN") {
  return {"FAKE", "<Unknown>", resourceType, path, dataString, start, length};
}

TEST_F(ScanFixture, FindsEmbeddedItemsIncludingOneAcrossTheBlockBoundary) {
  Use({"fake_audio.dll", "rawfile.dll"});
  Bytes file = Filler(200000, 1);
  Put(file, 100, FakeItem(50));
  Put(file, kScanBlockSize - 3, FakeItem(10));  // "FAKEAUD1" split 3 + 5
  Put(file, 150000, FakeItem(1000));
  std::string path = Write("embedded.bin", file);
  EXPECT_EQ(Scan(path), 3u);
  std::vector<Found> expected = {FakeFound(path, 100, 74), FakeFound(path, kScanBlockSize - 3, 34),
                                 FakeFound(path, 150000, 1024)};
  EXPECT_EQ(found_, expected);
  EXPECT_EQ(progress_.fileTexts.back(), path + " (3)");
}

TEST_F(ScanFixture, AnItemReachingPastTheBlockIsSkippedAsAWhole) {
  Use({"fake_audio.dll", "rawfile.dll"});
  Bytes file = Filler(300000, 2);
  Put(file, 60000, FakeItem(100000));   // ends at 160024
  Put(file, 90000, FakeItem(10));       // inside the first item: not searched
  Put(file, 160024 + 7, FakeItem(10));  // right behind it: found
  std::string path = Write("long_item.bin", file);
  // Two, not three: the item at 90000 lies inside the first item's span, 60000 to 160024, and the
  // next item is found at 160024 + 7 = 160031 with 10 + 24 = 34 bytes.
  EXPECT_EQ(Scan(path), 2u);
  std::vector<Found> expected = {FakeFound(path, 60000, 100024), FakeFound(path, 160031, 34)};
  EXPECT_EQ(found_, expected);
}

TEST_F(ScanFixture, RejectedHitsFindNothing) {
  Use({"fake_audio.dll", "rawfile.dll"});
  // Every zero byte is a hit for the one-byte ID string, which ProbeAt
  // rejects; "FAKEAUD1" only at the end, too short for a header.
  Bytes file = Filler(130000, 3);
  Bytes truncated = FakeItem(10);
  // 20 bytes is fewer than the 24-byte header, so the ID string is present but cannot be probed.
  truncated.resize(20);
  Put(file, file.size() - 20, truncated);
  std::string path = Write("nothing.bin", file);
  EXPECT_EQ(Scan(path), 0u);
  EXPECT_TRUE(found_.empty());
}

TEST(FoundFiles, Texts) {
  // Zero has its own wording; every other count, even 1, uses "files".
  EXPECT_EQ(FoundFilesText(0), "Found no files.");
  EXPECT_EQ(FoundFilesText(1), "Found 1 files.");
  EXPECT_EQ(FoundFilesText(3), "Found 3 files.");
}

TEST_F(ScanFixture, ScansEveryMemberOfAnArchive) {
  Use({"fake_audio.dll", "fake_resource.dll", "rawfile.dll"});
  Bytes first = Filler(70000, 4);
  Put(first, 10, FakeItem(5));
  Put(first, 69000, FakeItem(5));
  Bytes second = Filler(1000, 5);
  Put(second, 300, FakeItem(20));
  // The empty member sits between the other two, so a member with nothing in it is scanned too.
  Bytes archive = fake::MakeArchive({{"ONE.BIN", first}, {"EMPTY.BIN", {}}, {"TWO.BIN", second}});
  std::string path = Write("archive.fkr", archive);
  EXPECT_EQ(Scan(path), 3u);
  // Starts are offsets within each member, and the member name is the data string. Lengths are 5 +
  // 24 = 29 and 20 + 24 = 44.
  std::vector<Found> expected = {FakeFound(path, 10, 29, "ONE.BIN", "FAKERES"),
                                 FakeFound(path, 69000, 29, "ONE.BIN", "FAKERES"),
                                 FakeFound(path, 300, 44, "TWO.BIN", "FAKERES")};
  EXPECT_EQ(found_, expected);
  // Members on the first status line, each followed by its own count.
  std::vector<std::string> texts = progress_.fileTexts;
  // ONE.BIN shows its count after each item found, (1) then (2). EMPTY.BIN finds nothing, so no
  // count line follows it. TWO.BIN then shows (1).
  std::vector<std::string> expectedTexts = {"ONE.BIN", path + " (1)", path + " (2)", "EMPTY.BIN",
                                            "TWO.BIN", path + " (1)"};
  EXPECT_EQ(texts, expectedTexts);
}

TEST_F(ScanFixture, AllowingSeveralResourcePluginsAlsoScansTheWholeFile) {
  Use({"fake_audio.dll", "fake_resource.dll", "rawfile.dll"});
  Bytes member = Filler(1000, 6);
  Put(member, 40, FakeItem(5));
  std::string path = Write("both.fkr", fake::MakeArchive({{"A.BIN", member}}));
  // With these settings the one item is reported twice: once inside member A.BIN by FAKERES and
  // once in the whole file by PLAIN.
  EXPECT_EQ(Scan(path, {true, false}), 2u);
  ASSERT_EQ(found_.size(), 2u);
  EXPECT_EQ(found_[0].resourceType, "FAKERES");
  EXPECT_EQ(found_[1].resourceType, "PLAIN");
  // Its offset in the whole archive: 8 bytes plus one entry of kArchiveEntrySize come before
  // A.BIN's data, and the item is 40 bytes into that member.
  EXPECT_EQ(found_[1].start, 8u + 40u + fake::kArchiveEntrySize);
}

TEST_F(ScanFixture, AMemberThatCannotBeOpenedIsReported) {
  Use({"fake_audio.dll", "fake_resource_fails.dll"});
  std::string path = Write("fails.fkr", fake::MakeArchive({{"A.BIN", FakeItem(5)}}));
  EXPECT_EQ(Scan(path), 0u);
  // Exactly one error, naming the archive and the member in parentheses, with the plug-in's
  // message on the next line.
  ASSERT_EQ(host_->Reports().Errors().size(), 1u);
  EXPECT_EQ(host_->Reports().Errors()[0],
            "Cannot open resource file: " + path + " (A.BIN)\nFake plug-in cannot open this item.");
}

TEST_F(ScanFixture, SkipEndsTheMember) {
  Use({"fake_audio.dll", "rawfile.dll"});
  Bytes file = Filler(10000, 7);
  Put(file, 100, FakeItem(5));
  std::string path = Write("skip.bin", file);
  // Skip is set before the scan starts, and the item at 100 is then not reported.
  progress_.skip = true;
  EXPECT_EQ(Scan(path), 0u);
}

// A partial match at the end of one file is not a hit in the next one.
TEST_F(ScanFixture, AMatchBeginningBeforeTheFileIsNotProbed) {
  Use({"fake_audio.dll", "rawfile.dll"});
  Bytes head = Filler(100, 8);
  Put(head, 96, Bytes{'F', 'A', 'K', 'E'});
  Bytes tail = FakeItem(4);
  // The head file ends with "FAKE" at bytes 96 to 99. The tail drops those same first four bytes
  // of an item, so it starts with "AUD1" and neither file holds the whole ID string.
  tail.erase(tail.begin(), tail.begin() + 4);
  std::string first = Write("head.bin", head);
  std::string second = Write("tail.bin", tail);
  // Each ScanFile call starts afresh, so the two halves never join into a hit.
  EXPECT_EQ(Scan(first) + Scan(second), 0u);
}

// Looks in the Plugins folder under the dist directory; the test below is skipped when either
// decoder is missing.
bool HaveDistPlugin(const std::string& name) {
  return test::FileExists(test::DistDir() + "Plugins\\" + name);
}

TEST_F(ScanFixture, FindsWaveAndXaFilesInsideAFile) {
  if (!HaveDistPlugin("wavdec.dll") || !HaveDistPlugin("xadec.dll")) {
    GTEST_SKIP() << "wavdec.dll or xadec.dll not built";
  }
  Use({"wavdec.dll", "xadec.dll", "rawfile.dll"});
  auto signal = testgen::MakeTestSignal(4000, 1, 22050);
  Bytes wave = testgen::MakePcmWave({}, testgen::PcmBytes(signal, 16));
  testgen::XaFileSpec xaSpec;
  Bytes xa = testgen::EncodeXaFile(xaSpec, signal);
  Bytes file = Filler(250000, 9);
  for (auto& b : file) {
    if (b == 'R' || b == 'X') b = 0;  // no stray ID strings
  }
  Put(file, 1000, wave);
  Put(file, kScanBlockSize - 2, xa);  // "XAI\0" split 2 + 2
  Put(file, 200000, wave);
  std::string path = Write("game.dat", file);
  EXPECT_EQ(Scan(path), 3u);
  ASSERT_EQ(found_.size(), 3u);
  // Records are searched plug-in by plug-in within a block.
  std::vector<std::pair<std::string, DWORD>> got;
  for (const auto& f : found_) got.push_back({f.audioType, f.start});
  std::vector<std::pair<std::string, DWORD>> expected = {
      {"WAV", 1000}, {"XA", DWORD(kScanBlockSize - 2)}, {"WAV", 200000}};
  EXPECT_EQ(got, expected);
  // The length of the first WAV record equals the size of the whole wave file written at 1000.
  EXPECT_EQ(found_[0].length, wave.size());
}

}  // namespace
}  // namespace kvl::scan
