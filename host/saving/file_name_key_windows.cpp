#include "host/saving/file_name_key.h"

#include <windows.h>

#include "platform/text.h"

namespace kvl::saving {

// LCMapString without LCMAP_LINGUISTIC_CASING maps case by the file
// system's rules; the invariant locale keeps the user's language out of it.
std::wstring FileNameKey(std::string_view path) {
  std::wstring wide = platform::WideFromSystemText(path);
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  std::wstring key(wide.size(), L'\0');
  int mapped = LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.data(), length, key.data(), length);
  if (mapped <= 0) return wide;
  key.resize(static_cast<size_t>(mapped));
  return key;
}

}  // namespace kvl::saving
