// The texts and sizes of the member selection dialog: list lines, the
// extension filter, the caption's file name and checked allocation sizes.
// Platform-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace kvl::archive {

// A list line from the format's pattern ("%-12s\t%ld KB"): the name and
// the size in whole kilobytes (size shifted right by 10 bits).
std::string ListLine(const char* pattern, const std::string& name, uint32_t size);

// Whether a name passes the filter text chosen in the filter box ("*.*",
// "*.VOC"): compared from the filter's third character on with the text
// after the name's last '.', in any letter case; a name without '.'
// passes only "*." and "*.*".
bool PassesFilter(std::string_view filter, std::string_view name);

// "*" and the text from the name's last '.' on, when that '.' lies after
// the name's last backslash and slash ("MUSIC.VOC" gives "*.VOC").
std::optional<std::string> ExtensionPattern(std::string_view name);

bool EqualIgnoringCase(std::string_view a, std::string_view b);

// `count` items of `size` bytes in bytes, when the product does not exceed
// `limit` (the largest size the allocation or message takes); nothing when
// it does.
std::optional<uint64_t> CheckedBytes(uint32_t count, uint32_t size, uint64_t limit);

// The file name shown in the dialog's caption: the text after the last
// backslash, or after the last slash when there is no backslash; with
// `later_separator` after whichever of the two comes last.
std::string_view CaptionFileName(std::string_view path, bool later_separator);

// The texts in the filter box, compared as EqualIgnoringCase compares, so
// that adding an extension costs the same however many are there.
class FilterTexts {
 public:
  // True when `text` is new (and now held).
  bool Add(std::string_view text);

 private:
  std::unordered_set<std::string> folded_;
};

}  // namespace kvl::archive
