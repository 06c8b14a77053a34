// Origin MGI files: the 20-byte header, the section table found by a
// search after it, and the section records derived from the table's
// descriptors. Each check is switched by an option of the plug-in.
#pragma once

#include <cstdint>
#include <optional>

#include "plugins/audio/frame/byte_source.h"

namespace kvl::mgidec {

inline constexpr uint32_t kMgiHeaderSize = 20;
inline constexpr uint32_t kMgiDescriptorSize = 12;
inline constexpr uint32_t kMgiSampleRate = 22050;
inline constexpr uint16_t kMgiChannels = 2;
inline constexpr uint16_t kMgiBits = 16;

struct MgiChecks {
  bool unknown1 = false;      // header field at 4 is 0
  bool unknown2 = false;      // header field at 12 is 0
  bool section_count = true;  // the search's count must exceed every smaller pair's second value
  bool data_start = true;     // the first section starts right after the table
  bool indices = true;        // every section index is below the header's bound A
  bool last_section = true;   // the last descriptor has index 0 and size 0
};

struct MgiHeader {
  uint32_t bound_a = 0;         // header field at 8
  uint32_t bound_b = 0;         // header field at 16
  uint32_t table_position = 0;  // relative to the item
  uint32_t count = 0;           // descriptors in the table, the end marker included
};

// One section: an EA ADPCM part followed by a PCM part.
struct MgiSection {
  uint32_t start;
  uint32_t adpcm_length;
  uint32_t pcm_length;
  uint32_t decoded_size;
};

// Searches for the section table after the header (see the .cpp); its
// position, or nothing.
std::optional<uint32_t> FindMgiTable(audio::ByteSource& source, const MgiHeader& header, const MgiChecks& checks);

// Reads and checks the header and finds the table: at `known_table` when
// it is not 0, else by the search. Reads the descriptor count; leaves the
// source just after it. Nothing when not accepted.
std::optional<MgiHeader> ReadMgiHeader(audio::ByteSource& source, uint32_t known_table, const MgiChecks& checks);

// Whether the header's descriptors can lie inside the item (checked before
// anything is allocated for them).
bool MgiTableFits(audio::ByteSource& source, const MgiHeader& header);

enum class MgiTableResult { kAccepted, kRejected, kUnreadable };

// Reads the header's descriptors (the source anywhere) and checks them;
// with `sections` (room for header.count records) also derives the section
// records, and with `decoded_total` sums the decoded sizes. kUnreadable when
// the descriptors cannot all be read.
MgiTableResult ReadMgiSections(audio::ByteSource& source, const MgiHeader& header, const MgiChecks& checks,
                               MgiSection* sections, uint64_t* decoded_total);

// The start of the last descriptor (where the audio ends), read from the
// table; nothing when it cannot be read.
std::optional<uint32_t> ReadMgiAudioEnd(audio::ByteSource& source, const MgiHeader& header);

// Milliseconds of 16-bit stereo PCM at 22050 Hz, at most 0x7FFFFFFF.
uint32_t MgiTimeMs(uint64_t decoded_total);

}  // namespace kvl::mgidec
