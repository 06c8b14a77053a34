#include "plugins/resource/frame/member_window.h"

#include <algorithm>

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
DWORD Relative(const MemberWindow* w, LONGLONG position) { return static_cast<DWORD>(position - w->start); }

// The bytes of the member from the file position on: none before the
// member's start or at and after its end, compared on the whole 64-bit
// position so that a position 4 GB away never reads as inside.
DWORD BytesLeft(const MemberWindow* w, LONGLONG position) {
  if (position < LONGLONG{w->start} || position - w->start >= LONGLONG{w->size}) return 0;
  return static_cast<DWORD>(w->size - (position - w->start));
}

}  // namespace

ResourceHandle* NewMemberHandle(ResourceFilePlugin* plugin, SharedArchive* archive, DWORD start, DWORD size) {
  auto* window = static_cast<MemberWindow*>(GlobalAlloc(GPTR, sizeof(MemberWindow)));
  if (window == nullptr) {
    SetLastError(KVL_PLUGIN_ERROR(IDS_ARCHIVE_NO_MEMORY));
    return nullptr;
  }
  auto* handle = static_cast<ArchiveHandle*>(GlobalAlloc(GPTR, sizeof(ArchiveHandle)));
  if (handle == nullptr) {
    GlobalFree(window);
    SetLastError(KVL_PLUGIN_ERROR(IDS_ARCHIVE_NO_MEMORY));
    return nullptr;
  }
  *window = {archive->Handle(), start, size, LONGLONG{start}, archive};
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
  bool ok = GlobalFree(w) == nullptr;
  ok = GlobalFree(handle) == nullptr && ok;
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
  LONGLONG base = 0;
  if (w == nullptr) return kFailure;
  switch (origin) {
    case FILE_BEGIN: base = w->start; break;
    case FILE_CURRENT: base = w->position; break;
    case FILE_END: base = LONGLONG{w->start} + w->size; break;
    default: return kFailure;
  }
  LONGLONG target = base + offset;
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
  DWORD got = 0;
  BOOL ok = w->archive->ReadSome(static_cast<uint64_t>(w->position), buffer, std::min(count, left), &got);
  w->position += got;
  if (bytesRead != nullptr) *bytesRead = got;
  return ok;
}

}  // namespace kvl::archive
