// The plain-file resource plug-in: any file on disk as one entry, the whole
// file. The catch-all of the resource plug-ins (flags 0).
#include <windows.h>

#include "plugin/kvl_plugin.h"
#include "plugins/common/dialogs.h"
#include "plugins/resource/rawfile/rawfile_resources.h"

namespace {

constexpr DWORD kFailure = 0xFFFFFFFF;

// The file's size is taken once at Open: a file being played or converted
// does not change, and every size or end-of-file question would otherwise
// cost a system call.
struct PlainHandle {
  ResourceFilePlugin* Plugin;
  HANDLE File;
  DWORD Size;
};

extern ResourceFilePlugin g_descriptor;

PlainHandle* AsPlain(ResourceHandle* handle) { return reinterpret_cast<PlainHandle*>(handle); }

int WINAPI About(HWND owner) {
  return kvl::common::ShowAboutDialog(g_descriptor.Instance, owner,
                                     {g_descriptor.Description, g_descriptor.VersionText});
}

int WINAPI Init() {
  DisableThreadLibraryCalls(g_descriptor.Instance);
  return 1;
}

ArchiveEntry* WINAPI ListEntries(const char* /*resourceName*/) {
  return static_cast<ArchiveEntry*>(GlobalAlloc(GPTR, sizeof(ArchiveEntry)));
}

BOOL WINAPI FreeEntries(ArchiveEntry* list) {
  while (list != nullptr) {
    ArchiveEntry* next = list->Next;
    GlobalFree(list);
    list = next;
  }
  return TRUE;
}

ResourceHandle* WINAPI Open(const char* resourceName, const char* /*dataString*/) {
  HANDLE file = CreateFileA(resourceName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_READONLY, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  auto* handle = static_cast<PlainHandle*>(GlobalAlloc(GPTR, sizeof(PlainHandle)));
  if (handle == nullptr) {
    CloseHandle(file);
    SetLastError(KVL_PLUGIN_ERROR(IDS_NO_HANDLE_MEMORY));
    return nullptr;
  }
  handle->Plugin = &g_descriptor;
  handle->File = file;
  handle->Size = GetFileSize(file, nullptr);
  return reinterpret_cast<ResourceHandle*>(handle);
}

BOOL WINAPI Close(ResourceHandle* handle) {
  if (handle == nullptr) return TRUE;
  if (!CloseHandle(AsPlain(handle)->File)) return FALSE;
  return GlobalFree(handle) == nullptr;
}

DWORD WINAPI GetSize(ResourceHandle* handle) {
  if (handle == nullptr) return kFailure;
  return AsPlain(handle)->Size;
}

DWORD WINAPI Tell(ResourceHandle* handle) {
  if (handle == nullptr) return kFailure;
  return SetFilePointer(AsPlain(handle)->File, 0, nullptr, FILE_CURRENT);
}

BOOL WINAPI IsEof(ResourceHandle* handle) {
  if (handle == nullptr) return TRUE;
  return Tell(handle) >= GetSize(handle);
}

DWORD WINAPI Seek(ResourceHandle* handle, LONG offset, DWORD origin) {
  if (handle == nullptr || origin > FILE_END) return kFailure;
  return SetFilePointer(AsPlain(handle)->File, offset, nullptr, origin);
}

BOOL WINAPI Read(ResourceHandle* handle, void* buffer, DWORD count, DWORD* bytesRead) {
  if (bytesRead != nullptr) *bytesRead = 0;
  if (handle == nullptr) return FALSE;
  DWORD got = 0;
  BOOL ok = ReadFile(AsPlain(handle)->File, buffer, count, &got, nullptr);
  if (bytesRead != nullptr) *bytesRead = got;
  return ok;
}

ResourceFilePlugin g_descriptor = {
    KVL_INTERFACE_VERSION,
    0,
    nullptr,
    nullptr,
    nullptr,
    "OWZ Plain Resource File Plug-In",
    "v1.01",
    nullptr,
    "PLAIN",
    nullptr,
    About,
    Init,
    nullptr,
    ListEntries,
    FreeEntries,
    Open,
    Close,
    GetSize,
    Tell,
    IsEof,
    Seek,
    Read,
};

}  // namespace

extern "C" ResourceFilePlugin* WINAPI GetResourceFilePlugin() { return &g_descriptor; }
