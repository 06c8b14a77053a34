// The settings file (KVL.ini): sections of keys, read and written with the
// rules of the Windows profile functions, which the program and every
// plug-in share.
#pragma once

#include <cstddef>
#include <string>

namespace kvl::platform {

// The value of `key` in `section`, `fallback` when the key (or the file) is
// missing, cut to `size` - 1 characters.
std::string ReadSetting(const char* path, const char* section, const char* key, const char* fallback,
                        size_t size);
// Writes the key (creating the file and section when needed).
bool WriteSetting(const char* path, const char* section, const char* key, const char* value);
// Whether the section has no line at all (or the file no such section, or
// there is no file).
bool SectionIsEmpty(const char* path, const char* section);

}  // namespace kvl::platform
