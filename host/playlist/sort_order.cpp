/*
 * Implements the comparisons behind the playlist sort commands. CompareForSort picks one field of
 * SortFields per command and returns a negative, zero or positive result. Text is compared
 * bytewise as unsigned chars, numbers by value, and the reverse and randomize commands by
 * descending sort key.
 */
#include "host/playlist/sort_order.h"

#include <cstring>

#include "host/plugins/text_fields.h"

namespace kvl::playlist {

namespace {

template <class T>
int Order(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Compares only the file-name parts. When one is a prefix of the other, the shorter sorts first,
// so "A.GRP" comes before "A.GRP2".
int CompareFileNames(const char* a, const char* b) {
  std::string_view na = kvl::host::FileNamePart(a);
  std::string_view nb = kvl::host::FileNamePart(b);
  size_t n = na.size() < nb.size() ? na.size() : nb.size();
  int c = std::memcmp(na.data(), nb.data(), n);
  return c != 0 ? c : Order(na.size(), nb.size());
}

}  // namespace

bool IsSortCommand(int command) { return command >= kSortByAudioTitle && command <= kRandomizeList; }

bool WritesSortKeys(int command) { return command == kReverseList || command == kRandomizeList; }

int CompareBytes(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  // Stops at the first differing byte or at the end of a. Because both bytes are read unsigned,
  // 0xE9 sorts after 0x41.
  while (*x != 0 && *x == *y) {
    ++x;
    ++y;
  }
  return Order<int>(*x, *y);
}

int CompareForSort(int command, const SortFields& a, const SortFields& b) {
  switch (command) {
    case kSortByAudioTitle: return CompareBytes(a.audioTitle, b.audioTitle);
    case kSortByTime: return Order(a.time, b.time);
    case kSortByAudioType: return CompareBytes(a.audioType, b.audioType);
    case kSortByResourceTitle: return CompareFileNames(a.resourceName, b.resourceName);
    case kSortByResourceName: return CompareBytes(a.resourceName, b.resourceName);
    case kSortByResourceType: return CompareBytes(a.resourceType, b.resourceType);
    // Start and length are compared as signed 32-bit values, so 0x80000000 sorts before 1.
    case kSortByStart: return Order(static_cast<int32_t>(a.start), static_cast<int32_t>(b.start));
    case kSortByLength: return Order(static_cast<int32_t>(a.length), static_cast<int32_t>(b.length));
    case kSortByResourceDataString: return CompareBytes(a.resourceDataString, b.resourceDataString);
    case kSortByAudioDataString: return CompareBytes(a.audioDataString, b.audioDataString);
    case kReverseList:
    case kRandomizeList: return Order(b.sortKey, a.sortKey);
    default: return 0;
  }
}

}  // namespace kvl::playlist
