#include "plugins/resource/frame/member_index.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "plugins/common/little_endian.h"
#include "plugins/resource/frame/memory_reader.h"

namespace kvl::archive {
namespace {

// A count, then 16-byte entries (a 12-byte name, a 32-bit size), then the
// members' data back to back.
std::optional<Directory> DetectCounted(ByteReader& file) {
  uint8_t count[4];
  if (file.ReadAt(0, count, 4) != 4) return std::nullopt;
  uint32_t n = common::LoadLe32(count);
  return Directory{n, 4, 4 + uint64_t{n} * 16};
}
const ArchiveFormat kCounted = {{16, 0, 12, 12, -1}, NameRule::kDirectoryName, true, DetectCounted};

std::vector<uint8_t> CountedArchive(const std::vector<std::pair<std::string, uint32_t>>& members) {
  std::vector<uint8_t> bytes(4 + 16 * members.size());
  common::StoreLe32(bytes.data(), static_cast<uint32_t>(members.size()));
  for (size_t i = 0; i < members.size(); ++i) {
    uint8_t* entry = bytes.data() + 4 + 16 * i;
    members[i].first.copy(reinterpret_cast<char*>(entry), 12);
    common::StoreLe32(entry + 12, members[i].second);
    bytes.resize(bytes.size() + members[i].second, static_cast<uint8_t>(i));
  }
  return bytes;
}

// An archive in memory whose reads run out of memory while it is starved,
// as any allocation made while the index is built may.
class StarvedReader : public MemoryReader {
 public:
  using MemoryReader::MemoryReader;
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override {
    if (starved) throw std::bad_alloc();
    return MemoryReader::ReadAt(offset, buffer, count);
  }
  bool starved = false;
};

// A directory too large for the memory left (millions of entries in a
// 32-bit process) gets no index; Open then walks the directory.
TEST(MemberIndex, MemoryRunningOutWhileBuildingMeansNoIndex) {
  std::vector<uint8_t> bytes = CountedArchive({{"A.VOC", 2}, {"B.VOC", 3}, {"A.VOC", 1}});
  StarvedReader file(bytes);
  std::optional<OpenedDirectory> opened = DetectDirectory(file, kCounted);
  ASSERT_TRUE(opened);
  file.starved = true;
  EXPECT_EQ(MemberIndex::Build(file, kCounted, *opened), nullptr);
  file.starved = false;
  FindResult found = FindMember(file, kCounted, *opened, "B.VOC", nullptr);
  ASSERT_EQ(found.status, FindStatus::kFound);
  EXPECT_EQ(found.member.start, 4u + 3 * 16 + 2);
  EXPECT_EQ(found.member.size, 3u);
  std::shared_ptr<const MemberIndex> index = MemberIndex::Build(file, kCounted, *opened);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->Count(), 3u);
}

}  // namespace
}  // namespace kvl::archive
