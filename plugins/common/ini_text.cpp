/*
 * Splits the text into lines that each keep their own ending, and answers every profile call by
 * scanning those lines. FindSection finds the first header of a name and the lines up to the next
 * header, and FindKey finds the first line of a key inside that span. Changes edit, insert or
 * erase whole entries of lines_, and Text() joins the BOM and every line with its ending again.
 */
#include "plugins/common/ini_text.h"

#include <cstdint>
#include <optional>

namespace kvl::common {
namespace {

constexpr size_t kNone = std::string_view::npos;

// The profile functions' blanks, the end-of-file character among them.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// A "[name]" line (the name up to the last ']'), or nothing.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  // The last ']' ends the name, so "[S] ; note" names S, while "[U", which has none, is no header.
  size_t close = line.rfind(']');
  if (close == kNone) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

struct Entry {
  std::string_view name;
  std::optional<std::string_view> value;  // none without '='
};

Entry ParseEntry(std::string_view line) {
  line = Trim(line);
  // Only the first '=' splits: "k=a=b" has the value "a=b". A ";k=v" line has the name ";k", so a
  // comment never matches a plain key such as k.
  size_t equals = line.find('=');
  if (equals == kNone) return {line, std::nullopt};
  return {Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

bool IsGap(std::string_view line) {
  line = Trim(line);
  return line.empty() || line.front() == ';';
}

std::string Truncated(std::string_view text, size_t size) {
  // A buffer of size characters keeps size - 1 of them: "abcdef" with 4 gives "abc", and a size of
  // 0 or 1 gives nothing.
  if (size == 0) return {};
  return std::string(text.substr(0, size - 1));
}

// One pair of matching quotes goes; when the buffer cuts the value, what
// it keeps loses its last character instead if the closing quote did not
// fit but the buffer reached it.
std::string Unquoted(std::string_view value, size_t size) {
  bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
  if (!quoted) return Truncated(value, size);
  std::string_view inner = value.substr(1);  // the closing quote still in
  std::string copy = Truncated(inner, size);
  // Traced with "\"abc\"": size 5 keeps "abc\"" and drops the quote, giving "abc". Size 4 keeps
  // "abc", but it reached the closing quote's place, so it drops 'c' and gives "ab". With
  // "\"abcdef\"" and size 4, the cut "abc" stays as it is.
  if (size >= inner.size() && !copy.empty()) copy.pop_back();
  return copy;
}

// Windows' integer reading: blanks, a sign, "0x", "0o" or "0b", digits of
// that base; the value wraps at 32 bits.
int LeadingNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && uint8_t(s[i]) <= ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  unsigned base = 10;
  // "0x" with nothing after it switches to base 16 but finds no digits, so it reads as 0.
  if (i + 1 < s.size() && s[i] == '0') {
    char p = Lower(s[i + 1]);
    base = p == 'x' ? 16 : p == 'o' ? 8 : p == 'b' ? 2 : 10;
    if (base != 10) i += 2;
  }
  uint32_t value = 0;
  for (; i < s.size(); ++i) {
    char c = Lower(s[i]);
    // Any character that is not a digit or a to f gets 99, which ends the number in every base.
    unsigned digit = c >= '0' && c <= '9' ? unsigned(c - '0') : c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10) : 99;
    if (digit >= base) break;
    value = value * base + digit;
  }
  // A minus sign negates in unsigned arithmetic: "-5" becomes 0xFFFFFFFB, which reads as -5.
  return int(negative ? 0u - value : value);
}

}  // namespace

IniText::IniText(std::string_view text) {
  // A UTF-8 byte order mark is kept, not read as part of the first line.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) {
    bom_ = kBom;
    text.remove_prefix(kBom.size());
  }
  while (!text.empty()) {
    size_t end = text.find('\n');
    Line line;
    if (end == kNone) {
      line.text = std::string(text);
      text = {};
    } else {
      // A "\r\n" or a lone "\n" becomes the line's ending; a '\r' anywhere else stays in the text,
      // where Trim counts it as a blank.
      size_t body = end > 0 && text[end - 1] == '\r' ? end - 1 : end;
      line.text = std::string(text.substr(0, body));
      line.ending = std::string(text.substr(body, end + 1 - body));
      text.remove_prefix(end + 1);
    }
    lines_.push_back(std::move(line));
  }
}

IniText::Span IniText::FindSection(std::string_view section) const {
  section = Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::optional<std::string_view> name = SectionName(lines_[i].text);
    if (!name || !SameName(*name, section)) continue;
    size_t end = i + 1;
    while (end < lines_.size() && !SectionName(lines_[end].text)) ++end;
    // The span runs to the next header of any name, or to the end, so blank lines and comments
    // before the next section belong to this one.
    return {i, i + 1, end};
  }
  return {kNone, kNone, kNone};
}

size_t IniText::FindKey(const Span& span, std::string_view key) const {
  if (span.begin == kNone) return kNone;
  key = Trim(key);
  for (size_t i = span.begin; i < span.end; ++i) {
    // Lines without '=' match too, so GetString gives the fallback for a bare "k", and SetString
    // rewrites that line.
    if (SameName(ParseEntry(lines_[i].text).name, key)) return i;
  }
  return kNone;
}

std::string IniText::GetString(std::string_view section, std::string_view key, const char* fallback,
                               size_t size) const {
  size_t at = FindKey(FindSection(section), key);
  if (at != kNone) {
    Entry entry = ParseEntry(lines_[at].text);
    if (entry.value) return Unquoted(*entry.value, size);
  }
  std::string_view text = fallback != nullptr ? fallback : "";
  while (text.size() > 1 && text.back() == ' ') text.remove_suffix(1);
  return Truncated(text, size);
}

int IniText::GetInt(std::string_view section, std::string_view key, int fallback) const {
  // A quoted value is unquoted first, so "\" 12\"" gives " 12", and LeadingNumber skips the blank
  // and reads 12.
  std::string text = GetString(section, key, "", 30);
  return text.empty() ? fallback : LeadingNumber(text);
}

std::vector<std::string> IniText::SectionLines(std::string_view section) const {
  Span span = FindSection(section);
  std::vector<std::string> out;
  if (span.begin == kNone) return out;
  for (size_t i = span.begin; i < span.end; ++i) {
    Entry entry = ParseEntry(lines_[i].text);
    // A blank line has an empty name and no value; "=x" has a value and is kept.
    if (entry.name.empty() && !entry.value) continue;
    if (!entry.name.empty() && entry.name.front() == ';') continue;
    std::string line(entry.name);
    if (entry.value) line += "=" + std::string(*entry.value);
    out.push_back(std::move(line));
  }
  return out;
}

std::vector<std::string> IniText::SectionNames() const {
  std::vector<std::string> names;
  for (const Line& line : lines_) {
    if (std::optional<std::string_view> name = SectionName(line.text)) names.emplace_back(*name);
  }
  return names;
}

std::string IniText::NewLineEnding() const {
  for (const Line& line : lines_) {
    if (!line.ending.empty()) return line.ending;
  }
  return "\r\n";
}

void IniText::SetString(std::string_view section, std::string_view key, const char* value) {
  Span span = FindSection(section);
  size_t at = FindKey(span, key);
  if (value == nullptr) {
    // Only the key's first line goes; a section left empty keeps its header.
    if (at != kNone) lines_.erase(lines_.begin() + std::ptrdiff_t(at));
    return;
  }
  std::string_view written = Trim(value);
  if (at != kNone) {
    // The name keeps its spelling from the file (writing "K" over "k" leaves "k"); blanks around
    // the line are dropped.
    lines_[at].text = std::string(ParseEntry(lines_[at].text).name) + "=" + std::string(written);
    return;
  }
  std::string ending = NewLineEnding();
  Line entry{std::string(Trim(key)) + "=" + std::string(written), ending};
  if (span.begin == kNone) {
    // A last line without an ending first gets one, or the new header would be joined to it.
    if (!lines_.empty() && lines_.back().ending.empty()) lines_.back().ending = ending;
    lines_.push_back({"[" + std::string(Trim(section)) + "]", ending});
    lines_.push_back(std::move(entry));
    return;
  }
  // After the section's last key: the blank lines and comments after it
  // lead to the next section.
  size_t after = span.end;
  while (after > span.begin && IsGap(lines_[after - 1].text)) --after;
  // In "[S]\r\na=1\r\n\r\n[T]" the blank line is a gap, so "b=2" goes straight after "a=1"; a
  // section of only gaps gets the key right after its header.
  if (after > 0 && lines_[after - 1].ending.empty()) lines_[after - 1].ending = ending;
  lines_.insert(lines_.begin() + std::ptrdiff_t(after), std::move(entry));
}

void IniText::DeleteSection(std::string_view section) {
  Span span = FindSection(section);
  if (span.header == kNone) return;
  // Erases the header and the lines after it up to the next header, comments included; a later
  // section of the same name stays.
  lines_.erase(lines_.begin() + std::ptrdiff_t(span.header), lines_.begin() + std::ptrdiff_t(span.end));
}

std::string IniText::Text() const {
  std::string text = bom_;
  // With no changes, this gives back the text the constructor was given, byte for byte.
  for (const Line& line : lines_) text += line.text + line.ending;
  return text;
}

}  // namespace kvl::common
