// Splits a playlist file's contents into lines as the loader reads them:
// CR LF and bare LF both end a line, and a line is read at most 771
// characters at a time, its line end included, so the rest of a longer
// line (even a lone line end) comes back as the next line. Platform-free.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kvl::zpl {

inline constexpr size_t kLineReadSize = 771;

class PlaylistTextReader {
 public:
  explicit PlaylistTextReader(std::string_view text) : text_(text) {}

  // The next line without its line end; nothing at the end of the text.
  std::optional<std::string> NextLine();
  size_t Position() const { return pos_; }
  size_t Size() const { return text_.size(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace kvl::zpl
