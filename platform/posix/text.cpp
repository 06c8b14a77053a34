/*
 * Turns system text into UTF-8 and into wide characters. Bytes that form a valid UTF-8 sequence
 * are taken as one character, and any other byte is read as a Latin-1 character. Utf8SequenceAt is
 * the one validity check that both converters use.
 */
#include "platform/text.h"

#include <cstdint>
#include <cstring>

namespace kvl::platform {

namespace {

// The length of the UTF-8 sequence at `s` (shortest form, no surrogates,
// at most U+10FFFF), 0 when it is not one.
size_t Utf8SequenceAt(const unsigned char* s, size_t left) {
  unsigned char c = s[0];
  if (c < 0x80) return 1;
  size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  // Lead bytes 0x80 to 0xC1 are continuation bytes or would start overlong two-byte forms, and
  // leads above 0xF4 would pass U+10FFFF; a sequence cut short by the end is invalid too.
  if (n == 0 || c > 0xF4 || n > left) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
  }
  // These limits on the second byte reject overlong forms (E0, F0), surrogates (ED) and code
  // points above U+10FFFF (F4).
  if (c == 0xE0 && s[1] < 0xA0) return 0;
  if (c == 0xED && s[1] > 0x9F) return 0;
  if (c == 0xF0 && s[1] < 0x90) return 0;
  if (c == 0xF4 && s[1] > 0x8F) return 0;
  return n;
}

bool IsUtf8(const unsigned char* s, size_t size) {
  for (size_t at = 0; at < size;) {
    size_t n = Utf8SequenceAt(s + at, size - at);
    if (n == 0) return false;
    at += n;
  }
  return true;
}

}  // namespace

std::string Utf8FromSystemText(const char* text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t size = std::strlen(text);
  // Only when some sequence fails is the whole text converted byte by byte, so even its valid
  // sequences are then read as Latin-1.
  if (IsUtf8(bytes, size)) return text;
  std::string utf8;
  for (size_t i = 0; i < size; ++i) {
    unsigned char c = bytes[i];
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      // Latin-1 byte 0xE9 becomes C3 A9: 0xC0 | (0xE9 >> 6) = 0xC3 and 0x80 | (0xE9 & 0x3F) =
      // 0xA9.
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

std::string LocalText(const std::string& text) { return Utf8FromSystemText(text.c_str()); }

std::wstring WideFromSystemText(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::wstring wide;
  wide.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    size_t n = Utf8SequenceAt(bytes + at, text.size() - at);
    if (n == 0) {
      wide.push_back(static_cast<wchar_t>(bytes[at++]));  // Latin-1
      continue;
    }
    // The lead byte keeps its low 7 - n bits; for E2 82 AC, n = 3 and 0xE2 & 0x0F = 2, then (2 <<
    // 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C = 0x20AC.
    uint32_t code = n == 1 ? bytes[at] : bytes[at] & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) code = (code << 6) | (bytes[at + i] & 0x3F);
    wide.push_back(static_cast<wchar_t>(code));
    at += n;
  }
  return wide;
}

}  // namespace kvl::platform
