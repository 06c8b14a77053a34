// ID strings and a member taken from the input, scanned in small blocks
// with probes that accept some hits: every hit must be its ID string at
// its offset, ending inside the block searched.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "host/plugins/id_search.h"
#include "host/scanning/member_scan.h"

namespace {

using namespace kvl::scan;

// In-memory member that records where its last read began and how many bytes it returned, so the
// checker can tell which block a hit was found in.
class Member : public MemberReader {
 public:
  Member(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  void SeekTo(uint64_t offset) override { pos_ = offset; }
  std::optional<uint64_t> Tell() override { return pos_; }
  bool AtEnd() override { return pos_ >= size_; }
  std::optional<uint64_t> Size() override { return size_; }
  size_t Read(uint8_t* buffer, size_t size) override {
    if (pos_ >= size_) return 0;
    // Returns at most the bytes left: at position 8 of 10 bytes, a 64-byte request returns 2 and
    // leaves blockStart at 8.
    size_t n = size < size_ - pos_ ? size : size_t(size_ - pos_);
    std::memcpy(buffer, data_ + pos_, n);
    pos_ += n;
    blockStart = pos_ - n;
    blockSize = n;
    return n;
  }
  const uint8_t* data_;
  size_t size_;
  uint64_t pos_ = 0;
  uint64_t blockStart = 0;
  size_t blockSize = 0;
};

class Checker : public MemberScanCallbacks {
 public:
  Checker(Member& member, const std::vector<std::vector<uint8_t>>& ids) : member_(member), ids_(ids) {}
  // Aborts unless the ID string ends inside the block just read and its bytes from the member's
  // start on equal the ID string; bytes before offset 0 came from the previous pass and are not
  // checked.
  std::optional<uint64_t> Probe(size_t record, int64_t offset) override {
    const auto& id = ids_[record];
    int64_t end = offset + int64_t(id.size());
    if (end <= int64_t(member_.blockStart) || end > int64_t(member_.blockStart + member_.blockSize)) std::abort();
    for (size_t i = 0; i < id.size(); ++i) {
      int64_t at = offset + int64_t(i);
      if (at >= 0 && member_.data_[at] != id[i]) std::abort();
    }
    // The ID string's last byte decides the answer: a multiple of three accepts with a next offset
    // that many bytes past the string's end, so a last byte of 6 ending at 10 gives 16; any other
    // value rejects the hit.
    uint8_t decide = member_.data_[end - 1];
    if (decide % 3 != 0) return std::nullopt;
    return uint64_t(end) + decide;
  }

 private:
  Member& member_;
  const std::vector<std::vector<uint8_t>>& ids_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Byte 0 picks a block size of 1 to 64, and byte 1 picks one to four ID strings, each given as a
  // length byte (1 to 6) followed by its bytes; whatever follows is the member.
  size_t blockSize = 1 + data[0] % 64;
  size_t count = 1 + data[1] % 4;
  size_t pos = 2;
  std::vector<std::vector<uint8_t>> ids;
  for (size_t i = 0; i < count && pos < size; ++i) {
    size_t length = 1 + data[pos++] % 6;
    // A truncated ID string ends the list, and the member then starts right after its length byte.
    if (pos + length > size) break;
    ids.emplace_back(data + pos, data + pos + length);
    pos += length;
  }
  std::vector<std::vector<uint32_t>> failures;
  std::vector<IdRecord> records;
  for (const auto& id : ids) {
    auto& f = failures.emplace_back(id.size());
    kvl::host::FillFailureTable(id.data(), uint32_t(id.size()), f.data());
  }
  // Records keep only pointers into ids and failures, so both must stay alive and unchanged
  // through both passes.
  for (size_t i = 0; i < ids.size(); ++i) records.push_back({ids[i].data(), uint32_t(ids[i].size()), failures[i].data(), 0});
  BlockScanner scanner;
  scanner.SetRecords(records);
  // Blocks of at most 64 bytes make ID strings cross block boundaries often.
  std::vector<uint8_t> buffer(blockSize);
  // The same member twice, so states carry from one scan into the next.
  for (int pass = 0; pass < 2; ++pass) {
    Member member(data + pos, size - pos);
    Checker checker(member, ids);
    ScanMember(member, scanner, checker, buffer);
  }
  return 0;
}
