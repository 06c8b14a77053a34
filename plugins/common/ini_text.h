// The text of a settings file ("KVL.ini") read and changed with the rules
// of the system's private-profile functions, for builds that have none:
// "[Section]" lines and "key=value" lines, names compared in any letter
// case with the blanks around them ignored, only the first section of a
// name and the first key of a name seen, values read without the blanks
// around them and without one pair of enclosing quotes. A change touches
// only its own line: every other line, comment and blank line stays as it
// was, in its place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kvl::common {

class IniText {
 public:
  explicit IniText(std::string_view text = {});

  // GetPrivateProfileString: the value (enclosing quotes removed) or, when
  // the key has none, `fallback` without its trailing spaces (null reads as
  // empty), as a buffer of `size` characters holds it (size - 1 of them).
  std::string GetString(std::string_view section, std::string_view key, const char* fallback, size_t size) const;

  // GetPrivateProfileInt: the number the value starts with (decimal, or
  // hexadecimal after "0x"), 0 when it starts with none; `fallback` when
  // the value is empty or missing.
  int GetInt(std::string_view section, std::string_view key, int fallback) const;

  // GetPrivateProfileSection: the section's lines as "key=value" (the value
  // as written) or "key", without comments (';') and blank lines.
  std::vector<std::string> SectionLines(std::string_view section) const;

  // GetPrivateProfileSectionNames: every section's name, in file order.
  std::vector<std::string> SectionNames() const;

  // WritePrivateProfileString: sets the key (its first line, or a new line
  // after the section's last key; a new section goes at the end) to the
  // value without its blanks. A null value deletes the key's line.
  void SetString(std::string_view section, std::string_view key, const char* value);

  // WritePrivateProfileString with a null key: deletes the section's
  // header and every line up to the next section.
  void DeleteSection(std::string_view section);

  // The whole text with its changes.
  std::string Text() const;

 private:
  struct Line {
    std::string text;
    std::string ending;  // "\r\n", "\n" or nothing for the last line
  };

  // The lines [begin, end) of the first section of the name (after its
  // header); begin is npos when there is none.
  struct Span {
    size_t header, begin, end;
  };
  Span FindSection(std::string_view section) const;
  size_t FindKey(const Span& span, std::string_view key) const;
  std::string NewLineEnding() const;

  std::string bom_;
  std::vector<Line> lines_;
};

}  // namespace kvl::common
