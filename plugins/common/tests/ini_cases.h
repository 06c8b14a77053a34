// The settings-file cases both readers must pass: the system's profile
// functions on Windows (and Wine) in plugin_sdk_windows_test, the
// platform-free IniText in kvl_plugin_sdk_test. Each case starts from a
// file's text, applies writes in order and reads one thing back.
#pragma once

#include <cstdint>
#include <vector>

namespace kvl::test {

// WritePrivateProfileString's three forms: a null key deletes the section,
// a null value the key.
struct IniWrite {
  // Passed as given, so its letter case and blanks also test how the section is looked up.
  const char* section;
  // Null deletes the whole section, from its header up to the next header.
  const char* key;
  // Null deletes the key's first line; a value's surrounding blanks are not written.
  const char* value;
};

// What the case reads back after its writes; each kind's answer is compared as text with expected.
enum class IniReadKind {
  kString,    // GetPrivateProfileString into a buffer of `size` characters
  kInt,       // GetPrivateProfileInt with the default `int_default`
  kSection,   // GetPrivateProfileSection: the lines joined by '|'
  kSectionNames,  // GetPrivateProfileSectionNames, joined by '|'
};

// One case: a starting text, writes applied to it in order, and a single read.
struct IniCase {
  const char* what;
  const char* file;  // the file's text; null: no file
  // Applied in order, each one to the text the one before it left.
  std::vector<IniWrite> writes;
  IniReadKind kind;
  // Null for kSectionNames; the key is null for both section kinds.
  const char* section;
  const char* key;
  const char* fallback;  // kString's default (may be null)
  // The buffer holds the terminator too, so a size of 4 keeps at most 3 characters.
  uint32_t size;         // kString's buffer
  int int_default;
  // For kSection and kSectionNames, the lines joined by '|', or "" when there are none.
  const char* expected;  // kInt: the number in decimal
};

// Built once, on the first call, and returned by reference. In "writes in a row" the file starts
// missing: the first write creates "[S]" with a=1, the second appends "[T]" with b=2, and the
// third puts c=3 into S before "[T]", so S reads "a=1|c=3".
inline const std::vector<IniCase>& IniCases() {
  using K = IniReadKind;
  // Quotes and buffers work together. "\"abc\"" in 5 gives "abc", because the closing quote fits;
  // in 4 it gives "ab". "\"abcdef\"" in 4 gives "abc", because the cut falls inside the quotes. A
  // quoted number such as "\"9\"" is unquoted before it is read.
  static const std::vector<IniCase> cases = {
      {"a plain value", "[S]\r\nk=v\r\n", {}, K::kString, "S", "k", "d", 260, 0, "v"},
      {"no file gives the default", nullptr, {}, K::kString, "S", "k", "d", 260, 0, "d"},
      {"a missing key gives the default", "[S]\r\nk=v\r\n", {}, K::kString, "S", "x", "d", 260, 0, "d"},
      {"a missing section gives the default", "[S]\r\nk=v\r\n", {}, K::kString, "T", "k", "d", 260, 0, "d"},
      {"a null default reads as empty", "[S]\r\n", {}, K::kString, "S", "k", nullptr, 260, 0, ""},
      {"the default loses its trailing blanks", "", {}, K::kString, "S", "k", " d  ", 260, 0, " d"},
      {"an empty value is not the default", "[S]\r\nk=\r\n", {}, K::kString, "S", "k", "d", 260, 0, ""},
      {"section and key names in any case", "[Sec]\r\nKey=v\r\n", {}, K::kString, "sEC", "kEY", "d", 260, 0, "v"},
      {"blanks around names and value", "  [S]  \r\n  k  =  v w  \r\n", {}, K::kString, "S", "k", "d", 260, 0,
       "v w"},
      {"blanks around the asked names", "[S]\r\nk=v\r\n", {}, K::kString, " S ", " k ", "d", 260, 0, "v"},
      {"blanks inside the brackets", "[ S ]\r\nk=v\r\n", {}, K::kString, "S", "k", "d", 260, 0, "v"},
      {"text after the bracket", "[S] ; note\r\nk=v\r\n", {}, K::kString, "S", "k", "d", 260, 0, "v"},
      {"the first of two keys", "[S]\r\nk=1\r\nK=2\r\n", {}, K::kString, "S", "k", "d", 260, 0, "1"},
      {"a repeated section is not looked into", "[S]\r\na=1\r\n[T]\r\n[S]\r\nb=2\r\n", {}, K::kString, "S", "b", "d",
       260, 0, "d"},
      {"the first section's key of two", "[S]\r\nk=1\r\n[s]\r\nk=2\r\n", {}, K::kString, "S", "k", "d", 260, 0, "1"},
      {"double quotes stripped", "[S]\r\nk=\"a b\"\r\n", {}, K::kString, "S", "k", "d", 260, 0, "a b"},
      {"single quotes stripped", "[S]\r\nk='a'\r\n", {}, K::kString, "S", "k", "d", 260, 0, "a"},
      {"unpaired quote kept", "[S]\r\nk=\"a\r\n", {}, K::kString, "S", "k", "d", 260, 0, "\"a"},
      {"mixed quotes kept", "[S]\r\nk=\"a'\r\n", {}, K::kString, "S", "k", "d", 260, 0, "\"a'"},
      {"a lone quote kept", "[S]\r\nk=\"\r\n", {}, K::kString, "S", "k", "d", 260, 0, "\""},
      {"two quotes give empty", "[S]\r\nk=\"\"\r\n", {}, K::kString, "S", "k", "d", 260, 0, ""},
      {"blanks inside quotes kept", "[S]\r\nk=\" a \"\r\n", {}, K::kString, "S", "k", "d", 260, 0, " a "},
      {"equals sign in the value", "[S]\r\nk=a=b\r\n", {}, K::kString, "S", "k", "d", 260, 0, "a=b"},
      {"a line without equals sign", "[S]\r\nk\r\n", {}, K::kString, "S", "k", "d", 260, 0, "d"},
      {"a comment line is no key", "[S]\r\n;k=v\r\n", {}, K::kString, "S", "k", "d", 260, 0, "d"},
      {"lines before any section", "k=v\r\n[S]\r\n", {}, K::kString, "S", "k", "d", 260, 0, "d"},
      {"LF line ends", "[S]\nk=v\n", {}, K::kString, "S", "k", "d", 260, 0, "v"},
      {"no line end at the end", "[S]\r\nk=v", {}, K::kString, "S", "k", "d", 260, 0, "v"},
      {"truncated to the buffer", "[S]\r\nk=abcdef\r\n", {}, K::kString, "S", "k", "d", 4, 0, "abc"},
      {"a default truncated too", "", {}, K::kString, "S", "k", "defg", 3, 0, "de"},
      {"quoted value truncated", "[S]\r\nk=\"abcdef\"\r\n", {}, K::kString, "S", "k", "d", 4, 0, "abc"},
      {"quoted value that just fits", "[S]\r\nk=\"abc\"\r\n", {}, K::kString, "S", "k", "d", 5, 0, "abc"},
      {"quoted value one short", "[S]\r\nk=\"abc\"\r\n", {}, K::kString, "S", "k", "d", 4, 0, "ab"},
      {"a buffer of one", "[S]\r\nk=abc\r\n", {}, K::kString, "S", "k", "d", 1, 0, ""},
      {"a number", "[S]\r\nn=42\r\n", {}, K::kInt, "S", "n", nullptr, 0, 7, "42"},
      {"a negative number", "[S]\r\nn=-5\r\n", {}, K::kInt, "S", "n", nullptr, 0, 7, "-5"},
      {"a number with text after it", "[S]\r\nn=12ab\r\n", {}, K::kInt, "S", "n", nullptr, 0, 7, "12"},
      {"text is 0", "[S]\r\nn=abc\r\n", {}, K::kInt, "S", "n", nullptr, 0, 7, "0"},
      {"an empty number is the default", "[S]\r\nn=\r\n", {}, K::kInt, "S", "n", nullptr, 0, 7, "7"},
      {"a missing number is the default", "[S]\r\n", {}, K::kInt, "S", "n", nullptr, 0, -7, "-7"},
      {"a quoted number", "[S]\r\nn=\"9\"\r\n", {}, K::kInt, "S", "n", nullptr, 0, 7, "9"},
      {"a plus sign", "[S]\r\nn=+8\r\n", {}, K::kInt, "S", "n", nullptr, 0, 7, "8"},
      {"a hexadecimal number", "[S]\r\nn=0x1F\r\n", {}, K::kInt, "S", "n", nullptr, 0, 7, "31"},
      {"a number after blanks", "[S]\r\nn=\" 12\"\r\n", {}, K::kInt, "S", "n", nullptr, 0, 7, "12"},
      {"a sign alone", "[S]\r\nn=-\r\n", {}, K::kInt, "S", "n", nullptr, 0, 7, "0"},
      {"a section's lines without comments and blank lines", "[S]\r\na=1\r\n b = 2 \r\nc\r\n;x\r\n\r\n[T]\r\nd=4\r\n", {},
       K::kSection, "S", nullptr, nullptr, 0, 0, "a=1|b=2|c"},
      {"a section's quoted value as written", "[S]\r\na=\"1\"\r\n", {}, K::kSection, "S", nullptr, nullptr, 0, 0,
       "a=\"1\""},
      {"an empty section has no lines", "[S]\r\n[T]\r\na=1\r\n", {}, K::kSection, "S", nullptr, nullptr, 0, 0, ""},
      {"a missing section has no lines", "[T]\r\na=1\r\n", {}, K::kSection, "S", nullptr, nullptr, 0, 0, ""},
      {"the section names", "k=v\r\n[S]\r\n[ T ]\r\n[s]\r\n[U\r\n", {}, K::kSectionNames, nullptr, nullptr, nullptr, 0,
       0, "S|T|s"},
      {"writing a new file", nullptr, {{"S", "k", "v"}}, K::kString, "S", "k", "d", 260, 0, "v"},
      {"writing replaces a value", "[S]\r\nk=1\r\n", {{"s", "K", "2"}}, K::kString, "S", "k", "d", 260, 0, "2"},
      {"writing adds a key", "[S]\r\na=1\r\n[T]\r\n", {{"S", "b", "2"}}, K::kSection, "S", nullptr, nullptr, 0, 0,
       "a=1|b=2"},
      {"writing adds a section", "[T]\r\na=1\r\n", {{"S", "b", "2"}}, K::kSection, "S", nullptr, nullptr, 0, 0,
       "b=2"},
      {"writing keeps the other section", "[T]\r\na=1\r\n", {{"S", "b", "2"}}, K::kString, "T", "a", "d", 260, 0,
       "1"},
      {"writing replaces the first of two keys", "[S]\r\nk=1\r\nk=2\r\n", {{"S", "k", "3"}}, K::kSection, "S",
       nullptr, nullptr, 0, 0, "k=3|k=2"},
      {"writing an empty value", "[S]\r\nk=1\r\n", {{"S", "k", ""}}, K::kString, "S", "k", "d", 260, 0, ""},
      {"writing drops the value's blanks", nullptr, {{"S", "k", "  v "}}, K::kSection, "S", nullptr, nullptr, 0, 0,
       "k=v"},
      {"writing quotes as given", nullptr, {{"S", "k", "\"v\""}}, K::kString, "S", "k", "d", 260, 0, "v"},
      {"a null value deletes the key", "[S]\r\na=1\r\nk=2\r\nb=3\r\n", {{"S", "k", nullptr}}, K::kSection, "S",
       nullptr, nullptr, 0, 0, "a=1|b=3"},
      {"a null key deletes the section", "[S]\r\na=1\r\n[T]\r\nb=2\r\n", {{"S", nullptr, nullptr}}, K::kString, "S",
       "a", "d", 260, 0, "d"},
      {"deleting a section keeps the next", "[S]\r\na=1\r\n[T]\r\nb=2\r\n", {{"S", nullptr, nullptr}}, K::kString,
       "T", "b", "d", 260, 0, "2"},
      {"deleting a missing key", "[S]\r\na=1\r\n", {{"S", "x", nullptr}}, K::kSection, "S", nullptr, nullptr, 0, 0,
       "a=1"},
      {"writes in a row", nullptr, {{"S", "a", "1"}, {"T", "b", "2"}, {"S", "c", "3"}}, K::kSection, "S", nullptr,
       nullptr, 0, 0, "a=1|c=3"},
  };
  // The section-names case expects "S|T|s". "k=v" comes before any header, "[ T ]" loses its
  // blanks, "[s]" is listed apart from "[S]" although lookups treat them alike, and "[U" has no
  // ']', so it is no header.
  return cases;
}

}  // namespace kvl::test
