/*
 * Turns archive directory data into the selection dialog's texts and checks: list lines from a
 * format pattern, ASCII comparison that ignores case, extension filtering, extension patterns for
 * the filter box, caption file names and allocation sizes that cannot overflow. FilterTexts folds
 * each text to lower case, so its set holds one copy of each extension whatever its case.
 */
#include "plugins/resource/frame/selection_list.h"

#include <cstdio>
#include <utility>

namespace kvl::archive {

namespace {

// ASCII only and independent of the C locale; every byte outside 'A' to 'Z' stays as it is.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ListLine(const char* pattern, const std::string& name, uint32_t size) {
  char line[512];
  // snprintf cuts the line at 511 characters. The size is in whole kilobytes rounded down, so 3000
  // bytes give 2 and 1023 bytes give 0.
  std::snprintf(line, sizeof line, pattern, name.c_str(), static_cast<long>(size >> 10));
  return line;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::optional<uint64_t> CheckedBytes(uint32_t count, uint32_t size, uint64_t limit) {
  uint64_t bytes = uint64_t{count} * size;  // below 2^64: both factors are below 2^32
  if (bytes > limit) return std::nullopt;
  return bytes;
}

bool PassesFilter(std::string_view filter, std::string_view name) {
  // A filter of two characters or fewer leaves `wanted` empty, the same as "*." does.
  std::string_view wanted = filter.size() > 2 ? filter.substr(2) : std::string_view();
  if (wanted == "*") return true;
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return wanted.empty();
  // For example, "*.VOC" with "C.voc" compares "VOC" with "voc", so the name passes.
  return EqualIgnoringCase(wanted, name.substr(dot + 1));
}

std::optional<std::string> ExtensionPattern(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  // A '.' that sits in a directory part, as in "a.b\\NAME", gives no pattern.
  size_t backslash = name.rfind('\\');
  size_t slash = name.rfind('/');
  if (backslash != std::string_view::npos && backslash > dot) return std::nullopt;
  if (slash != std::string_view::npos && slash > dot) return std::nullopt;
  return "*" + std::string(name.substr(dot));
}

std::string_view CaptionFileName(std::string_view path, bool later_separator) {
  size_t backslash = path.rfind('\\');
  size_t slash = path.rfind('/');
  size_t cut = std::string_view::npos;
  if (later_separator) {
    if (backslash != std::string_view::npos) cut = backslash;
    if (slash != std::string_view::npos && (cut == std::string_view::npos || slash > cut)) cut = slash;
  } else {
    // A backslash wins whenever there is one, so "a\\b/c.grp" gives "b/c.grp" here and "c.grp"
    // with later_separator.
    cut = backslash != std::string_view::npos ? backslash : slash;
  }
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool FilterTexts::Add(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = Lower(c);
  // insert's second member is false when the folded text is already held, so "*.voc" after "*.VOC"
  // is not added.
  return folded_.insert(std::move(folded)).second;
}

}  // namespace kvl::archive
