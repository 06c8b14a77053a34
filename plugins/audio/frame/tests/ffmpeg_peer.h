// Debian's ffmpeg as an independent decoder for the native tests and
// benchmarks: a file written to the process's own temporary directory and
// decoded by a separate process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/testgen/peer_tools.h"

namespace kvl::test {

inline bool HaveFfmpeg() { return testgen::HavePeer("ffmpeg"); }

using testgen::WriteTempFile;

// The 16-bit little-endian PCM ffmpeg decodes from `file` read with the
// demuxer `format` (e.g. "xa", "apc"); empty when ffmpeg fails. `name`
// names the temporary files.
inline std::vector<uint8_t> DecodeWithFfmpeg(const std::vector<uint8_t>& file, const char* format,
                                             const std::string& name) {
  return testgen::RunPeer(file, name + "." + format,
                          std::string("ffmpeg -nostdin -v fatal -y -f ") + format +
                              " -i {in} -f s16le -acodec pcm_s16le {out}");
}

}  // namespace kvl::test
