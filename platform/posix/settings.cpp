// The settings file here is read through the platform-free settings-file
// library once it is joined to the build; until then every key reads as its
// default and nothing is written, so the program runs on its defaults.
#include "platform/settings.h"

namespace kvl::platform {

std::string ReadSetting(const char*, const char*, const char*, const char* fallback, size_t size) {
  std::string value = fallback != nullptr ? fallback : "";
  if (size > 0 && value.size() >= size) value.resize(size - 1);
  return value;
}

bool WriteSetting(const char*, const char*, const char*, const char*) { return false; }

bool SectionIsEmpty(const char*, const char*) { return true; }

}  // namespace kvl::platform
