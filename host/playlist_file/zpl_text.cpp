/*
 * Splits playlist text into lines through a caller's read function, keeping one block-sized buffer
 * however large the text is. Peek refills the buffer when it runs dry and marks the end once a
 * read returns nothing; NextLine consumes characters through it.
 */
#include "host/playlist_file/zpl_text.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace kvl::zpl {

PlaylistTextReader::PlaylistTextReader(ReadFunction read, uint64_t size)
    : read_(std::move(read)), size_(size), buffer_(kTextBlockSize) {}

// The lambda holds only the view and its own offset, so the text must outlive the reader.
PlaylistTextReader::PlaylistTextReader(std::string_view text)
    : PlaylistTextReader(
          [text, offset = size_t(0)](char* buffer, size_t count) mutable {
            size_t n = std::min(count, text.size() - offset);
            if (n != 0) std::memcpy(buffer, text.data() + offset, n);
            offset += n;
            return n;
          },
          text.size()) {}

int PlaylistTextReader::Peek() {
  if (begin_ == end_) {
    if (atEnd_) return -1;
    begin_ = 0;
    end_ = read_(buffer_.data(), buffer_.size());
    if (end_ == 0) {
      atEnd_ = true;
      return -1;
    }
  }
  return static_cast<unsigned char>(buffer_[begin_]);
}

std::optional<std::string> PlaylistTextReader::NextLine() {
  if (Peek() < 0) return std::nullopt;
  std::string line;
  size_t read = 0;  // characters as text mode delivers them: CR LF is one
  // A line reaching the cap stops before its line end, which the next call returns as an empty
  // line.
  while (read < kLineReadSize) {
    int c = Peek();
    if (c < 0) break;
    Take();
    // Peek may refill here, so a CR LF split between blocks is still one line end.
    if (c == '\r' && Peek() == '\n') continue;
    ++read;
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  return line;
}

}  // namespace kvl::zpl
