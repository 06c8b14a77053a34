#include "host/playlist_file/zpl_text.h"

namespace kvl::zpl {

std::optional<std::string> PlaylistTextReader::NextLine() {
  if (pos_ >= text_.size()) return std::nullopt;
  std::string line;
  size_t read = 0;  // characters as text mode delivers them: CR LF is one
  while (pos_ < text_.size() && read < kLineReadSize) {
    char c = text_[pos_];
    if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
      ++pos_;
      continue;
    }
    ++pos_;
    ++read;
    if (c == '\n') break;
    line += c;
  }
  return line;
}

}  // namespace kvl::zpl
