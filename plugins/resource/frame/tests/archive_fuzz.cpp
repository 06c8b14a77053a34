/*
 * Runs one archive format's detection, directory walk, member naming and name lookup over
 * arbitrary bytes held in memory, calling abort wherever they disagree, and builds the seed inputs
 * for the fuzz driver. FuzzArchive stops early when no directory is detected. Otherwise it walks
 * the directory twice, naming members without and then with index prefixes, and looks each listed
 * name up again. ArchiveSeed serializes a fixed member set through the test archive builder into
 * the driver's buffer.
 */
#include "plugins/resource/frame/tests/archive_fuzz.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "plugins/resource/frame/archive_directory.h"
#include "plugins/resource/frame/memory_reader.h"

namespace kvl::archive {

void FuzzArchive(const ArchiveFormat& format, const uint8_t* data, size_t size) {
  MemoryReader file(data, size);
  std::optional<OpenedDirectory> opened = DetectDirectory(file, format);
  if (!opened) return;
  for (bool addIndex : {false, true}) {
    MemberNamer namer(format, addIndex);
    std::vector<std::pair<std::string, Member>> listed;
    WalkDirectory(file, format, *opened, [&](const Member& m) {
      // An index at or past the detected member count means the walk and detection disagree.
      if (m.index >= opened->count) std::abort();
      listed.emplace_back(namer.Name(m), m);
      // Returning false ends the walk, so at most 256 members are listed and looked up per pass.
      return listed.size() < 256;
    });
    // Every listed name opens its own member, unless that member lies past 4 GB.
    for (const auto& [name, member] : listed) {
      FindResult found = FindMember(file, format, *opened, name);
      bool addressable = ToWindow32(member).has_value();
      if (addressable != (found.status == FindStatus::kFound)) std::abort();
      if (addressable && found.member.index != member.index) std::abort();
    }
  }
  // Lookups of odd names whose results are ignored: only a crash or abort inside FindMember fails
  // the run.
  for (const char* name : {"", "0/", "FFFFFFFF/x", " 0x1/A", "A.raw", "ZZZ"}) {
    FindMember(file, format, *opened, name);
  }
}

size_t ArchiveSeed(size_t index, testgen::ArchiveKind kind, testgen::ArchiveKind other, uint8_t* out,
                   size_t capacity) {
  std::vector<testgen::ArchiveMember> members = {
      {"A.VOC", {1, 2, 3}}, {"LONGNAME1234", {4, 5}}, {"A.VOC", {6}}, {"E", {}}};
  if (index == 2) members = testgen::NumberedMembers(300, 3);
  std::vector<uint8_t> bytes = testgen::BuildArchive(index == 1 ? other : kind, members);
  // Output longer than `capacity` is cut short, and the driver gets only the first n bytes.
  size_t n = std::min(bytes.size(), capacity);
  std::memcpy(out, bytes.data(), n);
  return n;
}

}  // namespace kvl::archive
