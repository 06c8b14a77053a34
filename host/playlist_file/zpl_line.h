// One line of a playlist file (".zpl"): a node's six texts in angle
// brackets and its start and length in hexadecimal,
//   <title> <audio type> <audio data> <[CD]resource path> <resource type> <resource data> START LENGTH
// Nothing is escaped: a field ends at the '>' that brings the bracket
// depth back to zero. Platform-free.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvl::zpl {

// Characters a line may hold before its line end; the loader reads 771
// bytes at a time, line end included.
inline constexpr size_t kMaxLineChars = 770;

struct PlaylistLine {
  std::string title = "<Unknown>";  // the defaults of a line that lacks a field
  std::string audioType;
  std::string audioDataString;
  std::string resourceName;
  std::string resourceType;
  std::string resourceDataString;
  uint32_t start = 0;
  uint32_t length = 0xFFFFFFFF;  // a line without numbers means the whole entry

  bool operator==(const PlaylistLine&) const = default;
};

// The "[CD]" marker: with putCd a resource path on a CD drive is saved as
// "[CD]" and the path without its drive; with treatCd a loaded path that
// holds the marker at its start or after a space gets the chosen CD
// drive's root in its place.
struct CdSettings {
  bool putCd = false;
  bool treatCd = false;
  int cdDrive = 0;        // index among the CD drives
  std::string cdLetters;  // the CD drives' letters, A to Z
};

// A line as read, without its line end.
PlaylistLine ParsePlaylistLine(std::string_view text, const CdSettings& cd);

// The line to write, ending in CR LF. Nothing is escaped; the title alone
// is written so that it cannot spoil the fields after it (a '>' that would
// close it early ends it, a '<' left open gets its '>'), and it is
// shortened when the line would be longer than kMaxLineChars. A line that
// is still too long is written whole, data strings uncut, and `fits` (when
// given) tells so: it may not load back as it was saved.
std::string FormatPlaylistLine(const PlaylistLine& line, const CdSettings& cd, bool* fits = nullptr);

}  // namespace kvl::zpl
