// A test audio plug-in ("TESTPCM"): a file that starts with "KVLPCM01", a
// 32-bit sample rate, 16-bit channel count and 16-bit sample width is one
// item whose remaining bytes are its PCM. It has GetTime and SeekTime, and
// Decode reports each block's time, so the engine's tests can check every
// byte that reaches the device.
#include <windows.h>

#include <cstring>

#include "plugin/kvl_plugin.h"

namespace {

constexpr char kMagic[8] = {'K', 'V', 'L', 'P', 'C', 'M', '0', '1'};
// 8 magic bytes, 4 for the rate, and 2 each for channels and bits.
constexpr DWORD kHeaderSize = 16;

struct Header {
  DWORD rate;
  WORD channels;
  WORD bits;
  // Bytes per frame: 16-bit stereo gives 4.
  DWORD BlockAlign() const { return static_cast<DWORD>(bits / 8) * channels; }
  DWORD BytesPerSecond() const { return rate * BlockAlign(); }
};

// Allocated by Open, kept in stream->DecoderState and freed by Close; Decode and SeekTime rely on
// Open having run.
struct State {
  Header header;
  DWORD dataSize;
  DWORD offset;  // bytes of PCM consumed
};

extern AudioFilePlugin g_descriptor;

const HostStreamTable& Host() { return *g_descriptor.HostStreams; }

// Seeks to 0 first, so it works wherever the stream was left. It rejects short reads, a wrong
// magic, a zero rate or channel count and widths other than 8 or 16, which keeps BlockAlign and
// BytesPerSecond nonzero.
bool ReadHeader(NodeStream* stream, Header* header) {
  BYTE bytes[kHeaderSize];
  DWORD got = 0;
  Host().Seek(stream, 0, KVL_SEEK_BEGIN);
  if (!Host().Read(stream, bytes, kHeaderSize, &got) || got != kHeaderSize) return false;
  if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return false;
  std::memcpy(&header->rate, bytes + 8, 4);
  std::memcpy(&header->channels, bytes + 12, 2);
  std::memcpy(&header->bits, bytes + 14, 2);
  return header->rate != 0 && header->channels != 0 && (header->bits == 8 || header->bits == 16);
}

// MulDiv rounds: 16-bit stereo at 44100 Hz is 176400 bytes per second, so 17640 bytes give 100 ms.
LONG TimeOf(const Header& header, DWORD bytes) {
  return static_cast<LONG>(MulDiv(static_cast<int>(bytes), 1000,
                                  static_cast<int>(header.BytesPerSecond())));
}

PlaylistNode* WINAPI ProbeFile(NodeStream* stream, const char*, const char*) {
  Header header;
  if (!ReadHeader(stream, &header)) return nullptr;
  auto* node = static_cast<PlaylistNode*>(GlobalAlloc(GPTR, sizeof(PlaylistNode)));
  if (node == nullptr) return nullptr;
  node->Start = 0;
  // The node spans the whole stream from 0, and GPTR leaves its other fields zero.
  node->Length = Host().GetSize(stream);
  return node;
}

BOOL WINAPI Open(NodeStream* stream, DWORD* rate, WORD* channels, WORD* bits) {
  Header header;
  if (!ReadHeader(stream, &header)) return FALSE;
  auto* state = static_cast<State*>(GlobalAlloc(GPTR, sizeof(State)));
  state->header = header;
  DWORD size = Host().GetSize(stream);
  // Drops the header and any trailing partial frame: a 27-byte file with 4-byte frames keeps 8
  // bytes.
  state->dataSize = (size - kHeaderSize) / header.BlockAlign() * header.BlockAlign();
  stream->DecoderState = state;
  *rate = header.rate;
  *channels = header.channels;
  *bits = header.bits;
  return TRUE;
}

BOOL WINAPI Close(NodeStream* stream) {
  GlobalFree(stream->DecoderState);
  stream->DecoderState = nullptr;
  return TRUE;
}

DWORD WINAPI Decode(NodeStream* stream, BYTE* buffer, DWORD size, LONG* position) {
  auto* state = static_cast<State*>(stream->DecoderState);
  DWORD align = state->header.BlockAlign();
  // Takes only whole frames, capped at what remains, and returns 0 when no data is left.
  DWORD want = size / align * align;
  DWORD rest = state->dataSize - state->offset;
  if (want > rest) want = rest;
  if (want == 0) return 0;
  *position = TimeOf(state->header, state->offset);
  DWORD got = 0;
  // Seeks before every read so the stream follows offset, which SeekTime moves without touching
  // the stream.
  Host().Seek(stream, static_cast<LONG>(kHeaderSize + state->offset), KVL_SEEK_BEGIN);
  if (!Host().Read(stream, buffer, want, &got)) return 0;
  state->offset += got;
  return got;
}

LONG WINAPI GetTime(PlaylistNode* node) {
  NodeStream* stream = Host().OpenNode(node);
  if (stream == nullptr) return -1;
  Header header;
  LONG time = -1;
  // The time counts every byte after the header, including a trailing partial frame; the result is
  // -1 when the node cannot be opened or the header is bad.
  if (ReadHeader(stream, &header)) time = TimeOf(header, Host().GetSize(stream) - kHeaderSize);
  Host().CloseStream(stream);
  return time;
}

void WINAPI SeekTime(NodeStream* stream, DWORD ms) {
  auto* state = static_cast<State*>(stream->DecoderState);
  DWORD align = state->header.BlockAlign();
  // ms becomes whole frames, rounded, then bytes: 100 ms at 44100 Hz is 4410 frames, or 17640
  // bytes for 16-bit stereo.
  DWORD offset = static_cast<DWORD>(
      MulDiv(static_cast<int>(ms), static_cast<int>(state->header.rate), 1000)) * align;
  // Clamped to the data end, so a seek past it makes the next Decode return 0.
  state->offset = offset < state->dataSize ? offset : state->dataSize;
}

AudioFilePlugin g_descriptor = {
    KVL_INTERFACE_VERSION, KVL_FLAG_SPECIFIC, nullptr, nullptr, nullptr,
    "OWZ TESTPCM Audio File Decoder", "1.0", nullptr, "TESTPCM", 0, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, Open, Close, Decode, nullptr, ProbeFile,
    GetTime, SeekTime};

}  // namespace

extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() { return &g_descriptor; }
