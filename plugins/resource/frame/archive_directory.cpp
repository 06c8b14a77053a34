/*
 * Reads a format's fixed-size directory entries and turns them into Member records, either in one
 * pass read in blocks or by reading the single entry at a given index. A member's start is the
 * entry's offset field added to the directory's data start. For back-to-back data it is instead a
 * running sum of the sizes of earlier entries: EntryDecoder keeps that sum while walking, and
 * SumSizesBefore recomputes it for a lone lookup. FindMember reads back the names MemberNamer
 * hands out: a hex index before a slash, a cluster index, or a directory name found through a
 * MemberIndex or by a walk. Members starting at or past 4 GB are passed over, since ToWindow32
 * cannot express them.
 */
#include "plugins/resource/frame/archive_directory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "plugins/common/data_string.h"
#include "plugins/common/little_endian.h"
#include "plugins/resource/frame/member_index.h"

namespace kvl::archive {

namespace {

// The first offset that no longer fits in 32 bits; ToWindow32 refuses starts from here on and cuts
// sizes here.
constexpr uint64_t k4G = uint64_t{1} << 32;
// Caps one directory read at 4096 entries, so the buffer stays bounded; with 16-byte entries one
// block is 64 KiB.
constexpr uint32_t kEntriesPerBlock = 4096;
constexpr std::string_view kRawSuffix = ".raw";

// Any negative data_offset marks back-to-back data; the layout uses -1.
bool BackToBack(const ArchiveFormat& format) { return format.layout.data_offset < 0; }

std::string NameField(const ArchiveFormat& format, const uint8_t* entry) {
  const char* name = reinterpret_cast<const char*>(entry + format.layout.name_offset);
  const void* zero = std::memchr(name, 0, format.layout.name_width);
  // Without a zero byte the whole field is the name: width 8 holding "ABCDEFGH" gives all 8
  // characters.
  size_t length = zero != nullptr ? static_cast<const char*>(zero) - name : format.layout.name_width;
  return std::string(name, length);
}

// `start` is used only for back-to-back data; otherwise the start is data_start plus the entry's
// little-endian 32-bit offset field.
Member DecodeAt(const ArchiveFormat& format, const Directory& directory, const uint8_t* entry,
                uint32_t index, uint64_t start) {
  Member m;
  m.index = index;
  // Nameless layouts leave directory_name empty, and WantedName then yields an empty name to
  // compare with.
  if (format.layout.name_width != 0) m.directory_name = NameField(format, entry);
  m.size = common::LoadLe32(entry + format.layout.size_offset);
  m.start = BackToBack(format) ? start : directory.data_start + common::LoadLe32(entry + format.layout.data_offset);
  return m;
}

// Where back-to-back member `index` starts: the data start plus the sizes
// of the entries before it, read again in blocks. False when the directory
// ends early.
bool SumSizesBefore(ByteReader& file, const ArchiveFormat& format, const OpenedDirectory& opened, uint32_t index,
                    uint64_t& start) {
  const uint32_t entry_size = format.layout.entry_size;
  // Sized for at most one block; for index 0 the vector is empty, the loop never runs and the
  // start is data_start.
  std::vector<uint8_t> block(size_t{std::min(index, kEntriesPerBlock)} * entry_size);
  start = opened.directory.data_start;
  uint64_t offset = opened.directory.start;
  for (uint32_t done = 0; done < index;) {
    uint32_t want = std::min(index - done, kEntriesPerBlock);
    if (file.ReadAt(offset, block.data(), size_t{want} * entry_size) != size_t{want} * entry_size) return false;
    // Entries of sizes 10 and 20 before index 2 give start = data_start + 30.
    for (uint32_t i = 0; i < want; ++i) start += common::LoadLe32(block.data() + size_t{i} * entry_size + format.layout.size_offset);
    done += want;
    offset += uint64_t{want} * entry_size;
  }
  return true;
}

// The member at `index`: one entry read directly, or for back-to-back data
// its start from the index or a walk that sums the sizes before it.
// Nothing when the directory ends before it.
std::optional<Member> ReadMemberAt(ByteReader& file, const ArchiveFormat& format, const OpenedDirectory& opened,
                                   uint32_t index, const MemberIndex* known = nullptr) {
  // `count` is already limited to entries that lie whole in the file, so this also bounds the read
  // below.
  if (index >= opened.count) return std::nullopt;
  uint8_t entry[64] = {};
  uint32_t size = format.layout.entry_size;
  // Computed in 64 bits so that entry_size * index cannot wrap.
  uint64_t offset = opened.directory.start + uint64_t{size} * index;
  if (file.ReadAt(offset, entry, size) != size) return std::nullopt;
  uint64_t start = 0;
  if (BackToBack(format)) {
    // A start from the index avoids re-reading every earlier entry; without one the sizes are
    // summed again.
    std::optional<uint64_t> indexed = known != nullptr ? known->BackToBackStart(index) : std::nullopt;
    if (indexed) {
      start = *indexed;
    } else if (!SumSizesBefore(file, format, opened, index, start)) {
      return std::nullopt;
    }
  }
  return DecodeAt(format, opened.directory, entry, index, start);
}

// The directory name the text after the index (or the whole name) asks for.
std::string WantedName(const ArchiveFormat& format, std::string_view text) {
  if (format.name_rule == NameRule::kRawSuffix) {
    // With this rule "ABC.raw" asks for "ABC".
    if (text.size() >= kRawSuffix.size() && text.substr(text.size() - kRawSuffix.size()) == kRawSuffix) {
      return std::string(text.substr(0, text.size() - kRawSuffix.size()));
    }
    // Without the suffix the name is cut at its first dot: "ABC.txt" and "ABC" both ask for "ABC".
    return std::string(text.substr(0, text.find('.')));
  }
  // Other rules compare at most name_width characters, as many as NameField can return.
  return std::string(text.substr(0, format.layout.name_width));
}

FindResult Found(const Member& member) {
  // An unlisted member yields the default result, kNotFound.
  if (!IsListed(member)) return {};
  return {FindStatus::kFound, member};
}

// The first member named `wanted` among the index's candidates, as the walk
// over the directory would find it.
FindResult FindByName(ByteReader& file, const ArchiveFormat& format, const OpenedDirectory& opened,
                      const std::string& wanted, const MemberIndex& index) {
  // Candidates that cannot be read, carry another name or are unlisted are skipped; the first that
  // matches ends the search.
  for (uint32_t at : index.Candidates(wanted)) {
    std::optional<Member> m = ReadMemberAt(file, format, opened, at, &index);
    if (m && m->directory_name == wanted && IsListed(*m)) return Found(*m);
  }
  return {};
}

}  // namespace

std::optional<OpenedDirectory> DetectDirectory(ByteReader& file, const ArchiveFormat& format) {
  std::optional<Directory> directory = format.detect(file);
  if (!directory) return std::nullopt;
  uint64_t size = file.Size();
  // Entries that lie whole after the directory start: a 1000-byte file with start 16 and 16-byte
  // entries fits 61; a start past the end fits none.
  uint64_t fit = directory->start <= size ? (size - directory->start) / format.layout.entry_size : 0;
  // The minimum never exceeds stored_count, so the cast keeps its value.
  OpenedDirectory opened{*directory, static_cast<uint32_t>(std::min<uint64_t>(directory->stored_count, fit))};
  return opened;
}

// The running start begins at data_start, where the first back-to-back member lies.
EntryDecoder::EntryDecoder(const ArchiveFormat& format, const Directory& directory)
    : format_(format), directory_(directory), running_(directory.data_start) {}

Member EntryDecoder::Next(const uint8_t* entry) {
  // Index and running start advance on each call, so Next must see every entry once, in directory
  // order; the sum is only used for back-to-back data.
  Member m = DecodeAt(format_, directory_, entry, index_++, running_);
  running_ += m.size;
  return m;
}

void WalkDirectory(ByteReader& file, const ArchiveFormat& format, const OpenedDirectory& opened,
                   const std::function<bool(const Member&)>& visit) {
  const uint32_t entry_size = format.layout.entry_size;
  // A count of 0 gives an empty buffer and no reads.
  std::vector<uint8_t> block(size_t{std::min(opened.count, kEntriesPerBlock)} * entry_size);
  EntryDecoder decoder(format, opened.directory);
  uint64_t offset = opened.directory.start;
  for (uint32_t done = 0; done < opened.count;) {
    uint32_t want = std::min(opened.count - done, kEntriesPerBlock);
    // Only whole entries from a short read are decoded; a trailing partial entry is dropped.
    size_t got = file.ReadAt(offset, block.data(), size_t{want} * entry_size) / entry_size;
    for (size_t i = 0; i < got; ++i) {
      if (!visit(decoder.Next(block.data() + i * entry_size))) return;
    }
    // A short read ends the walk once the entries it did return have been visited.
    if (got < want) return;
    done += want;
    offset += uint64_t{want} * entry_size;
  }
}

bool IsListed(const Member& member) { return ToWindow32(member).has_value(); }

void WalkListedMembers(ByteReader& file, const ArchiveFormat& format, const OpenedDirectory& opened,
                       const std::function<bool(const Member&)>& visit) {
  // Unlisted members return true, so the walk goes on past them without visit seeing them.
  WalkDirectory(file, format, opened, [&](const Member& m) { return !IsListed(m) || visit(m); });
}

std::string BaseName(const ArchiveFormat& format, const Member& member) {
  switch (format.name_rule) {
    case NameRule::kRawSuffix:
      return member.directory_name + std::string(kRawSuffix);
    case NameRule::kClusterIndex: {
      char text[32];
      // Index 26 gives "0000001A.CLUSFX"; FindMember reads it back with ReadHexIndex, which stops
      // at the dot.
      std::snprintf(text, sizeof text, "%08lX.CLUSFX", static_cast<unsigned long>(member.index));
      return text;
    }
    case NameRule::kDirectoryName:
      break;
  }
  return member.directory_name;
}

MemberNamer::MemberNamer(const ArchiveFormat& format, bool addIndex) : format_(format), addIndex_(addIndex) {}

std::string MemberNamer::Name(const Member& member) {
  std::string base = BaseName(format_, member);
  // Formats without the index option never get a prefix, even for duplicate names.
  if (!format_.index_option) return base;
  bool prefix = addIndex_;
  if (!prefix) {
    // seen_ grows with every call made with addIndex off, so the first member of a name stays bare
    // and later ones get the prefix.
    bool unique = seen_.insert(member.directory_name).second;
    // A slash in the bare name would make FindMember split the name there, so such names need the
    // prefix.
    prefix = !unique || member.directory_name.find('/') != std::string::npos;
  }
  if (!prefix) return base;
  char index[16];
  // Index 26 gives "1A/", so the name becomes "1A/" followed by the base name.
  std::snprintf(index, sizeof index, "%lX/", static_cast<unsigned long>(member.index));
  return index + base;
}

uint32_t ReadHexIndex(std::string_view text) { return common::ParseUnsignedHex(text); }

FindResult FindMember(ByteReader& file, const ArchiveFormat& format, const OpenedDirectory& opened,
                      std::string_view memberName, const MemberIndex* index) {
  if (format.name_rule == NameRule::kClusterIndex) {
    // Cluster names carry only the index, so no name is compared and no index is passed; a
    // back-to-back start is summed by a walk.
    std::optional<Member> m = ReadMemberAt(file, format, opened, ReadHexIndex(memberName));
    return m ? Found(*m) : FindResult{};
  }
  // Only the first slash splits, so the part after a prefix may itself hold slashes.
  size_t slash = memberName.find('/');
  if (slash != std::string_view::npos) {
    uint32_t at = ReadHexIndex(memberName.substr(0, slash));
    std::string wanted = WantedName(format, memberName.substr(slash + 1));
    // Out-of-range indexes, including the 0xFFFFFFFF that overlong hex gives, are plain misses
    // with no read.
    if (at >= opened.count) return {};
    std::optional<Member> m = ReadMemberAt(file, format, opened, at, index);
    // For back-to-back data a failed read may come from the size walk, so it is reported as a walk
    // error rather than a missing member.
    if (!m) return {BackToBack(format) ? FindStatus::kWalkError : FindStatus::kNotFound, {}};
    // Index and name must agree: "1A/FOO" against member 26 named BAR is not found.
    return m->directory_name == wanted ? Found(*m) : FindResult{};
  }
  std::string wanted = WantedName(format, memberName);
  if (index != nullptr) return FindByName(file, format, opened, wanted, *index);
  FindResult result;
  // The walk stops at the first match, so duplicate names resolve to the earliest listed member.
  WalkListedMembers(file, format, opened, [&](const Member& m) {
    if (m.directory_name != wanted) return true;
    result = Found(m);
    return false;
  });
  return result;
}

std::optional<Window32> ToWindow32(const Member& member) {
  if (member.start >= k4G) return std::nullopt;
  // Start 0xFFFFFF00 with size 0x200 gives a window of size 0x100, ending exactly at 4 GB.
  uint64_t size = std::min<uint64_t>(member.size, k4G - member.start);
  return Window32{static_cast<uint32_t>(member.start), static_cast<uint32_t>(size)};
}

}  // namespace kvl::archive
