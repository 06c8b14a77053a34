/* The audio plug-in descriptor (96 bytes in the 32-bit build). */
#ifndef KVL_AUDIO_PLUGIN_H
#define KVL_AUDIO_PLUGIN_H

#include "plugin/kvl_records.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int (WINAPI* AudioConfigSlot)(HWND owner);
typedef int (WINAPI* AudioAboutSlot)(HWND owner);
typedef int (WINAPI* AudioInitSlot)(void);
typedef int (WINAPI* AudioShutdownSlot)(void);
typedef void (WINAPI* AudioInfoBoxSlot)(PlaylistNode* node, HWND owner);
typedef BOOL (WINAPI* AudioOpenSlot)(NodeStream* stream, DWORD* samplesPerSec, WORD* channels,
                                     WORD* bitsPerSample);
typedef BOOL (WINAPI* AudioCloseSlot)(NodeStream* stream);
typedef DWORD (WINAPI* AudioDecodeSlot)(NodeStream* stream, BYTE* buffer, DWORD bufferSize,
                                        LONG* position);
typedef PlaylistNode* (WINAPI* AudioProbeAtSlot)(HWND progress, ResourceHandle* resource,
                                                 DWORD idIndex, DWORD offset, DWORD* nextOffset);
typedef PlaylistNode* (WINAPI* AudioProbeFileSlot)(NodeStream* stream, const char* resourceName,
                                                   const char* dataString);
typedef LONG (WINAPI* AudioGetTimeSlot)(PlaylistNode* node);
typedef void (WINAPI* AudioSeekTimeSlot)(NodeStream* stream, DWORD milliseconds);

struct AudioFilePlugin {
  DWORD Version;               /* KVL_INTERFACE_VERSION */
  DWORD Flags;                 /* KVL_FLAG_SPECIFIC */
  HINSTANCE Instance;          /* host */
  HWND MainWindow;             /* host */
  const char* IniPath;         /* host */
  const char* Description;
  const char* VersionText;
  const char* Filter;          /* pairs of texts ended by an empty text; may be null */
  const char* TypeName;        /* at most 9 characters */
  DWORD IdCount;               /* host may clear */
  const IdStringEntry* IdTable;/* host may clear */
  const HostStreamTable* HostStreams; /* host */
  AudioConfigSlot Config;
  AudioAboutSlot About;
  AudioInitSlot Init;
  AudioShutdownSlot Shutdown;
  AudioInfoBoxSlot InfoBox;
  AudioOpenSlot Open;          /* required */
  AudioCloseSlot Close;        /* required */
  AudioDecodeSlot Decode;      /* required */
  AudioProbeAtSlot ProbeAt;    /* host may clear */
  AudioProbeFileSlot ProbeFile;
  AudioGetTimeSlot GetTime;
  AudioSeekTimeSlot SeekTime;
};

/* The export every audio plug-in provides: _GetAudioFilePlugin@0 on
 * Windows (stdcall decoration), GetAudioFilePlugin elsewhere (ELF reads an
 * '@' in a symbol name as a symbol version). */
typedef AudioFilePlugin* (WINAPI* GetAudioFilePluginFn)(void);
#ifdef _WIN32
#define KVL_AUDIO_EXPORT_NAME "_GetAudioFilePlugin@0"
#else
#define KVL_AUDIO_EXPORT_NAME "GetAudioFilePlugin"
#endif

#ifdef __cplusplus
}
#endif

#endif
