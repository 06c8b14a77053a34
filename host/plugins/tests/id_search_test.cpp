#include "host/plugins/id_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kvl::host {
namespace {

std::vector<uint32_t> Failure(const std::string& s) {
  std::vector<uint32_t> f(s.size());
  FillFailureTable(reinterpret_cast<const uint8_t*>(s.data()), static_cast<uint32_t>(s.size()), f.data());
  return f;
}

TEST(FailureTable, KnownStrings) {
  struct Case {
    std::string id;
    std::vector<uint32_t> table;
  } cases[] = {
      {"AAB", {0, 1, 0}},
      {"CRYO_APC", {0, 0, 0, 0, 0, 0, 0, 1}},
      {"ABABAC", {0, 0, 1, 2, 3, 0}},
      {std::string("PT\0\0", 4), {0, 0, 0, 0}},
      {"AAAA", {0, 1, 2, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(Failure(c.id), c.table) << c.id;
}

// Match ends reported by feeding `input` in blocks of `block` bytes through
// FindNextMatchEnd, as absolute offsets.
std::vector<size_t> MatchEnds(const std::string& id, const std::vector<uint8_t>& input, size_t block) {
  auto failure = Failure(id);
  IdMatcher m{reinterpret_cast<const uint8_t*>(id.data()), static_cast<uint32_t>(id.size()),
              failure.data(), 0};
  std::vector<size_t> ends;
  for (size_t base = 0; base < input.size(); base += block) {
    size_t n = std::min(block, input.size() - base);
    size_t at = 0;
    while ((at = m.FindNextMatchEnd(input.data() + base, at, n)) < n) {
      ends.push_back(base + at);
      ++at;
    }
  }
  return ends;
}

// The plain definition: every position where the ID string ends, without
// overlapping a previous match (the matcher restarts from 0 after a hit).
std::vector<size_t> NaiveEnds(const std::string& id, const std::vector<uint8_t>& input) {
  std::vector<size_t> ends;
  size_t from = 0;
  for (size_t i = 0; i + id.size() <= input.size(); ++i) {
    if (i < from) continue;
    if (std::equal(id.begin(), id.end(), input.begin() + static_cast<long>(i),
                   [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; })) {
      ends.push_back(i + id.size() - 1);
      from = i + id.size();
    }
  }
  return ends;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(IdMatcher, SpecialInputs) {
  struct Case {
    std::string id, input;
    std::vector<size_t> ends;
  } cases[] = {
      {"AAB", "AAAB", {3}},
      {"CRYO_APC", "CRYO_APRYO_APC", {}},
      {"CRYO_APC", "CRYO_APRCRYO_APC", {15}},
      {std::string("PT\0\0", 4), std::string("xPT\0yPT\0\0", 9), {8}},
      {"AA", "AAAAA", {1, 3}},
  };
  for (const auto& c : cases) {
    for (size_t block : {size_t(1), size_t(2), size_t(3), size_t(64000)}) {
      EXPECT_EQ(MatchEnds(c.id, Bytes(c.input), block), c.ends) << c.id << " block " << block;
    }
  }
}

TEST(IdMatcher, AgreesWithNaiveSearchOnRandomDataAcrossBlocks) {
  std::mt19937 rng(7);
  const std::string ids[] = {"RIFF", "ABABAC", "AAB", std::string("\x01\x01\x02", 3), "XYZXYZXYQ"};
  for (const auto& id : ids) {
    for (int round = 0; round < 20; ++round) {
      // A small alphabet makes partial matches frequent; plant whole ones too.
      std::vector<uint8_t> input(5000);
      for (auto& b : input) b = static_cast<uint8_t>(id[rng() % id.size()] + (rng() % 8 == 0));
      for (int k = 0; k < 10; ++k) {
        size_t at = rng() % (input.size() - id.size());
        std::copy(id.begin(), id.end(), input.begin() + static_cast<long>(at));
      }
      size_t block = 1 + rng() % 97;
      EXPECT_EQ(MatchEnds(id, input, block), NaiveEnds(id, input)) << id << " block " << block;
    }
  }
}

// Counts and lengths a plug-in gives never wrap the size of an allocation
// on the 32-bit build.
TEST(ArrayBytes, RefusesSizesThatDoNotFit) {
  const struct {
    uint64_t count, each;
    bool fits32;
    uint32_t bytes;
  } cases[] = {
      {3, 4, true, 12},
      {0x3FFFFFFF, 4, true, 0xFFFFFFFC},
      {0x40000000, 4, false, 0},       // ID-string length whose failure table wraps
      {0x10000001, 16, false, 0},      // IdCount whose search records wrap
      {0xFFFFFFFF, 1, true, 0xFFFFFFFF},
      {0, 16, true, 0},
  };
  for (const auto& c : cases) {
    uint32_t bytes = 0;
    EXPECT_EQ(ArrayBytes<uint32_t>(c.count, c.each, bytes), c.fits32) << c.count << " x " << c.each;
    if (c.fits32) EXPECT_EQ(bytes, c.bytes) << c.count << " x " << c.each;
    uint64_t wide = 0;
    EXPECT_TRUE(ArrayBytes<uint64_t>(c.count, c.each, wide));
  }
}

}  // namespace
}  // namespace kvl::host
