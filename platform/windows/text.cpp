/*
 * Converts system code page text to UTF-8 or UTF-16, falling back to a plain copy of the input
 * when a system call fails.
 */
#include "platform/text.h"

#include <windows.h>

#include <vector>

namespace kvl::platform {

std::string Utf8FromSystemText(const char* text) {
  // With a length of -1 the counts include the terminating zero, which is why it is popped below.
  int wide = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (wide <= 0) return text;
  std::vector<wchar_t> buffer(static_cast<size_t>(wide));
  MultiByteToWideChar(CP_ACP, 0, text, -1, buffer.data(), wide);
  int size = WideCharToMultiByte(CP_UTF8, 0, buffer.data(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return text;
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, buffer.data(), -1, utf8.data(), size, nullptr, nullptr);
  utf8.pop_back();  // the terminating zero
  return utf8;
}

std::string LocalText(const std::string& text) { return text; }

std::wstring WideFromSystemText(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // Sized to the byte count; the result is shrunk to the units actually written.
  std::wstring wide(static_cast<size_t>(size), L'\0');
  int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), size);
  // On failure each byte is widened on its own.
  if (length <= 0) return std::wstring(text.begin(), text.end());
  wide.resize(static_cast<size_t>(length));
  return wide;
}

}  // namespace kvl::platform
