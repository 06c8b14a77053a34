/* Records that cross the boundary between the host and plug-ins. */
#ifndef KVL_RECORDS_H
#define KVL_RECORDS_H

#include "plugin/kvl_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AudioFilePlugin AudioFilePlugin;
typedef struct ResourceFilePlugin ResourceFilePlugin;

/* One playable item: 1084 bytes in the 32-bit build, allocated zero-filled
 * from the global heap. */
typedef struct PlaylistNode {
  struct PlaylistNode* Prev;
  struct PlaylistNode* Next;
  AudioFilePlugin* AudioPlugin;
  char AudioTitle[256];
  char AudioType[10];
  char AudioDataString[256];
  /* 2 bytes of padding */
  LONG Time; /* milliseconds, -1 = not known yet */
  ResourceFilePlugin* ResourcePlugin;
  char ResourceName[260];
  char ResourceType[10];
  char ResourceDataString[256];
  /* 2 bytes of padding */
  DWORD Start;
  DWORD Length;
  LONG SortKey;
} PlaylistNode;

/* Every resource plug-in's handle begins with its descriptor; the rest is
 * private to the plug-in. */
typedef struct ResourceHandle {
  ResourceFilePlugin* Plugin;
} ResourceHandle;

/* A window [Start, Start + Length) of an opened resource entry. */
typedef struct NodeStream {
  ResourceHandle* Resource;
  DWORD Start;
  DWORD Length;
  PlaylistNode* Node;
  void* DecoderState; /* owned by the audio plug-in from Open to Close */
} NodeStream;

#define KVL_ENTRY_NAME_SIZE 256

/* One member of a resource, as ListEntries returns them. */
typedef struct ArchiveEntry {
  struct ArchiveEntry* Next;
  char Name[KVL_ENTRY_NAME_SIZE];
} ArchiveEntry;

/* A byte sequence that marks the start of an item inside a larger file. */
typedef struct IdStringEntry {
  DWORD Length;
  const BYTE* Bytes;
} IdStringEntry;

/* The host's byte access for audio plug-ins. */
typedef struct HostStreamTable {
  NodeStream* (WINAPI* OpenNode)(PlaylistNode* node);
  BOOL (WINAPI* CloseStream)(NodeStream* stream);
  DWORD (WINAPI* GetSize)(NodeStream* stream);
  DWORD (WINAPI* Tell)(NodeStream* stream);
  BOOL (WINAPI* IsEof)(NodeStream* stream);
  DWORD (WINAPI* Seek)(NodeStream* stream, LONG offset, DWORD origin);
  BOOL (WINAPI* Read)(NodeStream* stream, void* buffer, DWORD count, DWORD* bytesRead);
} HostStreamTable;

#define KVL_SEEK_BEGIN 0
#define KVL_SEEK_CURRENT 1
#define KVL_SEEK_END 2

#define KVL_INTERFACE_VERSION 0x100
#define KVL_FLAG_SPECIFIC 0x1

#ifdef __cplusplus
}
#endif

#endif
