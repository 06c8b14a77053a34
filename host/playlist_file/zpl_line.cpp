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

// The title as it is written so that the line reads back field by field:
// a '>' that would close the field early ends the title there (the reader
// takes the text before it as the title, and nothing after it can be taken
// for the next field), and every '<' left open gets its '>' at the end.
std::string TitleText(std::string_view title) {
  int depth = 1;  // the field's own '<'
  for (size_t i = 0; i < title.size(); ++i) {
    if (title[i] == '<') ++depth;
    if (title[i] == '>' && --depth == 0) return std::string(title.substr(0, i));
  }
  return std::string(title) + std::string(size_t(depth - 1), '>');
}

// The longest written form of a prefix of the title that fits `room`.
std::string TitleWithin(std::string_view title, size_t room) {
  for (size_t keep = title.size();; --keep) {
    std::string t = TitleText(title.substr(0, keep));
    if (t.size() <= room || keep == 0) return t;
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

std::string FormatPlaylistLine(const PlaylistLine& line, const CdSettings& cd, bool* fits) {
  std::string path = line.resourceName;
  std::string cdPrefix;
  if (cd.putCd) {
    std::string marked = player::PathWithCdMarker(path, cd.cdLetters);
    if (marked != path) {
      cdPrefix = std::string(player::kCdMarker);
      path = marked.substr(player::kCdMarker.size());
    }
  }
  std::string fields[6] = {TitleText(line.title), line.audioType,    line.audioDataString,
                           path,                  line.resourceType, line.resourceDataString};
  std::string whole = Join(fields, cdPrefix, line.start, line.length);
  bool fit = whole.size() <= kMaxLineChars;
  if (!fit) {
    // Only the title may be shortened: the other fields identify the item.
    size_t others = whole.size() - fields[0].size();
    if (others <= kMaxLineChars) {
      fields[0] = TitleWithin(line.title, kMaxLineChars - others);
      whole = Join(fields, cdPrefix, line.start, line.length);
      fit = true;
    }
  }
  if (fits != nullptr) *fits = fit;
  return whole + "\r\n";
}

}  // namespace kvl::zpl
