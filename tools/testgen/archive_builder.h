// Writes game archives (WAD, GRP, DSND, PIG, CLU) holding chosen members,
// for the tests of the archive plug-ins and the benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvl::testgen {

struct ArchiveMember {
  std::string name;  // copied into the name field, zero-padded, cut at its width
  std::vector<uint8_t> data;
};

enum class ArchiveKind { Wad, Grp, Dsnd, Pig, Clu };

// The archive bytes. WAD: "PWAD", data first, directory last. GRP: the
// members back to back after the directory. DSND/PIG: data area after the
// directory, in member order (PIG with `pigBitmaps` 17-byte bitmap headers).
// CLU: directory, then the data; names are not stored.
std::vector<uint8_t> BuildArchive(ArchiveKind kind, const std::vector<ArchiveMember>& members,
                                  uint32_t pigBitmaps = 3);

// Parses "wad", "grp", "dsnd", "pig" or "clu"; false for any other text.
bool ParseArchiveKind(const std::string& text, ArchiveKind& kind);

// `count` members named M00000.SND, M00001.SND, ..., with `size` bytes each of a pattern
// that differs between members.
std::vector<ArchiveMember> NumberedMembers(uint32_t count, uint32_t size);

void PutLe32(std::vector<uint8_t>& out, size_t at, uint32_t value);

}  // namespace kvl::testgen
