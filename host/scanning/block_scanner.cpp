#include "host/scanning/block_scanner.h"

#include <algorithm>
#include <cstring>

#include "host/plugins/id_search.h"

namespace kvl::scan {

namespace {

// One record's search through one block. Matches come from the block's
// occurrence list; the automaton itself runs only where its state depends
// on earlier bytes: over the first length - 1 bytes when it enters the
// block with a partial match, and over the last length - 1 bytes to find
// the state it leaves the block with.
class RecordSearch {
 public:
  RecordSearch(const IdRecord& record, const std::vector<uint32_t>& occurrences,
               const uint8_t* data, size_t size)
      : record_(record), occurrences_(occurrences), data_(data), size_(size) {
    carried_ = record.matched > 0 && record.matched < record.length;
  }

  // Index of the last byte of the next match at or after `pos`, where the
  // search resumes after the previous match (or at 0 with the carried
  // state).
  std::optional<size_t> NextMatchEnd(size_t pos) {
    const uint32_t n = record_.length;
    if (n == 1) {
      const void* hit = std::memchr(data_ + pos, record_.bytes[0], size_ - pos);
      if (hit == nullptr) return std::nullopt;
      return static_cast<size_t>(static_cast<const uint8_t*>(hit) - data_);
    }
    if (carried_) {
      carried_ = false;
      // Only a match that began before the block can end in its first
      // n - 1 bytes; every later match lies wholly in the block.
      host::IdMatcher automaton{record_.bytes, n, record_.failure, record_.matched};
      size_t limit = std::min<size_t>(size_, n - 1);
      for (size_t i = 0; i < limit; ++i) {
        if (automaton.Feed(data_[i])) return i;
      }
      entryState_ = automaton.matched;
      enteredWithoutMatch_ = true;
    }
    while (cursor_ < occurrences_.size() && occurrences_[cursor_] < pos) ++cursor_;
    if (cursor_ == occurrences_.size()) return std::nullopt;
    return occurrences_[cursor_] + n - 1;
  }

  void Matched() {
    carried_ = false;
    enteredWithoutMatch_ = false;
    anyMatch_ = true;
  }

  // The state after the search ran to the block's end; `resumedAt` is where
  // it went on after its last match.
  uint32_t StateAtEnd(size_t resumedAt) const {
    const uint32_t n = record_.length;
    if (n == 1) return 0;
    if (!anyMatch_ && record_.matched > 0 && record_.matched < n) {
      if (size_ < n - 1) return enteredWithoutMatch_ ? entryState_ : StateFrom(record_.matched, 0);
      resumedAt = 0;
    }
    if (resumedAt >= size_) return 0;
    size_t from = std::max<size_t>(resumedAt, size_ >= n - 1 ? size_ - (n - 1) : 0);
    return StateFrom(0, from);
  }

  // The state when the search stops on Skip before `pos`.
  uint32_t StateOnSkip() const { return anyMatch_ ? 0 : record_.matched; }

 private:
  uint32_t StateFrom(uint32_t state, size_t from) const {
    host::IdMatcher automaton{record_.bytes, record_.length, record_.failure, state};
    for (size_t i = from; i < size_; ++i) automaton.Feed(data_[i]);
    return automaton.matched;
  }

  const IdRecord& record_;
  const std::vector<uint32_t>& occurrences_;
  const uint8_t* data_;
  size_t size_;
  size_t cursor_ = 0;
  bool carried_ = false;
  bool enteredWithoutMatch_ = false;
  bool anyMatch_ = false;
  uint32_t entryState_ = 0;
};

bool SameStrings(const std::vector<IdRecord>& records, const std::vector<Pattern>& patterns) {
  if (records.size() != patterns.size()) return false;
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].bytes != patterns[i].bytes || records[i].length != patterns[i].length) return false;
  }
  return true;
}

}  // namespace

void BlockScanner::SetRecords(const std::vector<IdRecord>& records) {
  records_ = records;
  RecordsChanged();
}

void BlockScanner::RecordsChanged() {
  if (SameStrings(records_, index_.Patterns())) return;
  std::vector<Pattern> patterns;
  patterns.reserve(records_.size());
  for (const auto& r : records_) patterns.push_back({r.bytes, r.length});
  index_.SetPatterns(patterns);
}

BlockOutcome BlockScanner::ScanBlock(const uint8_t* data, size_t size, uint64_t blockStart,
                                     ScanCallbacks& callbacks) {
  BlockOutcome outcome;
  index_.Build(data, size);
  uint64_t maxEnd = 0;
  for (size_t r = 0; r < records_.size(); ++r) {
    IdRecord& record = records_[r];
    callbacks.SearchStarted(r);
    RecordSearch search(record, index_.Occurrences(r), data, size);
    uint64_t pos = 0;
    uint64_t resumedAt = 0;
    bool skipped = false;
    while (pos < size) {
      if (callbacks.SkipRequested()) {
        skipped = true;
        break;
      }
      std::optional<size_t> end = search.NextMatchEnd(static_cast<size_t>(pos));
      if (!end) {
        pos = size;
        break;
      }
      search.Matched();
      outcome.probed = true;
      int64_t start = static_cast<int64_t>(*end) - static_cast<int64_t>(record.length) + 1;
      std::optional<uint64_t> next = callbacks.Probe(r, static_cast<int64_t>(blockStart) + start);
      // The search never resumes inside the ID string it just found.
      uint64_t behind = *end + 1;
      pos = next && *next > blockStart + behind ? *next - blockStart : behind;
      resumedAt = pos;
    }
    if (skipped) {
      record.matched = search.StateOnSkip();
      outcome.skipped = true;
      return outcome;
    }
    record.matched = resumedAt > size ? 0 : search.StateAtEnd(static_cast<size_t>(resumedAt));
    maxEnd = std::max(maxEnd, pos);
  }
  if (maxEnd > size) {
    for (auto& record : records_) record.matched = 0;
    outcome.matchesReset = true;
  }
  outcome.nextBlockStart = blockStart + std::max<uint64_t>(maxEnd, size);
  return outcome;
}

}  // namespace kvl::scan
