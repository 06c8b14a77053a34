#include "plugins/resource/frame/member_window.h"

#include <algorithm>

#include "platform/last_error.h"
#include "platform/memory.h"
#include "plugins/resource/frame/frame_resources.h"
#include "plugins/resource/frame/shared_archive.h"

namespace kvl::archive {

namespace {

constexpr DWORD kFailure = 0xFFFFFFFF;

MemberWindow* WindowOf(ResourceHandle* handle) {
  return handle == nullptr ? nullptr : reinterpret_cast<ArchiveHandle*>(handle)->Window;
}

// The position relative to the member's start, as an unsigned 32-bit
// value: what Tell and Seek report.
DWORD Relative(const MemberWindow* w, int64_t position) { return static_cast<DWORD>(position - w->start); }

// The bytes of the member from the file position on: none before the
// member's start or at and after its end, compared on the whole 64-bit
// position so that a position 4 GB away never reads as inside.
DWORD BytesLeft(const MemberWindow* w, int64_t position) {
  if (position < int64_t{w->start} || position - w->start >= int64_t{w->size}) return 0;
  return static_cast<DWORD>(w->size - (position - w->start));
}

}  // namespace

ResourceHandle* NewMemberHandle(ResourceFilePlugin* plugin, SharedArchive* archive, DWORD start, DWORD size) {
  auto* window = static_cast<MemberWindow*>(kvl::platform::AllocShared(sizeof(MemberWindow)));
  if (window == nullptr) {
    kvl::platform::SetLastErrorCode(KVL_PLUGIN_ERROR(IDS_ARCHIVE_NO_MEMORY));
    return nullptr;
  }
  auto* handle = static_cast<ArchiveHandle*>(kvl::platform::AllocShared(sizeof(ArchiveHandle)));
  if (handle == nullptr) {
    kvl::platform::FreeShared(window);
    kvl::platform::SetLastErrorCode(KVL_PLUGIN_ERROR(IDS_ARCHIVE_NO_MEMORY));
    return nullptr;
  }
  *window = {archive->Handle(), start, size, int64_t{start}, archive};
  AddReference(archive);
  handle->Plugin = plugin;
  handle->Window = window;
  return reinterpret_cast<ResourceHandle*>(handle);
}

BOOL WINAPI MemberClose(ResourceHandle* handle) {
  if (handle == nullptr) return TRUE;
  MemberWindow* w = WindowOf(handle);
  if (w == nullptr) return FALSE;
  ReleaseArchive(w->archive);
  bool ok = kvl::platform::FreeShared(w);
  ok = kvl::platform::FreeShared(handle) && ok;
  return ok ? TRUE : FALSE;
}

DWORD WINAPI MemberGetSize(ResourceHandle* handle) {
  const MemberWindow* w = WindowOf(handle);
  return w == nullptr ? kFailure : w->size;
}

DWORD WINAPI MemberTell(ResourceHandle* handle) {
  const MemberWindow* w = WindowOf(handle);
  return w == nullptr ? kFailure : Relative(w, w->position);
}

BOOL WINAPI MemberIsEof(ResourceHandle* handle) {
  const MemberWindow* w = WindowOf(handle);
  return w == nullptr || BytesLeft(w, w->position) == 0;
}

// The new position may lie anywhere in the file, before or after the
// member; only a position before the file's start is refused (-1, the
// position does not move).
DWORD WINAPI MemberSeek(ResourceHandle* handle, LONG offset, DWORD origin) {
  MemberWindow* w = WindowOf(handle);
  int64_t base = 0;
  if (w == nullptr) return kFailure;
  switch (origin) {
    case KVL_SEEK_BEGIN: base = w->start; break;
    case KVL_SEEK_CURRENT: base = w->position; break;
    case KVL_SEEK_END: base = int64_t{w->start} + w->size; break;
    default: return kFailure;
  }
  int64_t target = base + offset;
  if (target < 0) return kFailure;
  w->position = target;
  return Relative(w, target);
}

BOOL WINAPI MemberRead(ResourceHandle* handle, void* buffer, DWORD count, DWORD* bytesRead) {
  if (bytesRead != nullptr) *bytesRead = 0;
  MemberWindow* w = WindowOf(handle);
  if (w == nullptr) return FALSE;
  DWORD left = BytesLeft(w, w->position);
  if (left == 0) return TRUE;
  uint32_t got = 0;
  bool ok = w->archive->ReadSome(static_cast<uint64_t>(w->position), buffer, std::min(count, left), &got);
  w->position += got;
  if (bytesRead != nullptr) *bytesRead = got;
  return ok ? TRUE : FALSE;
}

}  // namespace kvl::archive
