// What the WAV plug-in asks of the Audio Compression Manager: a PCM format
// for a compressed one, the name of a format tag, and conversion of source
// bytes straight into the caller's buffer.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kvl::wavdec {

// The codec's suggestion of a PCM format for `source` (a whole format
// record); nothing when no codec can produce PCM from it.
std::optional<WAVEFORMATEX> SuggestPcmFormat(const WAVEFORMATEX* source);

// The ACM's name of the format tag; "Unknown" when it has no details.
std::string FormatTagName(uint16_t tag);

// Converts `count` source bytes into at most `room` bytes at `out`: whole
// blocks first, then a trailing partial block on its own, so that a codec
// never sees the same bytes twice. The destination bytes written, or
// nothing when the conversion failed before producing anything.
std::optional<uint32_t> ConvertBlocks(HACMSTREAM stream, uint8_t* source, uint32_t count, uint8_t* out,
                                      uint32_t room);

}  // namespace kvl::wavdec
