// The 24-byte header of a Maxis XA file ("XAI" sound, "XAJ" music) and its
// plausibility checks, each switched by an option of the plug-in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "plugins/audio/frame/byte_source.h"

namespace kvl::xadec {

inline constexpr uint32_t kXaHeaderSize = 24;

struct XaHeader {
  char tag[4];            // "XAI" or "XAJ", zero-terminated
  uint32_t output_size;   // bytes of 16-bit PCM the data decodes to
  uint16_t format_tag;
  uint16_t channels;
  uint32_t sample_rate;
  uint32_t avg_bytes_per_second;
  uint16_t block_align;
  uint16_t bits_per_sample;
};

// Which checks apply; the defaults are the plug-in's option defaults.
struct XaChecks {
  bool tag = false;        // format tag is 1
  bool channels = true;    // 1 or 2
  bool rate = true;        // 4000 to 96000
  bool avg_rate = true;    // average bytes per second = rate x block align
  bool align = true;       // block align = channels x bits / 8
  bool bits = true;        // 8 to 16
};

// Parses the first 24 bytes; nullopt when fewer are given or the header is
// not accepted. A header with 0 channels is never accepted.
std::optional<XaHeader> ParseXaHeader(const uint8_t* bytes, size_t size, const XaChecks& checks);

// Seeks to the item's start and reads the header. Leaves the source just
// after the 24 bytes read.
std::optional<XaHeader> ReadXaHeader(audio::ByteSource& source, const XaChecks& checks);

// "sound" for "XAI", "music" for "XAJ", "unknown" otherwise.
const char* XaKindText(const XaHeader& header);

}  // namespace kvl::xadec
