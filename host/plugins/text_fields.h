// Text helpers for the fixed-size fields of the plug-in records.
// Platform-free.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvl::host {

// Copies text into a field of `size` bytes, cutting it so that it always
// stays zero-terminated.
void CopyToField(char* field, size_t size, std::string_view text);

template <size_t N>
void CopyToField(char (&field)[N], std::string_view text) {
  CopyToField(field, N, text);
}

// Ends a field that another library filled at its last byte, so that it
// can never be read past the record.
template <size_t N>
void TerminateField(char (&field)[N]) {
  field[N - 1] = '\0';
}

// The text after the last '\' or '/', the whole text when there is none.
std::string_view FileNamePart(std::string_view path);

// The text up to and including the last '\' or '/', empty when there is none.
std::string_view DirectoryPart(std::string_view path);

// The path with a backslash appended unless it already ends in '\' or '/'.
std::string WithTrailingBackslash(std::string_view path);
// The path with `separator` appended unless it already ends in '\' or '/'.
std::string WithTrailingSeparator(std::string_view path, char separator);

// `path` with the extension of its file name replaced by `extension`
// (appended when the name has none).
std::string PathWithExtension(std::string_view path, std::string_view extension);

// The INI file of a program: its path with the extension replaced by
// ".ini"; a file name without an extension gets ".ini" appended.
std::string IniPathForProgram(std::string_view programPath);

// Upper-cases ASCII letters (file names shown in the options dialog).
std::string UpperAscii(std::string_view text);

}  // namespace kvl::host
