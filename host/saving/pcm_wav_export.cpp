/*
 * Decodes a node through its audio plugin into outPath + ".part" and renames that onto outPath
 * only when complete. WriteWave writes a header with data size 0, WriteData appends decoded blocks
 * until Decode returns 0 and sums their sizes, then a pad byte is added when needed and the header
 * is rewritten at offset 0 with the real size. The playback stream is closed on every path once
 * opened, and on failure the part file is deleted.
 */
#include "host/saving/pcm_wav_export.h"

#include <memory>
#include <vector>

#include "host/plugins/node_opening.h"
#include "host/plugins/reporting.h"
#include "host/saving/wav_layout.h"

namespace kvl::saving {

namespace {

constexpr DWORD kBlockSize = 64000;

struct FileCloser {
  void operator()(HANDLE h) const { CloseHandle(h); }
};

bool WriteAll(HANDLE file, const void* data, DWORD size) {
  DWORD written = 0;
  return WriteFile(file, data, size, &written, nullptr) && written == size;
}

// Decodes every block into the file; returns the data size or false.
bool WriteData(HANDLE file, NodeStream* stream, PlaylistNode* node, DWORD& dataSize) {
  std::vector<BYTE> block(kBlockSize);
  dataSize = 0;
  for (;;) {
    LONG position = -1;
    DWORD produced = node->AudioPlugin->Decode(stream, block.data(), kBlockSize, &position);
    if (produced == 0) return true;
    // A count larger than the buffer is treated as a failure rather than written.
    if (produced > kBlockSize || !WriteAll(file, block.data(), produced)) {
      host::ReportError("Failure writing WAV file.", nullptr);
      return false;
    }
    dataSize += produced;
  }
}

bool WriteWave(HANDLE file, NodeStream* stream, PlaylistNode* node, const PcmFormat& format) {
  auto header = PcmWaveHeader(format, 0);
  if (!WriteAll(file, header.data(), kPcmHeaderSize)) {
    host::ReportError("Failure writing WAV file.", nullptr);
    return false;
  }
  DWORD dataSize = 0;
  if (!WriteData(file, stream, node, dataSize)) return false;
  const BYTE pad = 0;
  header = PcmWaveHeader(format, dataSize);
  // Each step runs only if the one before it succeeded, so the header is rewritten only after the
  // pad byte is in place.
  bool ok = (!NeedsPadByte(dataSize) || WriteAll(file, &pad, 1)) &&
            SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 &&
            WriteAll(file, header.data(), kPcmHeaderSize);
  if (!ok) host::ReportError("Failure writing WAV file.", nullptr);
  return ok;
}

}  // namespace

bool DecodeNodeToPcmWav(HWND owner, PlaylistNode* node, const std::string& outPath) {
  DWORD rate = 0;
  WORD channels = 0, bits = 0;
  NodeStream* stream = host::OpenForPlayback(owner, nullptr, node, &rate, &channels, &bits);
  if (stream == nullptr) return false;
  std::string partPath = outPath + ".part";
  HANDLE raw = CreateFileA(partPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (raw == INVALID_HANDLE_VALUE) {
    host::ReportError(host::Format("Cannot open WAV file: %s", outPath.c_str()), nullptr);
    host::CloseAfterPlayback(stream);
    return false;
  }
  bool ok;
  {
    // The scope closes the file before MoveFileExA renames it.
    std::unique_ptr<void, FileCloser> file(raw);
    ok = WriteWave(raw, stream, node, {rate, channels, bits});
  }
  host::CloseAfterPlayback(stream);
  if (ok && !MoveFileExA(partPath.c_str(), outPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    host::ReportError(host::Format("Cannot open WAV file: %s", outPath.c_str()), nullptr);
    ok = false;
  }
  if (!ok) DeleteFileA(partPath.c_str());
  return ok;
}

}  // namespace kvl::saving
