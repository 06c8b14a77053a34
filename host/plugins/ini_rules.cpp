/*
 * The INI parsing rules. SwitchIsOn treats only "off", in any case, as off. ParseInteger skips
 * leading blanks and one plus sign, then uses std::from_chars.
 */
#include "host/plugins/ini_rules.h"

#include <charconv>

namespace kvl::host {

bool SwitchIsOn(std::string_view text) {
  // Any text that is not exactly three characters long, the empty text included, is on.
  if (text.size() != 3) return true;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return !(lower(text[0]) == 'o' && lower(text[1]) == 'f' && lower(text[2]) == 'f');
}

std::optional<long> ParseInteger(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // std::from_chars takes no '+', so it is dropped here. Text after the digits is ignored: "12abc"
  // gives 12.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Out-of-range values fail as well, because from_chars then reports result_out_of_range.
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

}  // namespace kvl::host
