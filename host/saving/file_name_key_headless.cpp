#include "host/saving/file_name_key.h"

#include <locale.h>
#include <wctype.h>

#include "platform/text.h"

namespace kvl::saving {

namespace {

// The locale whose case mapping covers Unicode; null where the C library
// has none, and then only ASCII letters are folded.
locale_t UnicodeCase() {
  static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

wchar_t Upper(wchar_t c) {
  if (locale_t locale = UnicodeCase()) return static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), locale));
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

}  // namespace

// The native file systems tell letter case apart, but kvlcli names its
// outputs as the Windows build does, so that both write the same files from
// the same input: names are folded by the same Unicode case rules.
std::wstring FileNameKey(std::string_view path) {
  std::wstring key = platform::WideFromSystemText(path);
  for (wchar_t& c : key) c = Upper(c);
  return key;
}

}  // namespace kvl::saving
