/*
 * Reads and writes keys of an INI file through the Win32 private profile calls.
 */
#include "platform/settings.h"

#include <windows.h>

#include <vector>

namespace kvl::platform {

std::string ReadSetting(const char* path, const char* section, const char* key, const char* fallback,
                        size_t size) {
  // A size of 0 still gets a one-byte buffer and so gives an empty text; longer values are cut to
  // fit.
  std::vector<char> buffer(size == 0 ? 1 : size, '\0');
  GetPrivateProfileStringA(section, key, fallback, buffer.data(), static_cast<DWORD>(buffer.size()), path);
  return buffer.data();
}

bool WriteSetting(const char* path, const char* section, const char* key, const char* value) {
  return WritePrivateProfileStringA(section, key, value, path) != 0;
}

bool SectionIsEmpty(const char* path, const char* section) {
  // Only whether anything was copied matters, so a small buffer is enough; a missing section also
  // reads as empty.
  char lines[64];
  return GetPrivateProfileSectionA(section, lines, sizeof lines, path) == 0;
}

}  // namespace kvl::platform
