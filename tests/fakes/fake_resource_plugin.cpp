// A specific (archive) resource plug-in for the host's tests: lists the
// members of the fake archive format of fake_format.h and opens each as a
// window of the file. With FAKE_OPEN_FAILS its Open fails with its own
// plug-in error code.
#include <windows.h>

#include <cstring>

#include "plugin/kvl_plugin.h"
#include "tests/fakes/fake_format.h"

namespace {

using kvl::fake::GetLe;

// Handed to the host as a ResourceHandle; Plugin is set to this descriptor because callers such as
// the audio plug-in's ProbeAt read resource->Plugin. Offset and Size bound the member inside the
// file, and Position is relative to Offset.
struct ArchiveHandle {
  ResourceFilePlugin* Plugin;
  HANDLE File;
  DWORD Offset;
  DWORD Size;
  DWORD Position;
};

extern ResourceFilePlugin g_descriptor;

ArchiveHandle* AsArchive(ResourceHandle* h) { return reinterpret_cast<ArchiveHandle*>(h); }

// True only when the seek lands exactly on offset and all size bytes arrive.
bool ReadAt(HANDLE file, DWORD offset, void* buffer, DWORD size) {
  DWORD got = 0;
  return SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == offset &&
         ReadFile(file, buffer, size, &got, nullptr) && got == size;
}

// Calls `visit(name, offset, size)` for each member; false when the file is
// not a fake archive.
template <typename Visit>
bool WalkMembers(const char* path, Visit visit) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BYTE head[8];
  bool ok = ReadAt(file, 0, head, 8) && memcmp(head, kvl::fake::kArchiveMagic, 4) == 0;
  // A file without the magic yields count 0 and a false result.
  DWORD count = ok ? GetLe(head + 4, 4) : 0;
  for (DWORD i = 0; ok && i < count; ++i) {
    BYTE entry[kvl::fake::kArchiveEntrySize];
    // Entries are 40 bytes each after the 8-byte head: entry 2 sits at 88.
    ok = ReadAt(file, 8 + i * kvl::fake::kArchiveEntrySize, entry, sizeof entry);
    if (!ok) break;
    // The extra zero byte ends a 32-byte name that fills its field.
    char name[33] = {};
    memcpy(name, entry, 32);
    // A visitor returning false stops the walk early without making it fail.
    if (!visit(file, name, GetLe(entry + 32, 4), GetLe(entry + 36, 4))) break;
  }
  CloseHandle(file);
  return ok;
}

ArchiveEntry* WINAPI ListEntries(const char* path) {
  ArchiveEntry* head = nullptr;
  // tail always points at the last Next field, so members are appended in file order.
  ArchiveEntry** tail = &head;
  bool ok = WalkMembers(path, [&](HANDLE, const char* name, DWORD, DWORD) {
    auto* e = static_cast<ArchiveEntry*>(GlobalAlloc(GPTR, sizeof(ArchiveEntry)));
    if (e == nullptr) return false;
    strncpy(e->Name, name, sizeof e->Name - 1);
    // A member named "FULL..." fills the whole field, without a terminator,
    // as a careless plug-in might.
    if (strncmp(name, kvl::fake::kFullNamePrefix, 4) == 0) {
      memset(e->Name + strlen(name), 'N', sizeof e->Name - strlen(name));
    }
    *tail = e;
    tail = &e->Next;
    return true;
  });
  // On failure the partial list is freed and null returned; an archive with no members also yields
  // null.
  if (!ok || head == nullptr) {
    while (head != nullptr) {
      ArchiveEntry* next = head->Next;
      GlobalFree(head);
      head = next;
    }
  }
  return head;
}

BOOL WINAPI FreeEntries(ArchiveEntry* list) {
  while (list != nullptr) {
    ArchiveEntry* next = list->Next;
    GlobalFree(list);
    list = next;
  }
  return TRUE;
}

ResourceHandle* WINAPI Open(const char* path, const char* dataString) {
#if defined(FAKE_OPEN_FAILS)
  (void)path;
  (void)dataString;
  SetLastError(KVL_PLUGIN_ERROR(1));
  return nullptr;
#else
  DWORD offset = 0, size = 0;
  bool found = false;
  WalkMembers(path, [&](HANDLE, const char* name, DWORD o, DWORD s) {
    // Accepts either the plain name or its padded 255-byte form from FullName.
    if (strcmp(name, dataString) != 0 && kvl::fake::FullName(name) != dataString) return true;
    offset = o, size = s, found = true;
    return false;
  });
  // Error 2 when no member matches, including when the file is not an archive.
  if (!found) {
    SetLastError(KVL_PLUGIN_ERROR(2));
    return nullptr;
  }
  // The walk's handle is already closed, so the member gets its own handle, kept until Close.
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  auto* h = static_cast<ArchiveHandle*>(GlobalAlloc(GPTR, sizeof(ArchiveHandle)));
  h->Plugin = &g_descriptor;
  h->File = file;
  h->Offset = offset;
  h->Size = size;
  // GPTR zero-fills, so Position starts at 0.
  return reinterpret_cast<ResourceHandle*>(h);
#endif
}

BOOL WINAPI Close(ResourceHandle* h) {
  if (h == nullptr) return TRUE;
  CloseHandle(AsArchive(h)->File);
  GlobalFree(h);
  return TRUE;
}

// A null handle gives 0xFFFFFFFF from GetSize and Tell, and TRUE from IsEof.
DWORD WINAPI GetSize(ResourceHandle* h) { return h ? AsArchive(h)->Size : 0xFFFFFFFF; }
DWORD WINAPI Tell(ResourceHandle* h) { return h ? AsArchive(h)->Position : 0xFFFFFFFF; }
BOOL WINAPI IsEof(ResourceHandle* h) { return h ? AsArchive(h)->Position >= AsArchive(h)->Size : TRUE; }

DWORD WINAPI Seek(ResourceHandle* h, LONG offset, DWORD origin) {
  if (h == nullptr || origin > 2) return 0xFFFFFFFF;
  ArchiveHandle* a = AsArchive(h);
  // Origin 0, 1, 2 means start, current, end: with Size 100, origin 2 and offset -10 the position
  // becomes 90. Positions past Size are kept; Read then returns no bytes.
  LONG base = origin == 0 ? 0 : origin == 1 ? static_cast<LONG>(a->Position) : static_cast<LONG>(a->Size);
  LONG target = base + offset;
  if (target < 0) return 0xFFFFFFFF;
  a->Position = static_cast<DWORD>(target);
  return a->Position;
}

BOOL WINAPI Read(ResourceHandle* h, void* buffer, DWORD count, DWORD* bytesRead) {
  if (bytesRead != nullptr) *bytesRead = 0;
  if (h == nullptr) return FALSE;
  ArchiveHandle* a = AsArchive(h);
  // With Offset 328, Size 100, Position 90 and count 64, 10 bytes are read from file offset 418.
  DWORD rest = a->Position < a->Size ? a->Size - a->Position : 0;
  DWORD n = count < rest ? count : rest;
  DWORD got = 0;
  if (SetFilePointer(a->File, static_cast<LONG>(a->Offset + a->Position), nullptr, FILE_BEGIN) ==
          INVALID_SET_FILE_POINTER ||
      !ReadFile(a->File, buffer, n, &got, nullptr)) {
    return FALSE;
  }
  a->Position += got;
  if (bytesRead != nullptr) *bytesRead = got;
  return TRUE;
}

ResourceFilePlugin g_descriptor = {
    KVL_INTERFACE_VERSION, KVL_FLAG_SPECIFIC, nullptr, nullptr, nullptr,
    "OWZ FAKERES Resource File Plug-In", "v0.01", "Fake Archives (*.fkr)\0*.fkr\0", "FAKERES",
    nullptr, nullptr, nullptr, nullptr,
    ListEntries, FreeEntries, Open, Close, GetSize, Tell, IsEof, Seek, Read,
};

}  // namespace

extern "C" ResourceFilePlugin* WINAPI GetResourceFilePlugin() { return &g_descriptor; }
