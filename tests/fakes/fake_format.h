// The formats the test plug-ins understand. Tests build fixture files with
// these helpers; the fake plug-ins parse them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kvl::fake {

// A fake audio item: 24-byte header, then PCM that Decode copies.
//   "FAKEAUD1", u32 rate, u16 channels, u16 bits, u32 open mode, u32 data length
constexpr char kAudioMagic[] = "FAKEAUD1";
constexpr uint32_t kAudioHeaderSize = 24;

enum OpenMode : uint32_t {
  kOpenOk = 0,
  kOpenFailKnownMessage = 1,    // plug-in error with a string-table text
  kOpenFailMissingMessage = 2,  // plug-in error whose id has no text
  kDecodeFailMidway = 3,        // the second Decode fails with error 1
  kDecodeSlowly = 4,            // each Decode takes 20 ms: the item is still being decoded when a test acts
};

// Fake archive: "FKRS", u32 count, then count entries of
// {char name[32], u32 offset, u32 size}, offsets from the file start.
constexpr char kArchiveMagic[] = "FKRS";

// A member whose name starts with this is listed with its name filling the
// whole 256-byte field, padded with 'N' and without a terminator; the host
// reads it as its first 255 bytes, and Open takes that name too.
constexpr char kFullNamePrefix[] = "FULL";
inline std::string FullName(const char* name) {
  std::string full(name);
  if (full.compare(0, 4, kFullNamePrefix) != 0) return {};
  full.resize(255, 'N');
  return full;
}
constexpr uint32_t kArchiveEntrySize = 40;

inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline uint32_t GetLe(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

inline std::vector<uint8_t> MakeAudioItem(uint32_t rate, uint16_t channels, uint16_t bits,
                                          const std::vector<uint8_t>& pcm,
                                          OpenMode mode = kOpenOk) {
  std::vector<uint8_t> out(kAudioMagic, kAudioMagic + 8);
  PutLe(out, rate, 4);
  PutLe(out, channels, 2);
  PutLe(out, bits, 2);
  PutLe(out, mode, 4);
  PutLe(out, static_cast<uint32_t>(pcm.size()), 4);
  out.insert(out.end(), pcm.begin(), pcm.end());
  return out;
}

struct ArchiveMember {
  std::string name;
  std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> MakeArchive(const std::vector<ArchiveMember>& members) {
  std::vector<uint8_t> out(kArchiveMagic, kArchiveMagic + 4);
  PutLe(out, static_cast<uint32_t>(members.size()), 4);
  uint32_t offset = 8 + kArchiveEntrySize * static_cast<uint32_t>(members.size());
  for (const auto& m : members) {
    char name[32] = {};
    std::strncpy(name, m.name.c_str(), sizeof name - 1);
    out.insert(out.end(), name, name + 32);
    PutLe(out, offset, 4);
    PutLe(out, static_cast<uint32_t>(m.bytes.size()), 4);
    offset += static_cast<uint32_t>(m.bytes.size());
  }
  for (const auto& m : members) out.insert(out.end(), m.bytes.begin(), m.bytes.end());
  return out;
}

}  // namespace kvl::fake
