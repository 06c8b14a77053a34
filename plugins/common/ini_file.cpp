/*
 * Keeps nothing between calls: each read loads the whole file into an IniText and answers from it.
 * Each write loads the file, changes one key or one section, and saves the whole text again. The
 * save goes through a temporary file and a rename.
 */
#include "plugins/common/ini_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "plugins/common/ini_text.h"

namespace kvl::common {
namespace {

IniText Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty text, so reads give their defaults and a write
  // starts a new file.
  return IniText(std::string(std::istreambuf_iterator<char>(in), {}));
}

bool Save(const std::string& path, const IniText& ini) {
  // The text goes to a file beside the target, and only a rename replaces the target, so a failed
  // write leaves the old file whole; on any failure the temporary file is removed.
  std::string temporary = path + ".kvl-new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    std::string text = ini.Text();
    out.write(text.data(), std::streamsize(text.size()));
    if (!out.flush()) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) std::remove(temporary.c_str());
  return !error;
}

}  // namespace

std::string ReadIniString(const std::string& path, std::string_view section, std::string_view key,
                          const char* fallback, size_t size) {
  return Load(path).GetString(section, key, fallback, size);
}

int ReadIniInt(const std::string& path, std::string_view section, std::string_view key, int fallback) {
  return Load(path).GetInt(section, key, fallback);
}

std::vector<std::string> ReadIniSectionLines(const std::string& path, std::string_view section) {
  return Load(path).SectionLines(section);
}

bool WriteIniString(const std::string& path, std::string_view section, const char* key, const char* value) {
  IniText ini = Load(path);
  // Every call saves, even a deletion that found nothing to delete.
  if (key == nullptr) {
    ini.DeleteSection(section);
  } else {
    ini.SetString(section, key, value);
  }
  return Save(path, ini);
}

}  // namespace kvl::common
