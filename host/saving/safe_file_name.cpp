#include "host/saving/safe_file_name.h"

#include <array>
#include <cctype>

namespace kvl::saving {
namespace {

bool IsRefusedCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u < 0x20) return true;
  switch (c) {
    case '<': case '>': case ':': case '"': case '/': case '\\': case '|': case '?': case '*':
      return true;
    default:
      return false;
  }
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The digits Windows accepts after COM and LPT: 0 to 9 and the superscript
// one, two and three (0xB9, 0xB2, 0xB3 in the Western code page the
// names come in).
bool IsDeviceDigit(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (c >= '0' && c <= '9') || u == 0xB9 || u == 0xB2 || u == 0xB3;
}

// Windows treats "NUL", "nul.txt" and "Nul .wav" alike: the device name is
// the part before the first dot, trailing spaces ignored.
bool IsReservedDeviceName(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view r : kPlain) {
    if (EqualsIgnoringCase(stem, r)) return true;
  }
  if (stem.size() == 4 && IsDeviceDigit(stem[3])) {
    return EqualsIgnoringCase(stem.substr(0, 3), "COM") || EqualsIgnoringCase(stem.substr(0, 3), "LPT");
  }
  return false;
}

}  // namespace

std::string SafeFileNameComponent(std::string_view text) {
  std::string name;
  name.reserve(text.size() + 1);
  for (char c : text) name.push_back(IsRefusedCharacter(c) ? '_' : c);
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  if (name.empty()) return "_";
  if (IsReservedDeviceName(name)) name.insert(name.begin(), '_');
  return name;
}

bool IsSafeFileNameComponent(std::string_view text) {
  return SafeFileNameComponent(text) == text;
}

}  // namespace kvl::saving
