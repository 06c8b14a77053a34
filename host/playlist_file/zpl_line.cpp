#include "host/playlist_file/zpl_line.h"

#include <cstdio>

#include "host/player/cd_paths.h"

namespace kvl::zpl {

namespace {

// The next bracketed field from `pos`; pos moves behind it. Nothing (pos
// unchanged) when there is no '<' or its bracket never closes.
bool NextField(std::string_view text, size_t& pos, std::string& field) {
  size_t open = text.find('<', pos);
  if (open == std::string_view::npos) return false;
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '<') ++depth;
    if (text[i] == '>' && --depth == 0) {
      field.assign(text.substr(open + 1, i - open - 1));
      pos = i + 1;
      return true;
    }
  }
  return false;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A hexadecimal number as "%lX" reads it (spaces first, an optional 0x);
// values beyond 32 bits are cut to FFFFFFFF.
bool NextHex(std::string_view text, size_t& pos, uint32_t& value) {
  size_t i = pos;
  while (i < text.size() && IsSpace(text[i])) ++i;
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      HexDigit(text[i + 2]) >= 0) {
    i += 2;
  }
  if (i >= text.size() || HexDigit(text[i]) < 0) return false;
  uint64_t v = 0;
  for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
    v = v * 16 + uint64_t(HexDigit(text[i]));
    if (v > 0xFFFFFFFF) v = 0x100000000;
  }
  value = v > 0xFFFFFFFF ? 0xFFFFFFFF : uint32_t(v);
  pos = i;
  return true;
}

// The text with the brackets added that it needs to read back whole
// inside a field: a '<' in front for every '>' that would close the field
// early, a '>' behind for every '<' left open.
std::string Balanced(std::string_view text) {
  int depth = 0, missingOpen = 0;
  for (char c : text) {
    if (c == '<') ++depth;
    if (c == '>' && --depth < 0) {
      ++missingOpen;
      depth = 0;
    }
  }
  return std::string(size_t(missingOpen), '<') + std::string(text) + std::string(size_t(depth), '>');
}

// The longest balanced form of a prefix of `text` that fits `room`.
std::string BalancedWithin(std::string_view text, size_t room) {
  for (size_t keep = text.size();; --keep) {
    std::string b = Balanced(text.substr(0, keep));
    if (b.size() <= room || keep == 0) return b;
  }
}

std::string Join(const std::string fields[6], const std::string& cdPrefix, uint32_t start, uint32_t length) {
  char numbers[24];
  std::snprintf(numbers, sizeof numbers, "%X %X", unsigned(start), unsigned(length));
  return "<" + fields[0] + "> <" + fields[1] + "> <" + fields[2] + "> <" + cdPrefix + fields[3] + "> <" +
         fields[4] + "> <" + fields[5] + "> " + numbers;
}

}  // namespace

PlaylistLine ParsePlaylistLine(std::string_view text, const CdSettings& cd) {
  PlaylistLine line;
  std::string* fields[] = {&line.title,        &line.audioType,    &line.audioDataString,
                           &line.resourceName, &line.resourceType, &line.resourceDataString};
  size_t pos = 0;
  for (std::string* field : fields) NextField(text, pos, *field);
  if (cd.treatCd) line.resourceName = player::PathWithCdDrive(line.resourceName, player::CdDriveRoot(cd.cdLetters, cd.cdDrive));
  uint32_t start = 0, length = 0;
  if (NextHex(text, pos, start)) {
    line.start = start;
    if (NextHex(text, pos, length)) line.length = length;
  }
  return line;
}

std::string FormatPlaylistLine(const PlaylistLine& line, const CdSettings& cd) {
  std::string path = line.resourceName;
  std::string cdPrefix;
  if (cd.putCd) {
    std::string marked = player::PathWithCdMarker(path, cd.cdLetters);
    if (marked != path) {
      cdPrefix = std::string(player::kCdMarker);
      path = marked.substr(player::kCdMarker.size());
    }
  }
  std::string fields[6] = {Balanced(line.title),        Balanced(line.audioType),
                           Balanced(line.audioDataString), Balanced(path),
                           Balanced(line.resourceType), Balanced(line.resourceDataString)};
  // Shorten what identifies the item least, in this order.
  const std::pair<int, const std::string*> shortenable[] = {
      {0, &line.title}, {2, &line.audioDataString}, {5, &line.resourceDataString}};
  for (const auto& [index, original] : shortenable) {
    size_t size = Join(fields, cdPrefix, line.start, line.length).size();
    if (size <= kMaxLineChars) break;
    size_t others = size - fields[index].size();
    fields[index] = BalancedWithin(*original, others < kMaxLineChars ? kMaxLineChars - others : 0);
  }
  return Join(fields, cdPrefix, line.start, line.length) + "\r\n";
}

}  // namespace kvl::zpl
