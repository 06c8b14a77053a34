/*
 * Turns raw resource bytes into edit-control text and builds link targets with a scheme prefix.
 */
#include "host/info/info_texts.h"

#include <cctype>

namespace kvl::info {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string EditControlText(std::string_view raw) {
  std::string text;
  text.reserve(raw.size() + raw.size() / 16);
  for (size_t i = 0; i < raw.size() && raw[i] != '\0'; ++i) {
    char c = raw[i];
    if (c == '\r') {
      // A CR LF pair yields one CR LF, and a lone CR or LF also becomes CR LF: "a\rb" and "a\nb"
      // both give "a\r\nb".
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      text += "\r\n";
    } else if (c == '\n') {
      text += "\r\n";
    } else {
      text += c;
    }
  }
  return text;
}

std::string LinkTarget(std::string_view caption, LinkKind kind) {
  std::string_view prefix = kind == LinkKind::Mail ? "mailto:" : "http://";
  if (StartsWithIgnoringCase(caption, prefix)) return std::string(caption);
  return std::string(prefix) + std::string(caption);
}

}  // namespace kvl::info
