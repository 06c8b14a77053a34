/*
 * Builds items from the hits a resource scan reports. AddBank reads a bank's sound table and
 * records, for each "PT" header it points at, where the bank and the table entry lie. TakeSound
 * matches a later "PT" hit against those records and reads the resource again before giving an
 * item. UseResource drops the records when the handle or size changes. The two last-hit offsets
 * start over whenever a hit goes backwards.
 */
#include "plugins/audio/bnkdec/bank_probe.h"

#include <cstring>
#include <vector>

#include "plugins/audio/frame/byte_reader.h"
#include "plugins/common/data_string.h"
#include "plugins/common/little_endian.h"

namespace kvl::bnkdec {
namespace {

// In the bank layout, a little-endian 16-bit sound count sits 6 bytes after the "BNKl" tag, and
// the table of 32-bit entries starts at byte 12.
constexpr uint32_t kCountOffset = 6;
constexpr uint32_t kTableOffset = 12;

bool ReadFourAt(audio::ByteSource& resource, uint64_t at, uint8_t (&bytes)[4]) {
  // Positions beyond 32 bits are refused before narrowing, so they cannot wrap to a low offset.
  return at <= 0xFFFFFFFFu && resource.SeekTo(uint32_t(at)) && resource.Read(bytes, 4) == 4;
}

bool IsTagAt(audio::ByteSource& resource, uint64_t at, const char (&tag)[5]) {
  uint8_t bytes[4];
  return ReadFourAt(resource, at, bytes) && std::memcmp(bytes, tag, 4) == 0;
}

// The tag is "PT" followed by two zero bytes. Only four bytes are compared, so the literal's
// terminator is not.
bool IsPtTagAt(audio::ByteSource& resource, uint64_t at) { return IsTagAt(resource, at, "PT\0\0"); }

}  // namespace

void BankProbeState::Forget() {
  sounds_.clear();
  // Clearing the last-hit offsets too means the next hit at any offset begins afresh.
  last_bank_hit_.reset();
  last_sound_hit_.reset();
}

void BankProbeState::UseResource(const void* resource, uint32_t size) {
  // With the same handle and size, the kept tables stay.
  if (resource == resource_ && size == size_) return;
  Forget();
  resource_ = resource;
  size_ = size;
}

void BankProbeState::AddBank(audio::ByteSource& resource, uint32_t offset) {
  // A block's "PT" hits may lie below its "BNKl" hits, never below an
  // earlier block's.
  if ((last_bank_hit_ && offset < *last_bank_hit_) || (last_sound_hit_ && offset < *last_sound_hit_)) Forget();
  last_bank_hit_ = offset;
  uint64_t count_at = uint64_t(offset) + kCountOffset;
  uint8_t count_bytes[2];
  // If the count cannot be read, the bank is not recorded, but last_bank_hit_ has already moved.
  if (count_at > 0xFFFFFFFFu || !resource.SeekTo(uint32_t(count_at)) || resource.Read(count_bytes, 2) < 2) return;
  uint32_t count = common::LoadLe16(count_bytes);
  uint64_t table = uint64_t(offset) + kTableOffset;
  if (table > 0xFFFFFFFFu) return;
  // The entries that can be read (a table cut short keeps those).
  std::vector<std::pair<uint32_t, uint32_t>> entries;  // entry position, PT header
  audio::ByteReader reader(resource, uint32_t(table));
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t entry[4];
    if (reader.Read(entry, 4) < 4) break;
    uint32_t value = common::LoadLe32(entry);
    // Each entry is relative to its own position: an entry at 20 holding 100 points at a PT header
    // at 120.
    uint32_t position = uint32_t(table + 4 * i);
    // A zero entry is an empty slot and is skipped.
    if (value != 0) entries.push_back({position, position + value});
  }
  // Only the first non-empty entry is checked for a PT tag here. The others are checked when their
  // own PT hit arrives.
  if (entries.empty() || !IsPtTagAt(resource, entries.front().second)) return;
  // Beyond kMaxPending records, all earlier ones are dropped, which caps memory however many
  // tables are read.
  if (sounds_.size() + entries.size() > kMaxPending) sounds_.clear();
  // A later bank pointing at the same header replaces the earlier record.
  for (const auto& [position, header] : entries) sounds_[header] = {offset, position};
}

std::optional<audio::FoundItem> BankProbeState::TakeSound(audio::ByteSource& resource, uint32_t offset,
                                                          uint32_t resource_size) {
  if (last_sound_hit_ && offset < *last_sound_hit_) Forget();
  last_sound_hit_ = offset;
  // Hits come in file order: entries before this one can no longer match.
  sounds_.erase(sounds_.begin(), sounds_.lower_bound(offset));
  auto found = sounds_.find(offset);
  if (found == sounds_.end()) return std::nullopt;
  const Entry entry = found->second;
  sounds_.erase(found);
  const uint32_t bank = entry.bank;
  // The bank must start at or below the PT header and within the resource, so the length below
  // cannot go negative.
  if (bank > offset || bank > resource_size) return std::nullopt;
  uint8_t value[4];
  // The BNKl tag and the entry's value are read again, so a record from a resource that changed
  // does not become an item.
  if (!IsTagAt(resource, bank, "BNKl") || !ReadFourAt(resource, entry.position, value) ||
      common::LoadLe32(value) != offset - entry.position) {
    return std::nullopt;
  }
  audio::FoundItem item;
  item.start = bank;
  // The item runs from the bank's start to the end of the resource.
  item.length = resource_size - bank;
  // Scanning resumes just past the 4-byte PT tag.
  item.next_offset = offset + 4;
  // For example, a bank at 0x100 with its header at 0x340 gives the data string "240".
  item.strings.data_string = common::HexText(offset - bank);
  return item;
}

}  // namespace kvl::bnkdec
