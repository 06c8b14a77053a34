// The handle of an archive plug-in: the descriptor and a MemberWindow, a
// member read as the window [start, start + size) of the archive file.
// Positions taken and returned are relative to the member's start. Handles
// of one archive may share its file, so each keeps its own file position.
#pragma once

#include "plugin/kvl_plugin.h"
#include "platform/files.h"

namespace kvl::archive {

class SharedArchive;

struct MemberWindow {
  platform::FileHandle file;  // the archive's, read through `archive`
  DWORD start;
  DWORD size;
  int64_t position;  // this handle's position in the archive file
  SharedArchive* archive;
};

struct ArchiveHandle {
  ResourceFilePlugin* Plugin;
  MemberWindow* Window;
};

// A handle with a reference of its own to the archive, positioned at the
// member's start, or null (error code 0x20000001) when memory runs out.
ResourceHandle* NewMemberHandle(ResourceFilePlugin* plugin, SharedArchive* archive, DWORD start, DWORD size);

BOOL WINAPI MemberClose(ResourceHandle* handle);
DWORD WINAPI MemberGetSize(ResourceHandle* handle);
DWORD WINAPI MemberTell(ResourceHandle* handle);
BOOL WINAPI MemberIsEof(ResourceHandle* handle);
DWORD WINAPI MemberSeek(ResourceHandle* handle, LONG offset, DWORD origin);
BOOL WINAPI MemberRead(ResourceHandle* handle, void* buffer, DWORD count, DWORD* bytesRead);

}  // namespace kvl::archive
