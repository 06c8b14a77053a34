// The body every archive format's fuzz target shares: detection, the full
// listing with and without index prefixes, and opening every listed name
// plus a few chosen ones, all on the fuzz input as the archive file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugins/resource/frame/archive_format.h"
#include "tools/testgen/archive_builder.h"

namespace kvl::archive {

void FuzzArchive(const ArchiveFormat& format, const uint8_t* data, size_t size);

// Seeds for the fuzz driver: a small archive of `kind` with a duplicate
// name, a name at the width limit and an empty member; the same as
// `other` (PIG beside DSND); one with many members.
inline constexpr size_t kArchiveSeedCount = 3;
size_t ArchiveSeed(size_t index, testgen::ArchiveKind kind, testgen::ArchiveKind other, uint8_t* out,
                   size_t capacity);

}  // namespace kvl::archive
