// Splitting banks into items while a resource is scanned. A "BNKl" hit
// reads the bank's table of sounds; a "PT" hit that the table of a bank
// seen before points to becomes an item: the bank's start, the length to
// the end of the resource, and the PT header's offset from the bank's start
// (upper-case hex) as its data string.
//
// The tables of every bank seen in the resource are kept, keyed by the PT
// header each entry points to, so that the order in which the scanner
// offers the hits does not matter: all "BNKl" hits of a block come before
// its "PT" hits. They are forgotten as soon as the hits show another
// resource or another scan (handle addresses and sizes repeat across files),
// and a match is read again from the resource before it becomes an item.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/frame/item_info.h"

namespace kvl::bnkdec {

class BankProbeState {
 public:
  // Starts over when the hit comes through another handle or the resource
  // has another size.
  void UseResource(const void* resource, uint32_t size);

  // A "BNKl" tag at `offset`: reads the number of sounds at offset + 6 and
  // the table at offset + 12. The table is kept when its first non-empty
  // entry points at a "PT" tag. A hit below an earlier hit starts over:
  // within one scan every block's hits lie above the last block's.
  void AddBank(audio::ByteSource& resource, uint32_t offset);

  // A "PT" tag at `offset`: the item when a kept table points here and the
  // resource still holds that bank's tag and that entry. A hit below the
  // last "PT" hit starts over.
  std::optional<audio::FoundItem> TakeSound(audio::ByteSource& resource, uint32_t offset, uint32_t resource_size);

  size_t PendingSounds() const { return sounds_.size(); }

 private:
  static constexpr size_t kMaxPending = 1 << 20;  // entries kept at most

  struct Entry {
    uint32_t bank;      // the bank's start
    uint32_t position;  // of the table entry
  };

  void Forget();

  std::map<uint32_t, Entry> sounds_;  // PT header offset -> its entry
  const void* resource_ = nullptr;
  uint32_t size_ = 0;
  std::optional<uint32_t> last_bank_hit_;
  std::optional<uint32_t> last_sound_hit_;
};

}  // namespace kvl::bnkdec
