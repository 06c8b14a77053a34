// The archive frame's platform-free core: walking a format's directory,
// naming members and finding the member a name stands for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "plugins/resource/frame/archive_format.h"

namespace kvl::archive {

// One member as the directory describes it.
struct Member {
  uint32_t index = 0;
  std::string directory_name;  // the name field up to its first zero byte ("" without names)
  uint64_t start = 0;         // absolute offset in the archive
  uint32_t size = 0;
};

// The directory of a file after detection. `count` is N limited to the
// entries that lie whole inside the file, so a header cannot make the
// frame read or allocate past the file.
struct OpenedDirectory {
  Directory directory;
  uint32_t count = 0;
};
std::optional<OpenedDirectory> DetectDirectory(ByteReader& file, const ArchiveFormat& format);

// Decodes entries in directory order; for back-to-back data it sums the
// sizes of the entries before.
class EntryDecoder {
 public:
  EntryDecoder(const ArchiveFormat& format, const Directory& directory);
  Member Next(const uint8_t* entry);

 private:
  const ArchiveFormat& format_;
  const Directory& directory_;
  uint32_t index_ = 0;
  uint64_t running_;
};

// Calls visit for every entry, reading the directory in blocks and
// stopping early when the file ends or visit returns false.
void WalkDirectory(ByteReader& file, const ArchiveFormat& format, const OpenedDirectory& opened,
                   const std::function<bool(const Member&)>& visit);

// Whether listings offer the member: one that starts beyond 4 GB cannot be
// opened, so listing, the selection dialog and Open's search by name all
// pass over it.
bool IsListed(const Member& member);

// WalkDirectory over the members listings offer.
void WalkListedMembers(ByteReader& file, const ArchiveFormat& format, const OpenedDirectory& opened,
                       const std::function<bool(const Member&)>& visit);

// The name a member is listed under without the index prefix.
std::string BaseName(const ArchiveFormat& format, const Member& member);

// Builds member names in directory order, given the listed members only.
// With the index option on every name starts with "%lX/"; with it off a
// member gets the prefix only when its bare name would not open it: its
// directory name holds a slash or an earlier listed member has the same
// name.
class MemberNamer {
 public:
  MemberNamer(const ArchiveFormat& format, bool addIndex);
  std::string Name(const Member& member);

 private:
  const ArchiveFormat& format_;
  bool addIndex_;
  std::unordered_set<std::string> seen_;
};

// A hexadecimal number at the start of text: leading white space and a 0x
// prefix are skipped, reading stops at the first other character, no
// digits give 0 and values past 32 bits give 0xFFFFFFFF.
uint32_t ReadHexIndex(std::string_view text);

enum class FindStatus { kFound, kNotFound, kWalkError };
struct FindResult {
  FindStatus status = FindStatus::kNotFound;
  Member member;
};

// The member a name from MemberNamer (or a user) stands for. With the
// archive's index (made for this file and format) the search reads only the
// entries that may bear the name, and a back-to-back member's start comes
// from the index instead of a walk. A search by name finds the first
// listed member of that name.
class MemberIndex;
FindResult FindMember(ByteReader& file, const ArchiveFormat& format, const OpenedDirectory& opened,
                      std::string_view memberName, const MemberIndex* index = nullptr);

// A member's start and size as a 32-bit window of the archive: sizes that
// would end past 4 GB are cut there. Nothing for a start past 32 bits.
struct Window32 {
  uint32_t start;
  uint32_t size;
};
inline bool operator==(const Window32& a, const Window32& b) { return a.start == b.start && a.size == b.size; }
std::optional<Window32> ToWindow32(const Member& member);

}  // namespace kvl::archive
