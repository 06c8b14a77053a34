// The handle of an archive plug-in: the descriptor and a MemberWindow, a
// member read as the window [start, start + size) of the archive file.
// Positions taken and returned are relative to the member's start.
#pragma once

#include <windows.h>

#include "plugin/kvl_plugin.h"

namespace kvl::archive {

struct MemberWindow {
  HANDLE file;
  DWORD start;
  DWORD size;
};

struct ArchiveHandle {
  ResourceFilePlugin* Plugin;
  MemberWindow* Window;
};

// A handle owning the file, or null (error code 0x20000001, the file still
// open and owned by the caller) when memory runs out.
ResourceHandle* NewMemberHandle(ResourceFilePlugin* plugin, HANDLE file, DWORD start, DWORD size);

BOOL WINAPI MemberClose(ResourceHandle* handle);
DWORD WINAPI MemberGetSize(ResourceHandle* handle);
DWORD WINAPI MemberTell(ResourceHandle* handle);
BOOL WINAPI MemberIsEof(ResourceHandle* handle);
DWORD WINAPI MemberSeek(ResourceHandle* handle, LONG offset, DWORD origin);
BOOL WINAPI MemberRead(ResourceHandle* handle, void* buffer, DWORD count, DWORD* bytesRead);

}  // namespace kvl::archive
