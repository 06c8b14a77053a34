// The first bytes of the file that an archive plug-in of this process
// opened last, shared by every archive plug-in of the process. A folder
// scan or an added file is offered to each archive plug-in in turn, and
// each of them opening the file to read its header costs more than
// scanning the file itself (under Wine three server round trips). The
// plug-in that opens a file leaves its first bytes here; the next one,
// finding the same file (path, size and write time), tells from those
// bytes alone when the file is not of its format, without opening it.
// Windows only (the bytes are shared through named shared memory); the
// native build has none, and each plug-in opens the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/files.h"
#include "plugins/resource/frame/archive_format.h"

namespace kvl::archive {

struct FileIdentity {
  std::string path;
  uint64_t size = 0;
  uint64_t written = 0;  // the last write time, in the system's units
};

// The file at `path` as it is now; nothing when it cannot be asked.
std::optional<FileIdentity> IdentityOfPath(const char* path);
// The open file `file` of `size` bytes, known by `path`.
std::optional<FileIdentity> IdentityOfFile(const char* path, platform::FileHandle file, uint64_t size);

// True when the shared bytes are of `identity` and show, with no byte
// beyond them, that the file holds no member list of `format`.
bool PeekRulesOut(const FileIdentity& identity, const ArchiveFormat& format);
// Leaves the first bytes of `file`, the file of `identity`, for the others.
void PublishPeek(const FileIdentity& identity, ByteReader& file);

}  // namespace kvl::archive
