// The binary contract of the 32-bit build, checked by the compiler: sizes
// and offsets of every record that crosses a library boundary. The 64-bit
// build keeps the field order with pointer-sized fields.
#include <cstddef>

#include "host/plugins/plugin_manager.h"
#include "plugin/kvl_plugin.h"

#if defined(_WIN32) && !defined(_WIN64)

// Each check fails to compile, with "Type.Field" as its message, when that field's offset differs,
// so a layout change names the field that moved.
#define KVL_AT(type, field, offset) static_assert(offsetof(type, field) == (offset), #type "." #field)

// 24 fields of 4 bytes each, from 0x00 to 0x5C, fill 96 bytes with no padding.
static_assert(sizeof(AudioFilePlugin) == 96);
KVL_AT(AudioFilePlugin, Version, 0x00);
KVL_AT(AudioFilePlugin, Flags, 0x04);
KVL_AT(AudioFilePlugin, Instance, 0x08);
KVL_AT(AudioFilePlugin, MainWindow, 0x0C);
KVL_AT(AudioFilePlugin, IniPath, 0x10);
KVL_AT(AudioFilePlugin, Description, 0x14);
KVL_AT(AudioFilePlugin, VersionText, 0x18);
KVL_AT(AudioFilePlugin, Filter, 0x1C);
KVL_AT(AudioFilePlugin, TypeName, 0x20);
KVL_AT(AudioFilePlugin, IdCount, 0x24);
KVL_AT(AudioFilePlugin, IdTable, 0x28);
KVL_AT(AudioFilePlugin, HostStreams, 0x2C);
KVL_AT(AudioFilePlugin, Config, 0x30);
KVL_AT(AudioFilePlugin, About, 0x34);
KVL_AT(AudioFilePlugin, Init, 0x38);
KVL_AT(AudioFilePlugin, Shutdown, 0x3C);
KVL_AT(AudioFilePlugin, InfoBox, 0x40);
KVL_AT(AudioFilePlugin, Open, 0x44);
KVL_AT(AudioFilePlugin, Close, 0x48);
KVL_AT(AudioFilePlugin, Decode, 0x4C);
KVL_AT(AudioFilePlugin, ProbeAt, 0x50);
KVL_AT(AudioFilePlugin, ProbeFile, 0x54);
KVL_AT(AudioFilePlugin, GetTime, 0x58);
KVL_AT(AudioFilePlugin, SeekTime, 0x5C);

// 22 fields of 4 bytes each, ending with Read at 0x54, give 88 bytes.
static_assert(sizeof(ResourceFilePlugin) == 88);
KVL_AT(ResourceFilePlugin, Version, 0x00);
KVL_AT(ResourceFilePlugin, Flags, 0x04);
KVL_AT(ResourceFilePlugin, Instance, 0x08);
KVL_AT(ResourceFilePlugin, MainWindow, 0x0C);
KVL_AT(ResourceFilePlugin, IniPath, 0x10);
KVL_AT(ResourceFilePlugin, Description, 0x14);
KVL_AT(ResourceFilePlugin, VersionText, 0x18);
KVL_AT(ResourceFilePlugin, Filter, 0x1C);
KVL_AT(ResourceFilePlugin, TypeName, 0x20);
KVL_AT(ResourceFilePlugin, Config, 0x24);
KVL_AT(ResourceFilePlugin, About, 0x28);
KVL_AT(ResourceFilePlugin, Init, 0x2C);
KVL_AT(ResourceFilePlugin, Shutdown, 0x30);
KVL_AT(ResourceFilePlugin, ListEntries, 0x34);
KVL_AT(ResourceFilePlugin, FreeEntries, 0x38);
KVL_AT(ResourceFilePlugin, Open, 0x3C);
KVL_AT(ResourceFilePlugin, Close, 0x40);
KVL_AT(ResourceFilePlugin, GetSize, 0x44);
KVL_AT(ResourceFilePlugin, Tell, 0x48);
KVL_AT(ResourceFilePlugin, IsEof, 0x4C);
KVL_AT(ResourceFilePlugin, Seek, 0x50);
KVL_AT(ResourceFilePlugin, Read, 0x54);

// Seven function pointers of 4 bytes each.
static_assert(sizeof(HostStreamTable) == 28);
KVL_AT(HostStreamTable, OpenNode, 0);
KVL_AT(HostStreamTable, CloseStream, 4);
KVL_AT(HostStreamTable, GetSize, 8);
KVL_AT(HostStreamTable, Tell, 12);
KVL_AT(HostStreamTable, IsEof, 16);
KVL_AT(HostStreamTable, Seek, 20);
KVL_AT(HostStreamTable, Read, 24);

// Five 4-byte fields give 20 bytes.
static_assert(sizeof(NodeStream) == 20);
KVL_AT(NodeStream, Resource, 0x00);
KVL_AT(NodeStream, Start, 0x04);
KVL_AT(NodeStream, Length, 0x08);
KVL_AT(NodeStream, Node, 0x0C);
KVL_AT(NodeStream, DecoderState, 0x10);

// After the 4-byte Next link, Name spans bytes 4 to 260, that is 256 bytes.
static_assert(sizeof(ArchiveEntry) == 260);
KVL_AT(ArchiveEntry, Next, 0);
KVL_AT(ArchiveEntry, Name, 4);

static_assert(sizeof(IdStringEntry) == 8);
KVL_AT(IdStringEntry, Length, 0);
KVL_AT(IdStringEntry, Bytes, 4);

// Only the size of this record is checked here.
static_assert(sizeof(ResourceHandle) == 4);

static_assert(sizeof(PlaylistNode) == 1084);
KVL_AT(PlaylistNode, Prev, 0);
KVL_AT(PlaylistNode, Next, 4);
KVL_AT(PlaylistNode, AudioPlugin, 8);
// AudioTitle takes 256 bytes (12 to 268) and AudioType 10 bytes (268 to 278).
KVL_AT(PlaylistNode, AudioTitle, 12);
KVL_AT(PlaylistNode, AudioType, 268);
// The span from AudioDataString up to Time is 258 bytes, any padding included.
KVL_AT(PlaylistNode, AudioDataString, 278);
KVL_AT(PlaylistNode, Time, 536);
KVL_AT(PlaylistNode, ResourcePlugin, 540);
// ResourceName takes 260 bytes, ResourceType 10 and ResourceDataString the 258 up to Start. The
// resource half mirrors the audio half, but with a longer name.
KVL_AT(PlaylistNode, ResourceName, 544);
KVL_AT(PlaylistNode, ResourceType, 804);
KVL_AT(PlaylistNode, ResourceDataString, 814);
KVL_AT(PlaylistNode, Start, 1072);
KVL_AT(PlaylistNode, Length, 1076);
// Start, Length and SortKey take 4 bytes each and end the record at 1084.
KVL_AT(PlaylistNode, SortKey, 1080);

#undef KVL_AT

#endif
