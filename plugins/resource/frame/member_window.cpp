#include "plugins/resource/frame/member_window.h"

#include <algorithm>

#include "plugins/resource/frame/frame_resources.h"

namespace kvl::archive {

namespace {

constexpr DWORD kFailure = 0xFFFFFFFF;

MemberWindow* WindowOf(ResourceHandle* handle) {
  return handle == nullptr ? nullptr : reinterpret_cast<ArchiveHandle*>(handle)->Window;
}

bool FilePosition(const MemberWindow* w, LONGLONG& position) {
  LARGE_INTEGER zero{}, now{};
  if (!SetFilePointerEx(w->file, zero, &now, FILE_CURRENT)) return false;
  position = now.QuadPart;
  return true;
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

ResourceHandle* NewMemberHandle(ResourceFilePlugin* plugin, HANDLE file, DWORD start, DWORD size) {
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
  *window = {file, start, size};
  handle->Plugin = plugin;
  handle->Window = window;
  return reinterpret_cast<ResourceHandle*>(handle);
}

BOOL WINAPI MemberClose(ResourceHandle* handle) {
  if (handle == nullptr) return TRUE;
  MemberWindow* w = WindowOf(handle);
  if (w == nullptr) return FALSE;
  bool ok = CloseHandle(w->file) != 0;
  ok = GlobalFree(w) == nullptr && ok;
  ok = GlobalFree(handle) == nullptr && ok;
  return ok ? TRUE : FALSE;
}

DWORD WINAPI MemberGetSize(ResourceHandle* handle) {
  const MemberWindow* w = WindowOf(handle);
  return w == nullptr ? kFailure : w->size;
}

DWORD WINAPI MemberTell(ResourceHandle* handle) {
  const MemberWindow* w = WindowOf(handle);
  LONGLONG position = 0;
  if (w == nullptr || !FilePosition(w, position)) return kFailure;
  return Relative(w, position);
}

BOOL WINAPI MemberIsEof(ResourceHandle* handle) {
  const MemberWindow* w = WindowOf(handle);
  LONGLONG position = 0;
  if (w == nullptr || !FilePosition(w, position)) return TRUE;
  return BytesLeft(w, position) == 0;
}

// The new position may lie anywhere in the file, before or after the
// member; only a position before the file's start is refused (-1, the
// file pointer does not move).
DWORD WINAPI MemberSeek(ResourceHandle* handle, LONG offset, DWORD origin) {
  const MemberWindow* w = WindowOf(handle);
  LONGLONG base = 0;
  if (w == nullptr) return kFailure;
  switch (origin) {
    case FILE_BEGIN: base = w->start; break;
    case FILE_CURRENT: if (!FilePosition(w, base)) return kFailure; break;
    case FILE_END: base = LONGLONG{w->start} + w->size; break;
    default: return kFailure;
  }
  LARGE_INTEGER target;
  target.QuadPart = base + offset;
  if (target.QuadPart < 0 || !SetFilePointerEx(w->file, target, nullptr, FILE_BEGIN)) return kFailure;
  return Relative(w, target.QuadPart);
}

BOOL WINAPI MemberRead(ResourceHandle* handle, void* buffer, DWORD count, DWORD* bytesRead) {
  if (bytesRead != nullptr) *bytesRead = 0;
  const MemberWindow* w = WindowOf(handle);
  LONGLONG position = 0;
  if (w == nullptr || !FilePosition(w, position)) return FALSE;
  DWORD left = BytesLeft(w, position);
  if (left == 0) return TRUE;
  DWORD got = 0;
  BOOL ok = ReadFile(w->file, buffer, std::min(count, left), &got, nullptr);
  if (bytesRead != nullptr) *bytesRead = got;
  return ok;
}

}  // namespace kvl::archive
