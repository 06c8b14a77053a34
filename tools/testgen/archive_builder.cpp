/*
 * Builds five game-archive layouts in memory from named members. BuildArchive dispatches on the
 * kind, ParseArchiveKind maps the lowercase command text to a kind, and NumberedMembers makes
 * filler members. Every number is written little-endian, through PutLe32 either in place or
 * appended.
 */
#include "tools/testgen/archive_builder.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

namespace kvl::testgen {

namespace {

void Append(std::vector<uint8_t>& out, const void* bytes, size_t count) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  out.insert(out.end(), b, b + count);
}

// The vector grows by four bytes, which PutLe32 then fills.
void AppendLe32(std::vector<uint8_t>& out, uint32_t value) {
  out.resize(out.size() + 4);
  PutLe32(out, out.size() - 4, value);
}

// The field is zero-padded to its width. A longer name is cut short, and a name that fills the
// field has no terminator.
void AppendName(std::vector<uint8_t>& out, const std::string& name, size_t width) {
  size_t at = out.size();
  out.resize(at + width, 0);
  std::memcpy(out.data() + at, name.data(), std::min(name.size(), width));
}

void AppendData(std::vector<uint8_t>& out, const std::vector<ArchiveMember>& members) {
  for (const ArchiveMember& m : members) Append(out, m.data.data(), m.data.size());
}

// The WAD header's directory offset is written as 0 and patched once the data length is known.
// Directory entries are 16 bytes: offset, size and an 8-byte name. For members of 10 and 6 bytes,
// data starts at 12 and 22 and the directory at 28.
std::vector<uint8_t> Wad(const std::vector<ArchiveMember>& members) {
  std::vector<uint8_t> out;
  Append(out, "PWAD", 4);
  AppendLe32(out, static_cast<uint32_t>(members.size()));
  AppendLe32(out, 0);
  std::vector<uint32_t> offsets;
  for (const ArchiveMember& m : members) {
    offsets.push_back(static_cast<uint32_t>(out.size()));
    Append(out, m.data.data(), m.data.size());
  }
  PutLe32(out, 8, static_cast<uint32_t>(out.size()));
  for (size_t i = 0; i < members.size(); ++i) {
    AppendLe32(out, offsets[i]);
    AppendLe32(out, static_cast<uint32_t>(members[i].data.size()));
    AppendName(out, members[i].name, 8);
  }
  return out;
}

// GRP entries are 16 bytes, a 12-byte name and a size, with no offsets. Data follows in entry
// order, so each offset is the running sum of the sizes before it.
std::vector<uint8_t> Grp(const std::vector<ArchiveMember>& members) {
  std::vector<uint8_t> out;
  Append(out, "Quillowmarsh", 12);
  AppendLe32(out, static_cast<uint32_t>(members.size()));
  for (const ArchiveMember& m : members) {
    AppendName(out, m.name, 12);
    AppendLe32(out, static_cast<uint32_t>(m.data.size()));
  }
  AppendData(out, members);
  return out;
}

// Each 20-byte entry is a name, a constant, the size and an offset. The offset counts from the
// start of the data block, not from the start of the file.
void SoundEntries(std::vector<uint8_t>& out, const std::vector<ArchiveMember>& members) {
  uint32_t offset = 0;
  for (const ArchiveMember& m : members) {
    AppendName(out, m.name, 8);
    AppendLe32(out, 0x2B11);  // the field the plug-in does not use
    AppendLe32(out, static_cast<uint32_t>(m.data.size()));
    AppendLe32(out, offset);
    offset += static_cast<uint32_t>(m.data.size());
  }
  AppendData(out, members);
}

std::vector<uint8_t> Dsnd(const std::vector<ArchiveMember>& members) {
  std::vector<uint8_t> out;
  Append(out, "DSND", 4);
  AppendLe32(out, 1);
  AppendLe32(out, static_cast<uint32_t>(members.size()));
  SoundEntries(out, members);
  return out;
}

// Before the sound entries come one 17-byte name field per bitmap. "BITMAP" plus up to 10 digits
// always fits.
std::vector<uint8_t> Pig(const std::vector<ArchiveMember>& members, uint32_t bitmaps) {
  std::vector<uint8_t> out;
  AppendLe32(out, bitmaps);
  AppendLe32(out, static_cast<uint32_t>(members.size()));
  for (uint32_t i = 0; i < bitmaps; ++i) {
    char header[17];
    std::snprintf(header, sizeof header, "BITMAP%u", i);
    AppendName(out, header, 17);
  }
  SoundEntries(out, members);
  return out;
}

std::vector<uint8_t> Clu(const std::vector<ArchiveMember>& members) {
  std::vector<uint8_t> out;
  AppendLe32(out, static_cast<uint32_t>(members.size()));
  const uint8_t signature[4] = {0xFF, 0xF0, 0xFF, 0xF0};
  Append(out, signature, 4);
  // CLU offsets are absolute: 8 header bytes plus 8 per entry, so with three members the first
  // starts at 32.
  uint32_t offset = static_cast<uint32_t>(8 + 8 * members.size());
  for (const ArchiveMember& m : members) {
    AppendLe32(out, offset);
    AppendLe32(out, static_cast<uint32_t>(m.data.size()));
    offset += static_cast<uint32_t>(m.data.size());
  }
  AppendData(out, members);
  return out;
}

}  // namespace

void PutLe32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint8_t> BuildArchive(ArchiveKind kind, const std::vector<ArchiveMember>& members, uint32_t pigBitmaps) {
  switch (kind) {
    case ArchiveKind::Wad: return Wad(members);
    case ArchiveKind::Grp: return Grp(members);
    case ArchiveKind::Dsnd: return Dsnd(members);
    case ArchiveKind::Pig: return Pig(members, pigBitmaps);
    case ArchiveKind::Clu: return Clu(members);
  }
  // Reached only for values outside the enumeration, which yield an empty archive.
  return {};
}

// Matching is exact and case-sensitive; on failure `kind` is left unchanged.
bool ParseArchiveKind(const std::string& text, ArchiveKind& kind) {
  static const struct { const char* name; ArchiveKind kind; } kKinds[] = {
      {"wad", ArchiveKind::Wad}, {"grp", ArchiveKind::Grp}, {"dsnd", ArchiveKind::Dsnd},
      {"pig", ArchiveKind::Pig}, {"clu", ArchiveKind::Clu}};
  for (const auto& k : kKinds) {
    if (text == k.name) {
      kind = k.kind;
      return true;
    }
  }
  return false;
}

std::vector<ArchiveMember> NumberedMembers(uint32_t count, uint32_t size) {
  std::vector<ArchiveMember> members(count);
  for (uint32_t i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "M%05u.SND", i);
    members[i].name = name;
    members[i].data.resize(size);
    // Bytes wrap modulo 256, and each member starts at a different value; member 2 begins 14, 15,
    // 16.
    for (uint32_t k = 0; k < size; ++k) members[i].data[k] = static_cast<uint8_t>(i * 7 + k);
  }
  return members;
}

}  // namespace kvl::testgen
