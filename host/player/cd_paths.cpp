#include "host/player/cd_paths.h"

namespace kvl::player {

namespace {

// Only ASCII a to z are raised, so `cdLetters` must hold upper-case letters.
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

std::string CdDriveRoot(std::string_view cdLetters, int index) {
  if (index < 0 || static_cast<size_t>(index) >= cdLetters.size()) return {};
  return std::string(1, cdLetters[index]) + ":";
}

std::string PathWithCdMarker(std::string_view path, std::string_view cdLetters) {
  // Example: "e:\a.mp3" with CD letters "DE" becomes "[CD]\a.mp3"; a path with no drive letter, or
  // shorter than two characters, is returned unchanged.
  if (path.size() >= 2 && path[1] == ':' && cdLetters.find(Upper(path[0])) != std::string_view::npos) {
    return std::string(kCdMarker) + std::string(path.substr(2));
  }
  return std::string(path);
}

std::string PathWithCdDrive(std::string_view path, std::string_view cdRoot) {
  for (size_t at = path.find(kCdMarker); at != std::string_view::npos;
       at = path.find(kCdMarker, at + 1)) {
    // A marker in the middle of a word is skipped and the search goes on, so "x [CD]\a" with root
    // "F:" gives "F:\a".
    if (at == 0 || path[at - 1] == ' ') {
      return std::string(cdRoot) + std::string(path.substr(at + kCdMarker.size()));
    }
  }
  return std::string(path);
}

}  // namespace kvl::player
