// The settings file here is read and written by the plug-in SDK's INI
// library, which follows the rules of the Windows profile functions: every
// call reads the file, every change writes it back whole.
#include "platform/settings.h"

#include "plugins/common/ini_file.h"

namespace kvl::platform {

std::string ReadSetting(const char* path, const char* section, const char* key, const char* fallback,
                        size_t size) {
  if (path == nullptr || section == nullptr || key == nullptr) {
    std::string value = fallback != nullptr ? fallback : "";
    if (size > 0 && value.size() >= size) value.resize(size - 1);
    return value;
  }
  return common::ReadIniString(path, section, key, fallback, size);
}

bool WriteSetting(const char* path, const char* section, const char* key, const char* value) {
  if (path == nullptr || section == nullptr) return false;
  return common::WriteIniString(path, section, key, value);
}

bool SectionIsEmpty(const char* path, const char* section) {
  if (path == nullptr || section == nullptr) return true;
  return common::ReadIniSectionLines(path, section).empty();
}

}  // namespace kvl::platform
