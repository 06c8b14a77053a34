#include "host/saving/file_name_key.h"

#include <windows.h>

namespace kvl::saving {

// LCMapString without LCMAP_LINGUISTIC_CASING maps case by the file
// system's rules; the invariant locale keeps the user's language out of it.
std::wstring FileNameKey(std::string_view path) {
  if (path.empty()) return {};
  const int size = static_cast<int>(path.size());
  std::wstring wide(static_cast<size_t>(size), L'\0');
  int length = MultiByteToWideChar(CP_ACP, 0, path.data(), size, wide.data(), size);
  if (length <= 0) return std::wstring(path.begin(), path.end());
  wide.resize(static_cast<size_t>(length));
  std::wstring key(wide.size(), L'\0');
  int mapped = LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.data(), length, key.data(), length);
  if (mapped <= 0) return wide;
  key.resize(static_cast<size_t>(mapped));
  return key;
}

}  // namespace kvl::saving
