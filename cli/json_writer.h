// A JSON document written as text: objects, arrays, strings, numbers, null.
// Strings are taken as UTF-8; control characters are escaped and bytes that
// do not form valid UTF-8 become U+FFFD, so the document is always valid
// JSON whatever bytes a file name or data string holds. Platform-free.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvlcli {

// The text as a quoted JSON string.
std::string JsonString(std::string_view text);

// Writes one document with two-space indentation. Inside an object every
// value is preceded by Key(); the writer adds commas and line breaks.
class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view name);
  JsonWriter& String(std::string_view text);
  JsonWriter& Number(int64_t value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  // The document so far, ended by a line break once the outermost value is
  // closed.
  const std::string& Text() const { return text_; }

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);
  void NewLine();

  struct Level {
    bool empty = true;
  };
  std::string text_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

}  // namespace kvlcli
