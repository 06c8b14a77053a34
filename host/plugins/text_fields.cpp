/*
 * Splits and rebuilds paths and fills fixed-size character fields, treating '\' and '/' alike as
 * separators throughout.
 */
#include "host/plugins/text_fields.h"

#include <cstring>

namespace kvl::host {

// Copies at most size − 1 bytes and zeroes every byte after them, so "ab" into 5 bytes gives a, b,
// 0, 0, 0. A size of zero writes nothing.
void CopyToField(char* field, size_t size, std::string_view text) {
  if (size == 0) return;
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, size - n);
}

std::string_view FileNamePart(std::string_view path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view DirectoryPart(std::string_view path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string WithTrailingBackslash(std::string_view path) { return WithTrailingSeparator(path, '\\'); }

std::string WithTrailingSeparator(std::string_view path, char separator) {
  std::string result(path);
  // An empty path gets the separator too; either kind of separator at the end counts as already
  // present.
  if (result.empty() || (result.back() != '\\' && result.back() != '/')) result += separator;
  return result;
}

std::string PathWithExtension(std::string_view path, std::string_view extension) {
  std::string_view name = FileNamePart(path);
  size_t dot = name.find_last_of('.');
  // The dot is searched only in the file-name part, so a dot in a directory never counts. For
  // "C:\x\a.b.exe" the name is 7 bytes with its last dot at 3, so keep = 12 − 7 + 3 = 8 and
  // "C:\x\a.b" is kept. A name that starts with its only dot is replaced whole.
  size_t keep = dot == std::string_view::npos ? path.size() : path.size() - name.size() + dot;
  return std::string(path.substr(0, keep)) + std::string(extension);
}

std::string IniPathForProgram(std::string_view programPath) {
  return PathWithExtension(programPath, ".ini");
}

std::string UpperAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    // Only 'a' to 'z' change; every other byte is left as it is.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

}  // namespace kvl::host
