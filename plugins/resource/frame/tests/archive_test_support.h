// Listing and lookup over an archive held in memory, for the format tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/resource/frame/archive_directory.h"
#include "plugins/resource/frame/memory_reader.h"

namespace kvl::archive::test {

struct Listed {
  std::string name;
  Member member;
};

inline std::vector<Listed> ListArchive(const std::vector<uint8_t>& bytes, const ArchiveFormat& format,
                                       bool addIndex) {
  MemoryReader file(bytes);
  std::vector<Listed> listed;
  std::optional<OpenedDirectory> opened = DetectDirectory(file, format);
  if (!opened) return listed;
  MemberNamer namer(format, addIndex);
  WalkDirectory(file, format, *opened, [&](const Member& m) {
    listed.push_back({namer.Name(m), m});
    return true;
  });
  return listed;
}

inline std::vector<std::string> Names(const std::vector<Listed>& listed) {
  std::vector<std::string> names;
  for (const Listed& l : listed) names.push_back(l.name);
  return names;
}

// Detection and lookup as Open does them; kNotFound stands in for a file
// that is not of the format only where `detected` says so.
struct Lookup {
  bool detected = false;
  FindResult found;
};

inline Lookup Find(const std::vector<uint8_t>& bytes, const ArchiveFormat& format, std::string_view name) {
  MemoryReader file(bytes);
  std::optional<OpenedDirectory> opened = DetectDirectory(file, format);
  if (!opened) return {};
  return {true, FindMember(file, format, *opened, name)};
}

// A member name and the member Open should find for it (or none).
struct LookupCase {
  const char* name;
  bool found;
  uint32_t index;
};

inline void ExpectLookups(const std::vector<uint8_t>& bytes, const ArchiveFormat& format,
                          const std::vector<LookupCase>& cases) {
  for (const LookupCase& c : cases) {
    Lookup lookup = Find(bytes, format, c.name);
    ASSERT_TRUE(lookup.detected);
    EXPECT_EQ(lookup.found.status == FindStatus::kFound, c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(lookup.found.member.index, c.index) << c.name;
    }
  }
}

// The bytes of a member as the window [start, start + size) of the file.
inline std::vector<uint8_t> MemberBytes(const std::vector<uint8_t>& bytes, const Member& m) {
  if (m.start >= bytes.size()) return {};
  size_t end = static_cast<size_t>(std::min<uint64_t>(bytes.size(), m.start + m.size));
  return std::vector<uint8_t>(bytes.begin() + static_cast<ptrdiff_t>(m.start), bytes.begin() + static_cast<ptrdiff_t>(end));
}

}  // namespace kvl::archive::test
