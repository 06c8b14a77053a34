// How setting values are read from their INI texts: the rules the program
// and every plug-in share for their keys. Platform-free, header-only.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace kvl {

// A switch is off only when its text is "off" in any letter case.
inline bool SwitchIsOn(std::string_view text) {
  if (text.size() != 3) return true;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return !(lower(text[0]) == 'o' && lower(text[1]) == 'f' && lower(text[2]) == 'f');
}

// A decimal integer (leading blanks and a '+' allowed, reading stops at the
// first other character), or nothing when the text does not start with one.
inline std::optional<long> ParseInteger(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

}  // namespace kvl
