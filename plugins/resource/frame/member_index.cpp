/*
 * Reads an archive's directory in one walk and keeps, for back-to-back formats, each member's
 * start, and for every format a sorted list of (name hash, member index) pairs. Build fills both;
 * BackToBackStart reads a start by position, and Candidates binary-searches the pairs for one
 * name's hash.
 */
#include "plugins/resource/frame/member_index.h"

#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>

namespace kvl::archive {

namespace {

// std::hash yields a size_t widened to 64 bits, so two names can share a key.
uint64_t KeyOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

std::shared_ptr<const MemberIndex> MemberIndex::Build(ByteReader& file, const ArchiveFormat& format,
                                                      const OpenedDirectory& opened) try {
  auto index = std::make_shared<MemberIndex>();
  // A negative data offset marks back-to-back data; only then are starts recorded.
  const bool backToBack = format.layout.data_offset < 0;
  if (backToBack) index->starts_.reserve(opened.count);
  index->keys_.reserve(opened.count);
  WalkDirectory(file, format, opened, [&](const Member& m) {
    if (backToBack) index->starts_.push_back(m.start);
    index->keys_.emplace_back(KeyOf(m.directory_name), m.index);
    ++index->count_;
    return true;
  });
  // Pairs sort by key, then by index, so equal keys come out in index order.
  std::sort(index->keys_.begin(), index->keys_.end());
  return index;
} catch (const std::bad_alloc&) {
  return nullptr;
} catch (const std::length_error&) {  // a reservation past what a vector can hold
  return nullptr;
}

std::optional<uint64_t> MemberIndex::BackToBackStart(uint32_t index) const {
  // Out of range gives nothing, and so does every index when the format is not back to back,
  // because starts_ stays empty.
  if (index >= starts_.size()) return std::nullopt;
  return starts_[index];
}

std::vector<uint32_t> MemberIndex::Candidates(std::string_view name) const {
  uint64_t key = KeyOf(name);
  // Index 0 is the smallest second value, so this finds the first pair with the key.
  auto first = std::lower_bound(keys_.begin(), keys_.end(), std::make_pair(key, uint32_t{0}));
  std::vector<uint32_t> found;
  for (auto it = first; it != keys_.end() && it->first == key; ++it) found.push_back(it->second);
  return found;
}

}  // namespace kvl::archive
