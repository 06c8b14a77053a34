// The index of the archive opened last, kept between Opens: adding or
// converting the members of an archive opens it once per member. It is
// known by the file's path, size and write time, so a changed file is
// indexed again; one archive at a time keeps the memory bounded.
#pragma once

#include <memory>

#include "platform/files.h"
#include "plugins/resource/frame/archive_format.h"
#include "plugins/resource/frame/member_index.h"

namespace kvl::archive {

// Whether looking `memberName` up would walk the directory: a bare name,
// or an index into back-to-back data.
bool LookupWalks(const ArchiveFormat& format, const char* memberName);

// The index of the open archive `path` (the file `file`, read with
// `reader`), made now when the one kept is of another file; null when the
// file cannot be described or the index cannot be made.
std::shared_ptr<const MemberIndex> IndexOf(const char* path, platform::FileHandle file, ByteReader& reader,
                                           const ArchiveFormat& format, const OpenedDirectory& opened);

}  // namespace kvl::archive
