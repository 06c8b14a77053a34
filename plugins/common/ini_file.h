// The private-profile functions over a settings file on disk, for builds
// without the system's: each call reads the whole file (a missing or
// unreadable file reads as empty) and a change writes it back whole,
// through a temporary file beside it that replaces it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kvl::common {

std::string ReadIniString(const std::string& path, std::string_view section, std::string_view key,
                          const char* fallback, size_t size);
int ReadIniInt(const std::string& path, std::string_view section, std::string_view key, int fallback);
std::vector<std::string> ReadIniSectionLines(const std::string& path, std::string_view section);

// A null key deletes the section, a null value the key. False when the
// file cannot be written.
bool WriteIniString(const std::string& path, std::string_view section, const char* key, const char* value);

}  // namespace kvl::common
