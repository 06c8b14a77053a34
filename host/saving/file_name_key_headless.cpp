#include "host/saving/file_name_key.h"

#include <locale.h>
#include <stdint.h>
#include <wctype.h>

namespace kvl::saving {

namespace {

// The locale whose case mapping covers Unicode; null where the C library
// has none, and then only ASCII letters are folded.
locale_t UnicodeCase() {
  static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

wchar_t Upper(wchar_t c) {
  if (locale_t locale = UnicodeCase()) return static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), locale));
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// One code point of UTF-8 at `at`, moving `at` past it; a byte that starts
// no valid sequence stands for itself (Latin-1), as the platform's texts
// read it.
wchar_t NextCodePoint(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length > 1 && at + length <= text.size()) {
    uint32_t code = lead & (0x7F >> length);
    bool valid = true;
    for (size_t i = 1; i < length && valid; ++i) {
      valid = (byte(at + i) & 0xC0) == 0x80;
      code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (valid) {
      at += length;
      return static_cast<wchar_t>(code);
    }
  }
  ++at;
  return static_cast<wchar_t>(lead);
}

}  // namespace

// The native file systems tell letter case apart, but kvlcli names its
// outputs as the Windows build does, so that both write the same files from
// the same input: names are folded by the same Unicode case rules.
std::wstring FileNameKey(std::string_view path) {
  std::wstring key;
  key.reserve(path.size());
  for (size_t at = 0; at < path.size();) key.push_back(Upper(NextCodePoint(path, at)));
  return key;
}

}  // namespace kvl::saving
