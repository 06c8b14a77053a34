// Any file read as a playlist: every line parses, and the line written for
// what was read loads back with the same fields (the title may be
// shortened to keep the line within the reader's limit).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "host/playlist_file/zpl_line.h"
#include "host/playlist_file/zpl_text.h"

namespace {

const char* const kSeeds[] = {
    "<intro> <VOC> <> <C:\\GAMES\\SOUNDS.GRP> <GRP> <INTRO.VOC> 0 4E20\r\n<<Unknown>> <WAV> <> <[CD]\\A.WAV> <PLAIN> <> 10 FFFF\r\n",
    "<a <b> c> <WAV> <x> <p> <PLAIN> <> 1 2\n<a < b> <WAV>\n\n<t> <A> 0x10",
};

}  // namespace

extern "C" size_t LLVMFuzzerCustomSeedCount() { return sizeof kSeeds / sizeof kSeeds[0]; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t i, uint8_t* out, size_t capacity) {
  size_t n = std::strlen(kSeeds[i]);
  if (n > capacity) n = capacity;
  std::memcpy(out, kSeeds[i], n);
  return n;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kvl::zpl;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // One CD drive, so that a path written with the marker reads back with
  // the drive it was saved from.
  const CdSettings cd{true, true, 0, "D"};
  PlaylistTextReader reader(text);
  while (auto line = reader.NextLine()) {
    if (line->size() > kLineReadSize) std::abort();
    PlaylistLine read = ParsePlaylistLine(*line, cd);
    bool fits = true;
    std::string written = FormatPlaylistLine(read, cd, &fits);
    std::string_view body(written.data(), written.size() - 2);
    // A line that fits loads back as one line; one that does not is written
    // whole. Either way every field but the title reads back unchanged.
    if (fits && written.size() > kMaxLineChars + 2) std::abort();
    PlaylistTextReader again(written);
    auto back = again.NextLine();
    if (!back || (fits && again.NextLine())) std::abort();
    PlaylistLine reread = ParsePlaylistLine(fits ? std::string_view(*back) : body, cd);
    reread.title = read.title;
    if (reread != read) std::abort();
  }
  return 0;
}
