// A configurable audio plug-in for the host's tests. Compile-time switches
// pick the fault it shows (see CMakeLists.txt); by default it is a good
// plug-in of type "FAKE" for the format in fake_format.h. Init and Shutdown
// leave a mark in the host's INI file ([FakeCalls] <TypeName>=...).
#include <windows.h>

#include "plugin/kvl_plugin.h"
#include "tests/fakes/fake_format.h"

#ifndef FAKE_VERSION
// Unset, each FAKE_ macro keeps the good plug-in; the build defines them to make the faulty
// variants.
#define FAKE_VERSION KVL_INTERFACE_VERSION
#endif
#ifndef FAKE_FLAGS
#define FAKE_FLAGS KVL_FLAG_SPECIFIC
#endif
#ifndef FAKE_TYPE_NAME
#define FAKE_TYPE_NAME "FAKE"
#endif

namespace {

using kvl::fake::GetLe;

// Decoding state for one opened item, allocated zero-filled by Open, kept in stream->DecoderState
// and freed by Close; remaining counts PCM bytes not yet handed out.
struct FakeState {
  DWORD remaining;
  DWORD mode;
  DWORD calls;
};

// Header fields in file order, read little-endian at offsets 8, 12, 14, 16 and 20 after the 8-byte
// magic.
struct Header {
  DWORD rate;
  WORD channels;
  WORD bits;
  DWORD mode;
  DWORD dataLength;
};

// Declared ahead because the helpers and entry points read HostStreams, TypeName and IniPath from
// it before its definition.
extern AudioFilePlugin g_descriptor;

const BYTE kMagic[] = {'F', 'A', 'K', 'E', 'A', 'U', 'D', '1'};
const BYTE kZero[] = {0};
#if defined(FAKE_ZERO_LENGTH_ID)
const IdStringEntry kIds[] = {{0, kMagic}, {8, kMagic}};
#else
// The descriptor declares 2 id entries, matching this array's size.
const IdStringEntry kIds[] = {{8, kMagic}, {1, kZero}};
#endif

bool ParseHeader(const BYTE* bytes, DWORD size, Header& h) {
  // A short read (fewer than 24 bytes) counts as a bad header, as do any other first 8 bytes.
  if (size < kvl::fake::kAudioHeaderSize || memcmp(bytes, kMagic, 8) != 0) return false;
  h.rate = GetLe(bytes + 8, 4);
  h.channels = static_cast<WORD>(GetLe(bytes + 12, 2));
  h.bits = static_cast<WORD>(GetLe(bytes + 14, 2));
  h.mode = GetLe(bytes + 16, 4);
  h.dataLength = GetLe(bytes + 20, 4);
  return true;
}

bool ReadHeader(NodeStream* stream, Header& h) {
  const HostStreamTable* io = g_descriptor.HostStreams;
  BYTE bytes[kvl::fake::kAudioHeaderSize];
  DWORD got = 0;
  // Rewinds first, so the header is found whatever the stream position; a successful read leaves
  // the stream just past the 24-byte header, where Decode starts reading.
  if (io->Seek(stream, 0, KVL_SEEK_BEGIN) == 0xFFFFFFFF) return false;
  if (!io->Read(stream, bytes, sizeof bytes, &got)) return false;
  return ParseHeader(bytes, got, h);
}

void MarkCall(const char* what) {
  // Each call replaces the value under this plug-in's type name, so after Shutdown the key reads
  // Shutdown.
  WritePrivateProfileStringA("FakeCalls", g_descriptor.TypeName, what, g_descriptor.IniPath);
}

int WINAPI Init() {
  // InitNoHost when HostStreams or Instance is still null at the time Init runs.
  MarkCall(g_descriptor.HostStreams != nullptr && g_descriptor.Instance != nullptr ? "Init"
                                                                                    : "InitNoHost");
  return 1;
}

int WINAPI Shutdown() {
  MarkCall("Shutdown");
  return 1;
}

BOOL WINAPI Open(NodeStream* stream, DWORD* rate, WORD* channels, WORD* bits) {
  Header h;
  // Error 2 for an unreadable or foreign header, 1 and 99 for the two failing open modes; the mode
  // comes from the file, so a test picks the failure per item.
  if (!ReadHeader(stream, h)) {
    SetLastError(KVL_PLUGIN_ERROR(2));
    return FALSE;
  }
  if (h.mode == kvl::fake::kOpenFailKnownMessage) {
    SetLastError(KVL_PLUGIN_ERROR(1));
    return FALSE;
  }
  if (h.mode == kvl::fake::kOpenFailMissingMessage) {
    SetLastError(KVL_PLUGIN_ERROR(99));
    return FALSE;
  }
  // LPTR zero-fills, so calls starts at 0.
  auto* state = static_cast<FakeState*>(LocalAlloc(LPTR, sizeof(FakeState)));
  if (state == nullptr) return FALSE;
  state->remaining = h.dataLength;
  state->mode = h.mode;
  stream->DecoderState = state;
  *rate = h.rate;
  *channels = h.channels;
  *bits = h.bits;
  return TRUE;
}

BOOL WINAPI Close(NodeStream* stream) {
  if (stream == nullptr || stream->DecoderState == nullptr) return TRUE;
  LocalFree(stream->DecoderState);
  stream->DecoderState = nullptr;
  return TRUE;
}

DWORD WINAPI Decode(NodeStream* stream, BYTE* buffer, DWORD size, LONG* position) {
  if (position != nullptr) *position = -1;
  auto* state = stream != nullptr ? static_cast<FakeState*>(stream->DecoderState) : nullptr;
  if (state == nullptr) return 0;
  // The first call decodes normally and the second fails; calls is counted only in this mode.
  if (state->mode == kvl::fake::kDecodeFailMidway && ++state->calls == 2) {
    SetLastError(KVL_PLUGIN_ERROR(1));
    return 0xFFFFFFFF;
  }
  if (state->mode == kvl::fake::kDecodeSlowly) Sleep(20);
  // Never reads past the item's data: with 10 bytes left and a 4096-byte buffer, want is 10; once
  // remaining is 0, Decode returns 0, the end.
  DWORD want = size < state->remaining ? size : state->remaining;
  DWORD got = 0;
  if (!g_descriptor.HostStreams->Read(stream, buffer, want, &got)) return 0;
  state->remaining -= got;
  return got;
}

PlaylistNode* NewNode(DWORD start, DWORD length) {
  auto* node = static_cast<PlaylistNode*>(GlobalAlloc(GPTR, sizeof(PlaylistNode)));
  if (node == nullptr) return nullptr;
  node->Start = start;
  node->Length = length;
  return node;
}

PlaylistNode* WINAPI ProbeFile(NodeStream* stream, const char*, const char*) {
  Header h;
  if (!ReadHeader(stream, h)) return nullptr;
  // The node covers the whole stream, from 0 to the size the host reports.
  return NewNode(0, g_descriptor.HostStreams->GetSize(stream));
}

PlaylistNode* WINAPI ProbeAt(HWND, ResourceHandle* resource, DWORD idIndex, DWORD offset,
                             DWORD* nextOffset) {
  if (idIndex != 0) return nullptr;
  ResourceFilePlugin* plugin = resource->Plugin;
  BYTE bytes[kvl::fake::kAudioHeaderSize];
  DWORD got = 0;
  if (plugin->Seek(resource, static_cast<LONG>(offset), 0) != offset) return nullptr;
  if (!plugin->Read(resource, bytes, sizeof bytes, &got)) return nullptr;
  Header h;
  if (!ParseHeader(bytes, got, h)) return nullptr;
  // With offset 100 and dataLength 400 the node is 424 bytes long and nextOffset becomes 524,
  // where the next item would start.
  DWORD length = kvl::fake::kAudioHeaderSize + h.dataLength;
  PlaylistNode* node = NewNode(offset, length);
  if (node != nullptr && nextOffset != nullptr) *nextOffset = offset + length;
  return node;
}

LONG WINAPI GetTime(PlaylistNode* node) {
  NodeStream* stream = g_descriptor.HostStreams->OpenNode(node);
  if (stream == nullptr) return -1;
  Header h;
  LONG time = -1;
  DWORD frameBytes = 0;
  // 16-bit stereo gives 4-byte frames; 176400 data bytes at 44100 Hz are 44100 frames, which
  // MulDiv turns into 1000 ms. The result stays -1 when the header is unreadable or the frame size
  // or rate is 0.
  if (ReadHeader(stream, h)) frameBytes = (h.bits / 8u) * h.channels;
  if (frameBytes != 0 && h.rate != 0) {
    time = static_cast<LONG>(MulDiv(static_cast<int>(h.dataLength / frameBytes), 1000,
                                    static_cast<int>(h.rate)));
  }
  g_descriptor.HostStreams->CloseStream(stream);
  return time;
}

// The filter's embedded \0 pairs end with the literal's own terminator, giving the closing double
// null.
AudioFilePlugin g_descriptor = {
    FAKE_VERSION,
    FAKE_FLAGS,
    nullptr,
    nullptr,
    nullptr,
    "OWZ " FAKE_TYPE_NAME " Audio File Plug-In",
    "v0.01",
    "Fake Files (*.fak)\0*.fak\0",
#if defined(FAKE_NULL_TYPE_NAME)
    nullptr,
#else
    FAKE_TYPE_NAME,
#endif
    2,
    kIds,
    nullptr,
    nullptr,
    nullptr,
    Init,
    Shutdown,
    nullptr,
#if defined(FAKE_NO_OPEN)
    nullptr,
#else
    Open,
#endif
    Close,
    Decode,
#if defined(FAKE_NO_PROBE_AT)
    nullptr,
#else
    ProbeAt,
#endif
    ProbeFile,
    GetTime,
    nullptr,
};

}  // namespace

#if !defined(FAKE_NO_EXPORT)
extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() {
#if defined(FAKE_EXPORT_RETURNS_NULL)
  // This variant keeps the export but hands out no descriptor.
  return nullptr;
#else
  return &g_descriptor;
#endif
}
#else
// A library without the export: only something else to call.
extern "C" AudioFilePlugin* WINAPI SomethingElse() { return &g_descriptor; }
#endif
