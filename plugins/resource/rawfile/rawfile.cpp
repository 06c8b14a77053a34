// The plain-file resource plug-in: any file on disk as one entry, the whole
// file. The catch-all of the resource plug-ins (flags 0).
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/library.h"
#include "platform/memory.h"
#include "plugin/kvl_plugin.h"
#include "plugins/resource/rawfile/rawfile_resources.h"
#ifdef _WIN32
#include "plugins/common/dialogs.h"
#endif

namespace {

constexpr DWORD kFailure = 0xFFFFFFFF;

using kvl::platform::FileHandle;

// The file's size is taken once at Open: a file being played or converted
// does not change, and every size or end-of-file question would otherwise
// cost a system call. The handle keeps its own position and reads there.
struct PlainHandle {
  ResourceFilePlugin* Plugin;
  FileHandle File;
  DWORD Size;
  int64_t Position;
};

extern ResourceFilePlugin g_descriptor;

PlainHandle* AsPlain(ResourceHandle* handle) { return reinterpret_cast<PlainHandle*>(handle); }

#ifdef _WIN32
int WINAPI About(HWND owner) {
  return kvl::common::ShowAboutDialog(g_descriptor.Instance, owner,
                                     {g_descriptor.Description, g_descriptor.VersionText});
}
#else
constexpr ResourceAboutSlot About = nullptr;
#endif

int WINAPI Init() {
  kvl::platform::SkipThreadNotifications(g_descriptor.Instance);
  return 1;
}

ArchiveEntry* WINAPI ListEntries(const char* /*resourceName*/) {
  return static_cast<ArchiveEntry*>(kvl::platform::AllocShared(sizeof(ArchiveEntry)));
}

BOOL WINAPI FreeEntries(ArchiveEntry* list) {
  while (list != nullptr) {
    ArchiveEntry* next = list->Next;
    kvl::platform::FreeShared(list);
    list = next;
  }
  return TRUE;
}

ResourceHandle* WINAPI Open(const char* resourceName, const char* /*dataString*/) {
  FileHandle file = kvl::platform::OpenForReading(resourceName);
  if (file == kvl::platform::kNoFile) return nullptr;
  auto* handle = static_cast<PlainHandle*>(kvl::platform::AllocShared(sizeof(PlainHandle)));
  if (handle == nullptr) {
    kvl::platform::CloseFile(file);
    kvl::platform::SetLastErrorCode(KVL_PLUGIN_ERROR(IDS_NO_HANDLE_MEMORY));
    return nullptr;
  }
  handle->Plugin = &g_descriptor;
  handle->File = file;
  // Past 4 GB the low 32 bits, as the 32-bit slots carry sizes.
  handle->Size = static_cast<DWORD>(kvl::platform::FileSize(file).value_or(kFailure));
  handle->Position = 0;
  return reinterpret_cast<ResourceHandle*>(handle);
}

BOOL WINAPI Close(ResourceHandle* handle) {
  if (handle == nullptr) return TRUE;
  if (!kvl::platform::CloseFile(AsPlain(handle)->File)) return FALSE;
  return kvl::platform::FreeShared(handle);
}

DWORD WINAPI GetSize(ResourceHandle* handle) {
  if (handle == nullptr) return kFailure;
  return AsPlain(handle)->Size;
}

DWORD WINAPI Tell(ResourceHandle* handle) {
  if (handle == nullptr) return kFailure;
  return static_cast<DWORD>(AsPlain(handle)->Position);
}

BOOL WINAPI IsEof(ResourceHandle* handle) {
  if (handle == nullptr) return TRUE;
  return Tell(handle) >= GetSize(handle);
}

// Anywhere from the file's start on, past its end too; a position before
// the start is refused and the position stays.
DWORD WINAPI Seek(ResourceHandle* handle, LONG offset, DWORD origin) {
  if (handle == nullptr || origin > KVL_SEEK_END) return kFailure;
  PlainHandle* plain = AsPlain(handle);
  int64_t base = origin == KVL_SEEK_BEGIN ? 0 : origin == KVL_SEEK_CURRENT ? plain->Position : int64_t{plain->Size};
  int64_t target = base + offset;
  if (target < 0) {
    kvl::platform::SetLastErrorCode(kvl::platform::SystemError::kNegativeSeek);
    return kFailure;
  }
  plain->Position = target;
  return static_cast<DWORD>(target);
}

BOOL WINAPI Read(ResourceHandle* handle, void* buffer, DWORD count, DWORD* bytesRead) {
  if (bytesRead != nullptr) *bytesRead = 0;
  if (handle == nullptr) return FALSE;
  PlainHandle* plain = AsPlain(handle);
  uint32_t got = 0;
  bool ok = kvl::platform::ReadAt(plain->File, static_cast<uint64_t>(plain->Position), buffer, count, &got);
  plain->Position += got;
  if (bytesRead != nullptr) *bytesRead = got;
  return ok ? TRUE : FALSE;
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
