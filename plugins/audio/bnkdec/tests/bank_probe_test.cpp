// Banks split into items as a scan offers their hits: every "BNKl" hit of a
// block first, then its "PT" hits in file order.
#include "plugins/audio/bnkdec/bank_probe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "plugins/common/data_string.h"
#include "plugins/common/little_endian.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "tools/testgen/bnk_file.h"
#include "tools/testgen/test_signal.h"

namespace kvl::bnkdec {
namespace {

using Bytes = std::vector<uint8_t>;

// Offsets in [from, to) where `tag` starts. A hit may start near the end of a block and run past
// it, as long as its four bytes lie inside the file.
std::vector<uint32_t> Hits(const Bytes& file, const char* tag, uint32_t from, uint32_t to) {
  std::vector<uint32_t> hits;
  for (uint32_t at = from; at + 4 <= file.size() && at < to; ++at) {
    if (std::memcmp(&file[at], tag, 4) == 0) hits.push_back(at);
  }
  return hits;
}

// The items a scan of `file` in blocks of `block` bytes finds.
std::vector<audio::FoundItem> Scan(const Bytes& file, uint32_t block = 64000) {
  BankProbeState state;
  audio::MemoryByteSource source(file);
  std::vector<audio::FoundItem> items;
  for (uint32_t start = 0; start < file.size(); start += block) {
    // Called again for every block with the same handle and size, so tables found in earlier
    // blocks remain available to later blocks of the same scan.
    state.UseResource(&file, uint32_t(file.size()));
    // All bank hits of a block are offered before its PT hits, and every PT hit is given the whole
    // file size.
    for (uint32_t bank : Hits(file, "BNKl", start, start + block)) state.AddBank(source, bank);
    for (uint32_t pt : Hits(file, "PT\0\0", start, start + block)) {
      if (auto item = state.TakeSound(source, pt, uint32_t(file.size()))) items.push_back(*item);
    }
  }
  return items;
}

testgen::PtSoundSpec Sound(uint32_t frames, uint32_t seed) {
  return {1, 22050, 7, testgen::MakeTestSignal(frames, 1, 22050, seed)};
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(BankProbeTest, EverySoundOfEveryBankIsOneItem) {
  // Empty (nullopt) entries leave gaps in a table. The two banks hold two sounds each, so four
  // items are expected, and the three loose sounds must give none.
  testgen::BnkBank one = testgen::MakeBank({Sound(100, 1), std::nullopt, Sound(60, 2)});
  testgen::BnkBank two = testgen::MakeBank({std::nullopt, Sound(80, 3), std::nullopt, Sound(90, 4)});
  Bytes loose = testgen::MakeEasFile(Sound(50, 5));
  // A loose sound before, between and after the banks; both banks in one block.
  Bytes file = Join({Bytes(13, 1), loose, one.bytes, loose, Bytes(7, 2), two.bytes, loose});
  // Offset of bank one: the 13 filler bytes plus the loose sound before it.
  uint32_t first = uint32_t(13 + loose.size());
  uint32_t second = uint32_t(first + one.bytes.size() + loose.size() + 7);
  const struct {
    uint32_t block;
  } blocks[] = {{64000}, {uint32_t(second + 5)}, {97}};
  for (const auto& b : blocks) {
    std::vector<audio::FoundItem> items = Scan(file, b.block);
    ASSERT_EQ(items.size(), 4u) << b.block;
    const struct {
      uint32_t bank, header;
    } expected[] = {{first, one.headers[0]}, {first, one.headers[1]}, {second, two.headers[0]}, {second, two.headers[1]}};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(items[i].start, expected[i].bank) << b.block << " " << i;
      // Each item runs from its bank's start to the end of the file.
      EXPECT_EQ(items[i].length, file.size() - expected[i].bank) << b.block << " " << i;
      EXPECT_EQ(items[i].strings.data_string, common::HexText(expected[i].header)) << b.block << " " << i;
      // The next scan offset lies just past the sound's four-byte PT tag, counted from the file
      // start.
      EXPECT_EQ(*items[i].next_offset, expected[i].bank + expected[i].header + 4) << b.block << " " << i;
    }
  }
}

TEST(BankProbeTest, ATableWhoseFirstEntryIsEmptyIsKept) {
  // Entries 0, x, 0, y give the two sounds.
  testgen::BnkBank bank = testgen::MakeBank({std::nullopt, Sound(40, 1), std::nullopt, Sound(40, 2)});
  // An empty first entry does not get the table rejected; both sounds come through in table order.
  std::vector<audio::FoundItem> items = Scan(bank.bytes);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].strings.data_string, common::HexText(bank.headers[0]));
  EXPECT_EQ(items[1].strings.data_string, common::HexText(bank.headers[1]));
}

TEST(BankProbeTest, BadTablesGiveNoItems) {
  testgen::BnkBank bank = testgen::MakeBank({Sound(40, 1), Sound(40, 2)});
  // The case names tell which bytes each change touches. A bad entry loses only its own sound. A
  // count of 0, or a file cut inside the count, gives no items, while a count larger than the file
  // still yields both sounds.
  const struct {
    const char* name;
    std::function<void(Bytes&)> change;
    size_t items;
  } cases[] = {
      {"first entry at garbage", [](Bytes& f) { common::StoreLe32(&f[12], 3); }, 0},
      {"first entry far outside", [](Bytes& f) { common::StoreLe32(&f[12], 0x7FFFFFFF); }, 0},
      {"second entry at garbage", [](Bytes& f) { common::StoreLe32(&f[16], 3); }, 1},
      {"count beyond the file", [](Bytes& f) { f[6] = 0xFF; f[7] = 0xFF; }, 2},
      {"count of 0", [](Bytes& f) { f[6] = 0; f[7] = 0; }, 0},
      {"cut inside the count", [](Bytes& f) { f.resize(7); }, 0},
      {"entries pointing before the bank", [](Bytes& f) { common::StoreLe32(&f[12], 0xFFFFFFF0); }, 0},
  };
  for (const auto& c : cases) {
    Bytes file = bank.bytes;
    c.change(file);
    EXPECT_EQ(Scan(file).size(), c.items) << c.name;
  }
}

TEST(BankProbeTest, AStrayHitUsesNoEntryAndAnotherResourceStartsOver) {
  testgen::BnkBank bank = testgen::MakeBank({Sound(40, 1), Sound(40, 2)});
  audio::MemoryByteSource source(bank.bytes);
  uint32_t size = uint32_t(bank.bytes.size());
  BankProbeState state;
  state.UseResource(&bank, size);
  state.AddBank(source, 0);
  EXPECT_EQ(state.PendingSounds(), 2u);
  // An offset that no entry points at is refused and uses up nothing, so the real header still
  // succeeds on the next call.
  EXPECT_FALSE(state.TakeSound(source, bank.headers[0] - 1, size));  // nothing points here
  EXPECT_TRUE(state.TakeSound(source, bank.headers[0], size));
  // The previous call took this entry, so the same header now yields nothing.
  EXPECT_FALSE(state.TakeSound(source, bank.headers[0], size));  // used
  // A different handle pointer with the same size counts as another resource and clears the
  // pending entries.
  state.UseResource(&source, size);
  EXPECT_EQ(state.PendingSounds(), 0u);
  EXPECT_FALSE(state.TakeSound(source, bank.headers[1], size));
}

// A bank whose second entry points at a place without a PT header, and a
// resource of the same size with a loose sound exactly there.
struct TwoResources {
  Bytes with_bank, without_bank;
  uint32_t pointed;  // where the bank's second entry points
};

TwoResources SameSizedResources() {
  testgen::BnkBank bank = testgen::MakeBank({Sound(40, 1), Sound(40, 2)});
  Bytes loose = testgen::MakeEasFile(Sound(50, 3));
  TwoResources r;
  // `pointed` lies 100 bytes past the bank, inside the 0x11 filler. Both resources come to bank
  // size + 100 + loose size + 50 bytes, which the test asserts.
  r.pointed = uint32_t(bank.bytes.size() + 100);
  r.with_bank = Join({bank.bytes, Bytes(100 + loose.size() + 50, 0x11)});
  // The second entry sits at byte 16 and counts from there: 16 + (pointed - 16) = pointed.
  common::StoreLe32(&r.with_bank[16], r.pointed - 16);
  r.without_bank = Join({Bytes(r.pointed, 0x22), loose, Bytes(50, 0x22)});
  return r;
}

TEST(BankProbeTest, TablesOfAnotherResourceOrScanAreNotUsed) {
  TwoResources r = SameSizedResources();
  ASSERT_EQ(r.with_bank.size(), r.without_bank.size());
  const uint32_t size = uint32_t(r.with_bank.size());
  audio::MemoryByteSource first(r.with_bank), second(r.without_bank);
  // The two later cases open the second scan with a hit below the last offset offered: a bank at
  // 0, or a PT probe at 4.
  const struct {
    const char* name;
    std::function<void(BankProbeState&)> second_scan_starts;  // what the second scan shows first
  } cases[] = {
      // Same handle address, same size: only the bytes tell the resources apart.
      {"the PT hit comes first", [](BankProbeState&) {}},
      {"a BNKl hit below the last comes first", [&](BankProbeState& s) { s.AddBank(second, 0); }},
      {"a PT hit below the last comes first", [&](BankProbeState& s) { s.TakeSound(second, 4, size); }},
  };
  for (const auto& c : cases) {
    BankProbeState state;
    // Both scans use the address of `state` as the handle and the same size, so only the bytes or
    // the order of hits can mark the start of the second scan.
    state.UseResource(&state, size);
    state.AddBank(first, 0);
    ASSERT_EQ(state.PendingSounds(), 2u) << c.name;
    testgen::BnkBank bank = testgen::MakeBank({Sound(40, 1), Sound(40, 2)});
    // Takes the first entry; the second, aimed at `pointed`, stays pending into the next scan.
    EXPECT_TRUE(state.TakeSound(first, bank.headers[0], size)) << c.name;  // the second entry stays
    state.UseResource(&state, size);
    c.second_scan_starts(state);
    // Whatever the second scan shows first, the leftover entry must not turn the loose sound at
    // `pointed` into an item.
    EXPECT_FALSE(state.TakeSound(second, r.pointed, size)) << c.name;
  }
}

}  // namespace
}  // namespace kvl::bnkdec
