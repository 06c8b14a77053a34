// The block scanner against a plain loop that feeds every byte to every
// automaton, block by block, as scanning is defined: same hits in the same
// order, same offsets, same resume positions and match states.
#include "host/scanning/block_scanner.h"
#include "host/scanning/member_scan.h"
#include "host/scanning/occurrence_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "host/plugins/id_search.h"

namespace kvl::scan {
namespace {

using Bytes = std::vector<uint8_t>;

// An ID string with its failure table; the reference and the block scanner search with the same
// tables.
struct IdString {
  Bytes bytes;
  std::vector<uint32_t> failure;
};

IdString MakeId(const std::string& text) {
  // The failure table has one entry per byte of the string.
  IdString id{Bytes(text.begin(), text.end()), std::vector<uint32_t>(text.size())};
  host::FillFailureTable(id.bytes.data(), uint32_t(id.bytes.size()), id.failure.data());
  return id;
}

// What a probe answers at a hit; both scanners get the same answers.
struct ProbePlan {
  std::map<std::pair<size_t, int64_t>, uint64_t> items;  // (record, offset) -> next offset
  uint32_t acceptOneIn = 0;                              // also accept other hits at random
  uint32_t seed = 0;
  uint64_t blockSize = 0;  // when set, some items end right around a block boundary

  // Answers depend only on record, offset and seed, so both scanners get identical replies: listed
  // items first, then, with acceptOneIn set, a hash accepts about one hit in acceptOneIn. A
  // negative offset, a hit that began in an earlier member, is answered only from items.
  std::optional<uint64_t> Answer(size_t record, int64_t offset, uint32_t idLength) const {
    auto it = items.find({record, offset});
    if (it != items.end()) return it->second;
    if (acceptOneIn == 0 || offset < 0) return std::nullopt;
    uint32_t h = uint32_t(offset) * 2654435761u ^ uint32_t(record) * 40503u ^ seed;
    h ^= h >> 15;
    if (h % acceptOneIn != 0) return std::nullopt;
    // Lengths from inside the ID string (a faulty plug-in) to past several
    // blocks.
    uint64_t end = uint64_t(offset) + idLength;
    // Bits 20 and 21 of the hash choose the kind of length. For case 2, a string ending at 70 in
    // 64-byte blocks gives (70 / 64 + 1) * 64 = 128, then adds 0 to 3 and subtracts 1, so 127 to
    // 130, right around the next boundary.
    switch (h >> 20 & 3) {
      case 0: return uint64_t(offset) + idLength / 2;
      case 1: return end + (h >> 8 & 0x3F);
      case 2:
        if (blockSize != 0) return (end / blockSize + 1) * blockSize + (h >> 8 & 3) - 1;
        [[fallthrough]];
      default: return end + (h >> 4 & 0x3FFFF);
    }
  }
};

// Everything a scan does that can be observed.
struct Log {
  std::vector<std::string> events;
  uint32_t skipPolls = 0;
  uint32_t skipAtPoll = 0;  // 0 = never

  // Each poll is logged, so the two scanners must poll at the same moments; from poll skipAtPoll
  // on, every poll asks to skip.
  bool Skip() {
    ++skipPolls;
    events.push_back("poll");
    return skipAtPoll != 0 && skipPolls >= skipAtPoll;
  }
};

// The plain loop, written from the definition of scanning.
class ReferenceScan {
 public:
  // matched counts how many bytes of the ID string are matched so far; it carries from block to
  // block and from member to member.
  struct Record {
    const IdString* id;
    uint32_t matched;
  };

  ReferenceScan(std::vector<Record>& records, const ProbePlan& plan, Log& log)
      : records_(records), plan_(plan), log_(log) {}

  void ScanMember(const Bytes& member, size_t blockSize) {
    uint64_t position = 0;
    if (position >= member.size()) return;
    for (;;) {
      uint64_t blockStart = position;
      log_.events.push_back("block " + std::to_string(blockStart));
      // A block holds the bytes left, up to blockSize; n is 0 only when the start lies at or past
      // the member's end.
      size_t n = blockStart < member.size() ? std::min<size_t>(blockSize, member.size() - blockStart) : 0;
      if (n == 0) return;
      const uint8_t* buffer = member.data() + blockStart;
      uint64_t maxEnd = 0;
      bool skip = false;
      // Every record searches the same block from its start; a skip requested during any search
      // ends the member without finishing the block.
      for (size_t r = 0; r < records_.size() && !skip; ++r) {
        Record& record = records_[r];
        uint32_t length = uint32_t(record.id->bytes.size());
        log_.events.push_back("search " + std::to_string(r));
        uint64_t pos = 0;
        // The poll comes before every search step, including the first, so a record with no hit in
        // the block still polls once.
        while (pos < n && !(skip = log_.Skip())) {
          std::optional<int64_t> c = Match(record, buffer + pos, n - pos);
          if (!c) {
            pos = n;
            continue;
          }
          int64_t offset = int64_t(blockStart + pos) + *c;
          log_.events.push_back("hit " + std::to_string(r) + " " + std::to_string(offset));
          std::optional<uint64_t> next = plan_.Answer(r, offset, length);
          // behind is the block-relative end of the hit; a hit that began 2 bytes before this
          // block (c = -2 at pos 0) with an 8-byte string gives 6.
          uint64_t behind = uint64_t(int64_t(pos) + *c + length);
          // A next offset at or before the hit's end is ignored, so a probe that answers with a
          // length inside the ID string resumes the search right behind it.
          pos = next && *next > blockStart + behind ? *next - blockStart : behind;
        }
        // maxEnd is the furthest any record's search reached; a verified item that runs past the
        // block pushes it beyond n.
        if (!skip) maxEnd = std::max(maxEnd, pos);
      }
      if (skip) return;
      // When an item reaches past the block, the bytes it covers are never fed to the automata, so
      // every partial match is dropped.
      if (maxEnd > n) {
        for (auto& record : records_) record.matched = 0;
      }
      // The next block starts at the block's end or at the furthest item's end, whichever is
      // later: an 8-byte block at 0 with an item up to 10 moves the next block to 10.
      position = blockStart + std::max<uint64_t>(maxEnd, n);
      if (position >= member.size()) return;
    }
  }

 private:
  // Feeds bytes to the automaton until the whole string matches and returns where that match
  // starts relative to bytes, negative when it began in an earlier block or member. The state
  // resets to 0 after a hit, so a new match only starts after it.
  static std::optional<int64_t> Match(Record& record, const uint8_t* bytes, size_t count) {
    const Bytes& s = record.id->bytes;
    const auto& failure = record.id->failure;
    for (size_t i = 0; i < count; ++i) {
      uint8_t b = bytes[i];
      while (record.matched > 0 && s[record.matched] != b) record.matched = failure[record.matched - 1];
      if (s[record.matched] == b) ++record.matched;
      if (record.matched == s.size()) {
        record.matched = 0;
        return int64_t(i) - int64_t(s.size()) + 1;
      }
    }
    return std::nullopt;
  }

  std::vector<Record>& records_;
  const ProbePlan& plan_;
  Log& log_;
};

// A member that tells its size, or one that does not, which the block loop
// then asks whether it is at its end after every block.
class VectorMember : public MemberReader {
 public:
  // Holds a reference to bytes, which must outlive the member.
  VectorMember(const Bytes& bytes, bool tellsSize) : bytes_(bytes), tellsSize_(tellsSize) {}
  void SeekTo(uint64_t offset) override { pos_ = offset; }
  std::optional<uint64_t> Tell() override { return pos_; }
  bool AtEnd() override { return pos_ >= bytes_.size(); }
  // With tellsSize false, the block loop cannot use the size, so after every block it seeks and
  // asks AtEnd.
  std::optional<uint64_t> Size() override {
    if (!tellsSize_) return std::nullopt;
    return bytes_.size();
  }
  size_t Read(uint8_t* buffer, size_t size) override {
    if (pos_ >= bytes_.size()) return 0;
    size_t n = std::min<size_t>(size, bytes_.size() - pos_);
    std::copy_n(bytes_.begin() + long(pos_), n, buffer);
    pos_ += n;
    return n;
  }

 private:
  const Bytes& bytes_;
  bool tellsSize_;
  uint64_t pos_ = 0;
};

// Logs events in the same words as the reference, so the two logs compare entry by entry.
class LoggingCallbacks : public MemberScanCallbacks {
 public:
  LoggingCallbacks(const ProbePlan& plan, Log& log, const std::vector<IdString>& ids, VectorMember& member)
      : plan_(plan), log_(log), ids_(ids), member_(member) {}
  bool SkipRequested() override { return log_.Skip(); }
  void SearchStarted(size_t record) override { log_.events.push_back("search " + std::to_string(record)); }
  // The position before each read is the block's start, whether the loop sought it or the previous
  // read left it there.
  void BlockLoading() override { log_.events.push_back("block " + std::to_string(*member_.Tell())); }
  // The seek below puts the member somewhere other than where reading left it, so after any probe
  // the block loop has to seek to the next block itself.
  std::optional<uint64_t> Probe(size_t record, int64_t offset) override {
    log_.events.push_back("hit " + std::to_string(record) + " " + std::to_string(offset));
    // A probe reads the member where the hit is, moving its position.
    member_.SeekTo(uint64_t(std::max<int64_t>(offset, 0)) + 5);
    return plan_.Answer(record, offset, uint32_t(ids_[record].bytes.size()));
  }

 private:
  const ProbePlan& plan_;
  Log& log_;
  const std::vector<IdString>& ids_;
  VectorMember& member_;
};

// The event log and each record's final match state after the last member.
struct Outcome {
  Log log;
  std::vector<uint32_t> matched;
};

// Scans the members one after another with the same records, so match
// states carry from member to member as they do in the program.
Outcome RunScanner(const std::vector<IdString>& ids, const std::vector<Bytes>& members,
                   size_t blockSize, const ProbePlan& plan, uint32_t skipAt,
                   ScanKernel kernel = BestScanKernel(), bool tellsSize = true) {
  Outcome out;
  out.log.skipAtPoll = skipAt;
  BlockScanner scanner(kernel);
  std::vector<IdRecord> records;
  for (const auto& id : ids) records.push_back({id.bytes.data(), uint32_t(id.bytes.size()), id.failure.data(), 0});
  scanner.SetRecords(records);
  // ScanMember reads at most buffer.size() bytes per block, so the buffer's size is the block
  // size.
  std::vector<uint8_t> buffer(blockSize);
  for (const auto& bytes : members) {
    VectorMember member(bytes, tellsSize);
    LoggingCallbacks callbacks(plan, out.log, ids, member);
    ScanMember(member, scanner, callbacks, buffer);
    out.log.events.push_back("member end");
  }
  for (const auto& r : scanner.Records()) out.matched.push_back(r.matched);
  return out;
}

Outcome RunReference(const std::vector<IdString>& ids, const std::vector<Bytes>& members,
                     size_t blockSize, const ProbePlan& plan, uint32_t skipAt) {
  Outcome out;
  out.log.skipAtPoll = skipAt;
  std::vector<ReferenceScan::Record> records;
  // The records point into ids, which outlive the reference scan.
  for (const auto& id : ids) records.push_back({&id, 0});
  ReferenceScan reference(records, plan, out.log);
  for (const auto& member : members) {
    reference.ScanMember(member, blockSize);
    out.log.events.push_back("member end");
  }
  for (const auto& r : records) out.matched.push_back(r.matched);
  return out;
}

// Every candidate loop the processor has must give the reference's scan,
// on members that tell their size and on members that do not.
void ExpectSameScan(const std::vector<IdString>& ids, const std::vector<Bytes>& members,
                    size_t blockSize, const ProbePlan& plan, uint32_t skipAt, const std::string& what) {
  Outcome ref = RunReference(ids, members, blockSize, plan, skipAt);
  for (ScanKernel kernel : AvailableScanKernels()) {
    // The portable loop runs on members with no known size and each SIMD loop on members that tell
    // it; the label names which.
    bool tellsSize = kernel != ScanKernel::kPortable;
    std::string where = what + " (" + ScanKernelName(kernel) + (tellsSize ? "" : ", size unknown") + ")";
    Outcome got = RunScanner(ids, members, blockSize, plan, skipAt, kernel, tellsSize);
    // The counts are compared first, so a mismatch stops before the loop indexes past the shorter
    // log.
    ASSERT_EQ(got.log.events.size(), ref.log.events.size()) << where;
    for (size_t i = 0; i < ref.log.events.size(); ++i) {
      ASSERT_EQ(got.log.events[i], ref.log.events[i]) << where << " event " << i;
    }
    EXPECT_EQ(got.matched, ref.matched) << where;
  }
}

std::vector<IdString> Ids(const std::vector<std::string>& texts) {
  std::vector<IdString> ids;
  for (const auto& t : texts) ids.push_back(MakeId(t));
  return ids;
}

// Strings with embedded zero bytes are built with explicit lengths so the zeros are kept.
const std::vector<std::string> kShippedIds = {
    std::string("\x8F\xC2\x35\x3F", 4),
    std::string("Creative Voice File\x1A"),
    std::string("XAI\0", 4),
    std::string("XAJ\0", 4),
    "BNKl",
    std::string("PT\0\0", 4),
    "FCMP",
    std::string("Interplay MVE File\x1A\0", 20),
    "2TSF",
    "RIFF",
    "CRYO_APC",
    std::string("\x03\x00", 2),
};

// Random bytes from `alphabet` with ID strings planted at random places.
Bytes MakeMember(std::mt19937& rng, size_t size, const std::string& alphabet,
                 const std::vector<IdString>& ids, size_t plants) {
  Bytes out(size);
  // Bytes are drawn from alphabet, then copies of random ID strings are planted, cut short at the
  // member's end.
  for (auto& b : out) b = uint8_t(alphabet[rng() % alphabet.size()]);
  for (size_t k = 0; k < plants && size > 0; ++k) {
    const Bytes& id = ids[rng() % ids.size()].bytes;
    size_t at = rng() % size;
    for (size_t i = 0; i < id.size() && at + i < size; ++i) out[at + i] = id[i];
  }
  return out;
}

// Accepts some planted ID strings as items of assorted lengths.
ProbePlan PlanFor(std::mt19937& rng, const std::vector<IdString>& ids, const std::vector<Bytes>& members,
                  uint32_t acceptOneIn) {
  ProbePlan plan;
  plan.acceptOneIn = acceptOneIn;
  plan.seed = rng();
  for (const auto& member : members) {
    for (size_t r = 0; r < ids.size(); ++r) {
      const Bytes& id = ids[r].bytes;
      auto it = member.begin();
      // Advancing by one byte after each find also finds overlapping occurrences; about one in
      // three becomes an item that ends up to 199999 bytes past the string, so some items span
      // several blocks.
      while ((it = std::search(it, member.end(), id.begin(), id.end())) != member.end()) {
        int64_t at = it - member.begin();
        if (rng() % 3 == 0) plan.items[{r, at}] = uint64_t(at) + id.size() + rng() % 200000;
        ++it;
      }
    }
  }
  return plan;
}

TEST(BlockScanner, MatchesReferenceOnSmallAlphabets) {
  std::mt19937 rng(1234);
  // A three-letter alphabet and short, self-overlapping ID strings make partial matches and
  // overlapping hits frequent, and block sizes down to 1 split every string; about one round in
  // four also asks to skip at a random poll.
  const std::vector<std::vector<std::string>> idSets = {
      {"AAB", "ABAB", "B", "AAAA", "BA"},
      {"ABCABD", "CAB", "AB", "A"},
      {"ABAABAAB", "BAAB", "AAA"},
  };
  const size_t blockSizes[] = {1, 2, 3, 5, 7, 16, 64, 1000};
  for (size_t round = 0; round < 300; ++round) {
    const auto ids = Ids(idSets[round % idSets.size()]);
    size_t blockSize = blockSizes[rng() % std::size(blockSizes)];
    std::vector<Bytes> members;
    for (int m = 0; m < 3; ++m) members.push_back(MakeMember(rng, rng() % 3000, "ABC", ids, 5));
    ProbePlan plan = PlanFor(rng, ids, members, 1 + rng() % 40);
    plan.blockSize = blockSize;
    uint32_t skipAt = rng() % 4 == 0 ? 1 + rng() % 500 : 0;
    ExpectSameScan(ids, members, blockSize, plan, skipAt, "round " + std::to_string(round));
    if (HasFatalFailure()) return;
  }
}

TEST(BlockScanner, MatchesReferenceWithShippedIdsInProgramBlocks) {
  std::mt19937 rng(99);
  const auto ids = Ids(kShippedIds);
  for (size_t round = 0; round < 12; ++round) {
    std::vector<Bytes> members;
    // Members of 50000 to 349999 bytes in program-sized blocks span one to several blocks.
    for (int m = 0; m < 2; ++m) members.push_back(MakeMember(rng, 50000 + rng() % 300000, std::string(256, '\0'), ids, 0));
    // Random bytes over the whole byte range, ID strings planted at and
    // around the block boundaries as well as anywhere.
    for (auto& member : members) {
      for (int k = 0; k < 256; ++k) member[size_t(k)] = uint8_t(rng());
      for (auto& b : member) b = uint8_t(rng());
      for (int k = 0; k < 60; ++k) {
        const Bytes& id = ids[rng() % ids.size()].bytes;
        size_t boundary = kScanBlockSize * (1 + rng() % 4);
        // Even plants start up to the string's length before one of the first four block
        // boundaries, so they cross it; a boundary past a shorter member's end plants nothing.
        size_t at = k % 2 == 0 ? boundary - rng() % id.size() : rng() % member.size();
        for (size_t i = 0; i < id.size() && at + i < member.size(); ++i) member[at + i] = id[i];
      }
    }
    // Every third round probes only the listed items; the others also accept about one hit in
    // three.
    ProbePlan plan = PlanFor(rng, ids, members, round % 3 == 0 ? 0 : 3);
    ExpectSameScan(ids, members, kScanBlockSize, plan, 0, "round " + std::to_string(round));
    if (HasFatalFailure()) return;
  }
}

// English-like text, where the ID strings' first letters are everywhere:
// words with capitals, some of them near misses of the ID strings, and the
// ID strings planted among them and across block boundaries.
Bytes MakeTextMember(std::mt19937& rng, size_t size, const std::vector<IdString>& ids, size_t blockSize) {
  // Words that share prefixes with the ID strings keep the automata in partial matches that then
  // fail.
  static const char* const kWords[] = {
      "the", "of", "and", "to", "in", "a", "is", "Creative", "Voice", "File", "RIFF", "Riff", "RIF",
      "XA", "XAJ", "BNK", "PT", "FCM", "CMP", "Interplay", "MVE", "CRYO", "APC", "CRYO_AP", "2TS",
      "Sound", "Blaster", "\n", "sample", "rate", "stereo"};
  Bytes out;
  while (out.size() < size) {
    std::string word = kWords[rng() % std::size(kWords)];
    out.insert(out.end(), word.begin(), word.end());
    out.push_back(rng() % 8 == 0 ? '.' : ' ');
  }
  out.resize(size);
  for (size_t k = 0; k < size / 500 + 3 && size > 0; ++k) {
    const Bytes& id = ids[rng() % ids.size()].bytes;
    size_t boundary = blockSize * (1 + rng() % std::max<size_t>(1, size / blockSize));
    // About one plant per 500 bytes plus three; even plants go just before a block boundary when
    // the string fits before it.
    size_t at = k % 2 == 0 && boundary >= id.size() ? boundary - rng() % id.size() : rng() % size;
    for (size_t i = 0; i < id.size() && at + i < size; ++i) out[at + i] = id[i];
  }
  return out;
}

TEST(BlockScanner, MatchesReferenceOnTextWithShippedIdsInEveryBlockSize) {
  std::mt19937 rng(4321);
  const auto ids = Ids(kShippedIds);
  // Around the vector widths of the candidate loops, and the program's.
  const size_t blockSizes[] = {1,  2,  3,  4,  5,  15, 16,  17,   18,  19,
                               31, 32, 33, 34, 35, 47, 64, 100, 4096, kScanBlockSize};
  for (size_t blockSize : blockSizes) {
    std::vector<Bytes> members;
    // Members span about 40 blocks, capped near 200000 bytes for the largest block sizes.
    size_t memberSize = std::min<size_t>(blockSize * 40, 200000);
    for (int m = 0; m < 2; ++m) members.push_back(MakeTextMember(rng, memberSize + rng() % 100, ids, blockSize));
    // Even block sizes probe only the listed items; odd ones also accept about one hit in five.
    ProbePlan plan = PlanFor(rng, ids, members, blockSize % 2 == 0 ? 0 : 5);
    plan.blockSize = blockSize;
    ExpectSameScan(ids, members, blockSize, plan, 0, "block size " + std::to_string(blockSize));
    if (HasFatalFailure()) return;
  }
}

// The one-pass index against a plain search for each string, with more
// strings than the candidate loops have buckets and with strings that
// share their rarest bytes.
TEST(OccurrenceIndex, FindsEveryOccurrenceWithEveryCandidateLoop) {
  std::mt19937 rng(77);
  for (size_t round = 0; round < 200; ++round) {
    // Small alphabets make occurrences frequent, and the zero and 0xFF bytes exercise both ends of
    // the byte tables.
    const std::string alphabet = round % 2 == 0 ? std::string("ABC\0\xFF", 5) : std::string("xyzQ\x03\x00", 6);
    std::vector<Bytes> strings;
    size_t count = 1 + rng() % 20;
    for (size_t i = 0; i < count; ++i) {
      Bytes s(1 + rng() % 7);
      for (auto& b : s) b = uint8_t(alphabet[rng() % alphabet.size()]);
      strings.push_back(s);
    }
    Bytes data(rng() % 300);
    for (auto& b : data) b = uint8_t(alphabet[rng() % alphabet.size()]);
    std::vector<Pattern> patterns;
    for (const auto& s : strings) patterns.push_back({s.data(), uint32_t(s.size())});
    for (ScanKernel kernel : AvailableScanKernels()) {
      OccurrenceIndex index(kernel);
      index.SetPatterns(patterns);
      index.Build(data.data(), data.size());
      for (size_t p = 0; p < strings.size(); ++p) {
        std::vector<uint32_t> expected;
        // One-byte strings expect no occurrences, since the index never indexes them.
        for (size_t at = 0; strings[p].size() >= 2 && at + strings[p].size() <= data.size(); ++at) {
          if (std::equal(strings[p].begin(), strings[p].end(), data.begin() + long(at))) {
            expected.push_back(uint32_t(at));
          }
        }
        ASSERT_EQ(index.Occurrences(p), expected)
            << "round " << round << " string " << p << " (" << ScanKernelName(kernel) << ")";
      }
    }
  }
}

TEST(CandidateFilter, WindowsAvoidCommonBytes) {
  struct Case {
    std::string id;
    uint32_t offset;
    uint32_t width;
  } cases[] = {
      {std::string("PT\0\0", 4), 0, 3},                   // not the zeros
      {"Creative Voice File\x1A", 15, 3},                  // "Fil"
      {"CRYO_APC", 2, 3},                                   // "YO_"
      {std::string("\x03\x00", 2), 0, 2},
  };
  for (const auto& c : cases) {
    // Each case gives the window's expected offset and width within the ID string; the two-byte
    // string takes its whole self as a two-byte window.
    FilterWindow w = RarestWindow(reinterpret_cast<const uint8_t*>(c.id.data()), uint32_t(c.id.size()));
    EXPECT_EQ(w.width, c.width) << c.id;
    EXPECT_EQ(w.offset, c.offset) << c.id;
  }
  EXPECT_LT(ByteCommonness('X'), ByteCommonness('e'));
  EXPECT_LT(ByteCommonness(0x8F), ByteCommonness(0));
}

// Small cases whose outcome is known by hand.
TEST(BlockScanner, KnownScans) {
  struct Case {
    const char* what;
    std::vector<std::string> ids;
    std::string member;
    size_t blockSize;
    std::map<std::pair<size_t, int64_t>, uint64_t> items;
    // In the case with an item past the block, RIFF at 0 is verified up to 10, so the 8-byte
    // block's partial "A" at 7 is dropped, the next block starts at 10, and ABCD is found only at
    // 15.
    std::vector<std::string> hits;  // "record offset"
  } cases[] = {
      {"ID string split by the block boundary", {"CRYO_APC"}, "xxxxxxCRYO_APCxx", 8, {}, {"0 6"}},
      {"partial prefix then the whole string", {"CRYO_APC"}, "CRYO_APRCRYO_APC", 5, {}, {"0 8"}},
      {"two strings in one block, both probed", {"RIFF", "FCMP"}, "RIFFzzFCMPzz", 64, {}, {"0 0", "1 6"}},
      {"rejected hit does not stop the search", {"RIFF"}, "RIFFRIFFxRIFF", 64, {}, {"0 0", "0 4", "0 9"}},
      {"verified item is skipped as a whole", {"RIFF"}, "RIFFRIFFxRIFF", 64, {{{0, 0}, 9}}, {"0 0", "0 9"}},
      {"an item past the block clears partial matches", {"RIFF", "ABCD"}, "RIFFxxxABCxxxxDABCD", 8,
       {{{0, 0}, 10}}, {"0 0", "1 15"}},
      {"a nextOffset inside the ID string resumes behind it", {"AA"}, "AAAAA", 64, {{{0, 0}, 1}},
       {"0 0", "0 2"}},
  };
  for (const auto& c : cases) {
    const auto ids = Ids(c.ids);
    ProbePlan plan;
    plan.items = c.items;
    std::vector<Bytes> members = {Bytes(c.member.begin(), c.member.end())};
    Outcome got = RunScanner(ids, members, c.blockSize, plan, 0);
    std::vector<std::string> hits;
    // Only the hit events are kept, as "record offset", to compare with the hand-worked list.
    for (const auto& e : got.log.events) {
      if (e.rfind("hit ", 0) == 0) hits.push_back(e.substr(4));
    }
    EXPECT_EQ(hits, c.hits) << c.what;
    // The same case is then also checked against the reference with every available candidate
    // loop.
    ExpectSameScan(ids, members, c.blockSize, plan, 0, c.what);
  }
}

// A partial match left at the end of one member meets the start of the
// next: the hit lies before the member's start.
TEST(BlockScanner, PartialMatchCarriesIntoTheNextMember) {
  const auto ids = Ids({"CRYO_APC"});
  // "xCRYO" leaves four bytes matched at the end of the first member; "_APC" completes the string
  // in the second, so the hit lies 4 bytes before that member's start.
  std::vector<Bytes> members = {Bytes{'x', 'C', 'R', 'Y', 'O'}, Bytes{'_', 'A', 'P', 'C', 'z'}};
  Outcome got = RunScanner(ids, members, 64, ProbePlan{}, 0);
  EXPECT_NE(std::find(got.log.events.begin(), got.log.events.end(), "hit 0 -4"), got.log.events.end());
}

TEST(BlockScanner, WithoutRecordsTheMemberIsStillReadToItsEnd) {
  std::vector<Bytes> members = {Bytes(1000, 'x')};
  Outcome got = RunScanner({}, members, 64, ProbePlan{}, 0);
  size_t blocks = std::count_if(got.log.events.begin(), got.log.events.end(),
                                [](const std::string& e) { return e.rfind("block ", 0) == 0; });
  // 1000 bytes in 64-byte blocks are 15 full blocks and one of 40 bytes, 16 in all, even though no
  // record searches them.
  EXPECT_EQ(blocks, 16u);
}

}  // namespace
}  // namespace kvl::scan
