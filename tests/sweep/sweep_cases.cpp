/*
 * A damage case is rebuilt from its kind, its index and the seed's bytes. CasesOf counts how many
 * indices each kind allows for a given size, and Mutate turns one index back into bytes, returning
 * nothing for an index that does not fit. Random choices come from a generator seeded by the
 * case's full name, so a given case always changes the same bytes. Byte counts are taken from the
 * seed's size; for example, a 10-byte seed gets 2 le32 fields and 5 le16 fields, each tried with 4
 * values.
 */
#include "tests/sweep/sweep_cases.h"

#include <algorithm>
#include <cstdlib>

namespace kvl::sweep {

namespace {

// The values written over size and count fields.
constexpr uint32_t kField32[] = {0, 1, 0x7FFFFFFF, 0xFFFFFFFF};
constexpr uint16_t kField16[] = {0, 1, 0x7FFF, 0xFFFF};
constexpr size_t kFieldValues = 4;
constexpr size_t kHeaderBytes = 64;      // where flips and random bytes stay in the header
constexpr size_t kLe32Bytes = 40;        // where le32 writes
constexpr size_t kLe16Bytes = 16;        // where le16 writes
constexpr size_t kTailFields = 4;        // 4-byte fields counted back from the end
constexpr unsigned kFlips = 16;
constexpr unsigned kRandomHeaders = 8;

// splitmix64 seeded from the case name: the same case, the same bytes.
class CaseRandom {
 public:
  explicit CaseRandom(const std::string& name) {
    state_ = 1469598103934665603ull;
    // Folds each byte of the name into the state by xor and multiply, so names that differ in one
    // character start from different states.
    for (unsigned char ch : name) state_ = (state_ ^ ch) * 1099511628211ull;
  }
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A zero limit yields 0 rather than dividing by zero.
  size_t Below(size_t limit) { return limit == 0 ? 0 : size_t(Next() % limit); }

 private:
  uint64_t state_;
};

// Lengths to cut to: inside the first headers, then fractions of the file.
std::vector<size_t> CutLengths(size_t size) {
  std::vector<size_t> lengths = {0, 1, 2, 3, 4, 8, 12, 16, 20, 24, 32, 48, 64};
  for (size_t part : {size / 4, size / 2, size * 3 / 4, size - 1}) lengths.push_back(part);
  // Drops lengths of the whole file or more. For a size of 10 this leaves 0, 1, 2, 3, 4, 5, 7, 8
  // and 9 after sorting and removing duplicates.
  std::erase_if(lengths, [size](size_t n) { return n >= size; });
  std::sort(lengths.begin(), lengths.end());
  lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
  return lengths;
}

void Put(std::vector<uint8_t>& bytes, size_t at, uint32_t value, size_t width) {
  // Little-endian. Any bytes past the end of the file are left unwritten.
  for (size_t i = 0; i < width && at + i < bytes.size(); ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

// For example, size 10 with a 40-byte area gives 10 / 4 = 2 fields.
size_t FieldCount(size_t size, size_t area, size_t width) { return std::min(size, area) / width; }

}  // namespace

std::string SweepCase::Name() const { return seed + ":" + kind + ":" + std::to_string(index); }

std::optional<SweepCase> ParseCaseName(const std::string& name) {
  // Both colons are searched from the right, so a seed name that contains colons still parses. A
  // leading colon means an empty seed and is refused.
  size_t last = name.rfind(':');
  if (last == std::string::npos || last == 0) return std::nullopt;
  size_t middle = name.rfind(':', last - 1);
  if (middle == std::string::npos || middle == 0) return std::nullopt;
  char* end = nullptr;
  unsigned long index = std::strtoul(name.c_str() + last + 1, &end, 10);
  // The index must have at least one digit and nothing after the digits.
  if (end == name.c_str() + last + 1 || *end != '\0') return std::nullopt;
  return SweepCase{name.substr(0, middle), name.substr(middle + 1, last - middle - 1), unsigned(index)};
}

std::vector<SweepCase> CasesOf(const std::string& seed, size_t size) {
  std::vector<SweepCase> cases = {{seed, "none", 0}};
  auto add = [&](const char* kind, size_t count) {
    for (size_t i = 0; i < count; ++i) cases.push_back({seed, kind, unsigned(i)});
  };
  // An empty seed gets only the unchanged case.
  if (size == 0) return cases;
  add("flip", kFlips);
  add("cut", CutLengths(size).size());
  add("le32", FieldCount(size, kLe32Bytes, 4) * kFieldValues);
  add("le16", FieldCount(size, kLe16Bytes, 2) * kFieldValues);
  if (size >= 2 * kHeaderBytes) add("tail32", kTailFields * kFieldValues);
  add("random", kRandomHeaders);
  return cases;
}

std::optional<std::vector<uint8_t>> Mutate(const SweepCase& c, const std::vector<uint8_t>& seed) {
  std::vector<uint8_t> bytes = seed;
  const size_t size = bytes.size();
  CaseRandom random(c.Name());
  // The unchanged case is returned before the empty-seed check, so it also runs for an empty file.
  if (c.kind == "none") return bytes;
  if (size == 0) return std::nullopt;
  if (c.kind == "flip") {
    // One to four bits; every other case stays inside the first header.
    size_t area = c.index % 2 == 0 ? std::min(size, kHeaderBytes) : size;
    // index % 4 + 1 bits are flipped. Index 5 flips 2 bits anywhere in the file, because odd
    // indices use the whole size.
    for (unsigned i = 0; i <= c.index % 4; ++i) bytes[random.Below(area)] ^= uint8_t(1u << random.Below(8));
    return c.index < kFlips ? std::optional(bytes) : std::nullopt;
  }
  if (c.kind == "cut") {
    std::vector<size_t> lengths = CutLengths(size);
    if (c.index >= lengths.size()) return std::nullopt;
    bytes.resize(lengths[c.index]);
    return bytes;
  }
  if (c.kind == "le32" || c.kind == "le16" || c.kind == "tail32") {
    size_t width = c.kind == "le16" ? 2 : 4;
    size_t fields = c.kind == "tail32" ? (size >= 2 * kHeaderBytes ? kTailFields : 0)
                                       : FieldCount(size, c.kind == "le16" ? kLe16Bytes : kLe32Bytes, width);
    // Four values per field. Index 9 is field 2, value 1: le32 writes 1 at byte 8, and tail32
    // writes it at size - 12.
    size_t field = c.index / kFieldValues, value = c.index % kFieldValues;
    if (field >= fields) return std::nullopt;
    // Tail fields count back from the end: field 0 covers the last four bytes.
    size_t at = c.kind == "tail32" ? size - 4 * (field + 1) : field * width;
    Put(bytes, at, width == 2 ? kField16[value] : kField32[value], width);
    return bytes;
  }
  if (c.kind == "random") {
    if (c.index >= kRandomHeaders) return std::nullopt;
    size_t area = std::min(size, kHeaderBytes);
    // index + 1 bytes in the first 64 get random values. Index 7 writes 8 bytes.
    for (unsigned i = 0; i <= c.index; ++i) bytes[random.Below(area)] = uint8_t(random.Next());
    return bytes;
  }
  return std::nullopt;
}

}  // namespace kvl::sweep
