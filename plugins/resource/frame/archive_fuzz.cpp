/*
 * Detects the directory in the fuzz input, then lists up to 256 entries, once with bare names and
 * once with index prefixes. It checks that each listed name opens a member through FindMember
 * exactly when the member starts below 4 GB, and that it opens that same member. It ends with a
 * fixed set of awkward names. std::abort marks a broken property for the fuzz driver.
 */
#include "plugins/resource/frame/archive_fuzz.h"

#include <cstdlib>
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
      // An index at or past the clamped count would mean the walk went beyond the entries
      // detection allowed.
      if (m.index >= opened->count) std::abort();
      listed.emplace_back(namer.Name(m), m);
      // Stops after 256 entries to bound the time spent on one input.
      return listed.size() < 256;
    });
    // Every listed name opens its own member, unless that member lies past 4 GB.
    for (const auto& [name, member] : listed) {
      FindResult found = FindMember(file, format, *opened, name);
      bool addressable = ToWindow32(member).has_value();
      if (addressable != (found.status == FindStatus::Found)) std::abort();
      if (addressable && found.member.index != member.index) std::abort();
    }
  }
  // Edge names: empty, index 0 with an empty name, the largest index, white space before a 0x
  // prefix, a raw suffix, and text with no hex digits.
  for (const char* name : {"", "0/", "FFFFFFFF/x", " 0x1/A", "A.raw", "ZZZ"}) {
    FindMember(file, format, *opened, name);
  }
}

}  // namespace kvl::archive
