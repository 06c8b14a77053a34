/*
 * Checks SafeFileNameComponent against a table of texts and their expected safe forms, and checks
 * that every result it gives is also accepted by IsSafeFileNameComponent. A second test feeds each
 * of the 256 byte values, alone and followed by a dot, two dots or a separator, and requires that
 * no result is empty, is "." or "..", or holds a slash, backslash or colon.
 */
#include "host/saving/safe_file_name.h"

#include <gtest/gtest.h>

namespace kvl::saving {
namespace {

// One table row: the input text and the exact component SafeFileNameComponent must return for it.
struct Case {
  const char* text;
  const char* safe;
};

TEST(SafeFileNameComponent, MakesEveryNameOneHarmlessComponent) {
  const Case cases[] = {
      {"intro.voc", "intro.voc"},
      {"Track 01 - Theme", "Track 01 - Theme"},
      {"", "_"},
      {".", "_"},
      {"..", "_"},
      {"...", "_"},
      {"..\\..\\windows\\win.ini", ".._.._windows_win.ini"},
      {"../etc/passwd", ".._etc_passwd"},
      {"C:\\sound.wav", "C__sound.wav"},
      {"a<b>c:d\"e|f?g*h", "a_b_c_d_e_f_g_h"},
      {"tab\there", "tab_here"},
      {"name. . ", "name"},
      {"CON", "_CON"},
      {"con.wav", "_con.wav"},
      {"Nul .txt", "_Nul .txt"},
      {"COM1", "_COM1"},
      {"lpt9.raw", "_lpt9.raw"},
      {"COM0", "_COM0"},
      {"lpt0.wav", "_lpt0.wav"},
      {"COM\xB9", "_COM\xB9"},
      {"com\xB2.raw", "_com\xB2.raw"},
      {"LPT\xB3", "_LPT\xB3"},
      {"LPT\xB4", "LPT\xB4"},
      {"COM\xB9\xB9", "COM\xB9\xB9"},
      {"CONSOLE", "CONSOLE"},
      {"LPT10", "LPT10"},
      {"\xE9t\xE9.wav", "\xE9t\xE9.wav"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SafeFileNameComponent(c.text), c.safe) << "text: " << c.text;
    // The maker's output is checked against the checker as well, so the two functions keep one
    // rule for what passes.
    EXPECT_TRUE(IsSafeFileNameComponent(SafeFileNameComponent(c.text))) << "text: " << c.text;
  }
}

TEST(SafeFileNameComponent, ResultNeverHoldsASeparatorOrParentReference) {
  for (int a = 0; a < 256; ++a) {
    // These tails are the endings most likely to leave a relative reference or a path after the
    // byte itself is made safe.
    for (const char* tail : {"", ".", "..", "/", "\\"}) {
      std::string text(1, static_cast<char>(a));
      text += tail;
      const std::string safe = SafeFileNameComponent(text);
      // A colon is checked as well as both separators, since a drive-like prefix would also leave
      // the directory.
      EXPECT_EQ(safe.find_first_of("/\\:"), std::string::npos) << a;
      EXPECT_NE(safe, "..");
      EXPECT_NE(safe, ".");
      EXPECT_FALSE(safe.empty());
    }
  }
}

}  // namespace
}  // namespace kvl::saving
