// The twelve sort commands of the playlist and their comparisons.
// Platform-free: the comparisons work on a view of a node's fields.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kvl::playlist {

// The menu command numbers.
enum SortCommand : int {
  kSortByAudioTitle = 40004,
  kSortByTime = 40005,
  kSortByAudioType = 40006,
  kSortByResourceTitle = 40007,
  kSortByResourceName = 40008,
  kSortByResourceType = 40009,
  kSortByStart = 40010,
  kSortByLength = 40011,
  kSortByResourceDataString = 40012,
  kSortByAudioDataString = 40013,
  kReverseList = 40014,
  kRandomizeList = 40015,
};

bool IsSortCommand(int command);
// Reverse and randomize write SortKey for every node before sorting.
bool WritesSortKeys(int command);

// The fields a sort looks at; texts are zero-terminated.
struct SortFields {
  const char* audioTitle;
  int32_t time;  // -1 = unknown
  const char* audioType;
  const char* resourceName;
  const char* resourceType;
  const char* resourceDataString;
  const char* audioDataString;
  uint32_t start;
  uint32_t length;
  int32_t sortKey;
};

// Byte-string order: unsigned bytes, case-sensitive, a prefix first.
int CompareBytes(const char* a, const char* b);

// Negative when a sorts before b, 0 when equal, positive after. Times,
// offsets and lengths compare as signed 32-bit values (unknown time and the
// loader's unknown length 0xFFFFFFFF first, as do values above 2 GB),
// without the overflow of a subtraction; SortKey descending.
int CompareForSort(int command, const SortFields& a, const SortFields& b);

// Sorts items by the command; items that compare equal keep their order.
template <class T, class FieldsOf>
void SortByCommand(std::vector<T>& items, int command, FieldsOf fieldsOf) {
  std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) {
    return CompareForSort(command, fieldsOf(a), fieldsOf(b)) < 0;
  });
}

// The randomize command's numbers, 0..32767, from a seed (the tick count).
class RandomKeys {
 public:
  explicit RandomKeys(uint32_t seed) : state_(seed) {}
  int32_t Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int32_t>((state_ >> 16) & 0x7FFF);
  }

 private:
  uint32_t state_;
};

}  // namespace kvl::playlist
