// Splits a playlist file's contents into lines as the loader reads them:
// CR LF and bare LF both end a line, and a line is read at most 771
// characters at a time, its line end included, so the rest of a longer
// line (even a lone line end) comes back as the next line. The text comes
// from a read function in blocks of kTextBlockSize bytes, so that memory
// stays bounded whatever the file's size. Platform-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvl::zpl {

inline constexpr size_t kLineReadSize = 771;
inline constexpr size_t kTextBlockSize = 65536;

class PlaylistTextReader {
 public:
  // Fills the buffer with up to `count` bytes; returns the bytes read, 0 at
  // the end (or on a failure).
  using ReadFunction = std::function<size_t(char* buffer, size_t count)>;

  PlaylistTextReader(ReadFunction read, uint64_t size);
  explicit PlaylistTextReader(std::string_view text);

  // The next line without its line end; nothing at the end of the text.
  std::optional<std::string> NextLine();
  // Bytes consumed so far, and the size given (the bar's position and end).
  uint64_t Position() const { return consumed_; }
  uint64_t Size() const { return size_; }

 private:
  // The next byte without taking it; -1 at the end.
  int Peek();
  void Take() {
    ++begin_;
    ++consumed_;
  }

  ReadFunction read_;
  uint64_t size_;
  std::vector<char> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  uint64_t consumed_ = 0;
  bool atEnd_ = false;
};

}  // namespace kvl::zpl
