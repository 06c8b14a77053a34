/* The resource plug-in descriptor (88 bytes in the 32-bit build). */
#ifndef KVL_RESOURCE_PLUGIN_H
#define KVL_RESOURCE_PLUGIN_H

#include "plugin/kvl_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Config and About get the owner window, which on systems other than Windows is always null
   because HWND there is a plain pointer with no windows behind it. */
typedef int (WINAPI* ResourceConfigSlot)(HWND owner);
typedef int (WINAPI* ResourceAboutSlot)(HWND owner);
typedef int (WINAPI* ResourceInitSlot)(void);
typedef int (WINAPI* ResourceShutdownSlot)(void);
/* ListEntries returns a singly linked list joined through ArchiveEntry::Next, each name at most
   KVL_ENTRY_NAME_SIZE bytes, and FreeEntries takes such a list. */
typedef ArchiveEntry* (WINAPI* ResourceListEntriesSlot)(const char* resourceName);
typedef BOOL (WINAPI* ResourceFreeEntriesSlot)(ArchiveEntry* list);
/* The handle Open returns begins with this descriptor (ResourceHandle::Plugin), and the rest is
   private to the plug-in; a slot that fails sets the thread's last error to KVL_PLUGIN_ERROR(id)
   first. */
typedef ResourceHandle* (WINAPI* ResourceOpenSlot)(const char* resourceName, const char* dataString);
typedef BOOL (WINAPI* ResourceCloseSlot)(ResourceHandle* handle);
typedef DWORD (WINAPI* ResourceGetSizeSlot)(ResourceHandle* handle);
typedef DWORD (WINAPI* ResourceTellSlot)(ResourceHandle* handle);
typedef BOOL (WINAPI* ResourceIsEofSlot)(ResourceHandle* handle);
/* origin is KVL_SEEK_BEGIN, KVL_SEEK_CURRENT or KVL_SEEK_END, and offset is a signed 32-bit value. */
typedef DWORD (WINAPI* ResourceSeekSlot)(ResourceHandle* handle, LONG offset, DWORD origin);
typedef BOOL (WINAPI* ResourceReadSlot)(ResourceHandle* handle, void* buffer, DWORD count,
                                        DWORD* bytesRead);

/* The field order is the binary contract: 22 fields of 4 bytes each give the 88 bytes of the
   32-bit build, so a field moved or inserted shifts every later slot. */
struct ResourceFilePlugin {
  DWORD Version;
  DWORD Flags;                 /* KVL_FLAG_SPECIFIC for archive plug-ins */
  /* Fields marked host are the host's to fill; the descriptor sits in the plug-in's writable
     static data so that it can. */
  HINSTANCE Instance;          /* host */
  HWND MainWindow;             /* host */
  const char* IniPath;         /* host */
  const char* Description;
  const char* VersionText;
  const char* Filter;
  const char* TypeName;
  ResourceConfigSlot Config;
  ResourceAboutSlot About;
  ResourceInitSlot Init;
  ResourceShutdownSlot Shutdown;
  /* The slots before ListEntries are optional; this one and every slot after it must be set. */
  ResourceListEntriesSlot ListEntries; /* required from here on */
  ResourceFreeEntriesSlot FreeEntries;
  ResourceOpenSlot Open;
  ResourceCloseSlot Close;
  ResourceGetSizeSlot GetSize;
  ResourceTellSlot Tell;
  ResourceIsEofSlot IsEof;
  ResourceSeekSlot Seek;
  ResourceReadSlot Read;
};

/* The export every resource plug-in provides: _GetResourceFilePlugin@0 on
 * Windows, GetResourceFilePlugin elsewhere. */
typedef ResourceFilePlugin* (WINAPI* GetResourceFilePluginFn)(void);
#ifdef _WIN32
/* The stdcall decoration of a function without arguments: a leading underscore and @0 for zero
   bytes of arguments. */
#define KVL_RESOURCE_EXPORT_NAME "_GetResourceFilePlugin@0"
#else
/* WINAPI is empty on these systems, so the export keeps its plain name. */
#define KVL_RESOURCE_EXPORT_NAME "GetResourceFilePlugin"
#endif

#ifdef __cplusplus
}
#endif

#endif
