// No shared header here: nothing is ever ruled out by a peek, and each
// archive plug-in opens the file to read its header itself.
#include "plugins/resource/frame/header_peek.h"

namespace kvl::archive {

std::optional<FileIdentity> IdentityOfPath(const char*) { return std::nullopt; }

std::optional<FileIdentity> IdentityOfFile(const char*, platform::FileHandle, uint64_t) { return std::nullopt; }

bool PeekRulesOut(const FileIdentity&, const ArchiveFormat&) { return false; }

void PublishPeek(const FileIdentity&, ByteReader&) {}

}  // namespace kvl::archive
