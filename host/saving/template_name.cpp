/*
 * Builds output names from a template: the directory with a trailing backslash, a title (a tag
 * choosing the item's audio title or resource name, or literal text), an optional number of at
 * least four digits, and an extension. Every outside piece passes through SafeFileNameComponent,
 * so the name stays one component. NameCounter::FreeName builds numbered candidates until the
 * `exists` callback reports one free.
 */
#include "host/saving/template_name.h"

#include <cstdio>

#include "host/plugins/text_fields.h"
#include "host/saving/safe_file_name.h"

namespace kvl::saving {
namespace {

std::string SafeOrEmpty(std::string_view text) { return text.empty() ? std::string() : SafeFileNameComponent(text); }

std::string TitleText(const TemplateItem& item, std::string_view title) {
  // Only the file-name part of the stored name is used, so directories in it never reach the
  // result.
  if (title == kAudioTitleTag) return SafeOrEmpty(host::FileNamePart(item.audioTitle));
  if (title == kResourceTitleTag) return SafeOrEmpty(host::FileNamePart(item.resourceName));
  return SafeOrEmpty(title);
}

void RemoveLastExtension(std::string& path, size_t nameStart) {
  size_t dot = path.rfind('.');
  // A dot before nameStart belongs to the directory and is never cut.
  if (dot != std::string::npos && dot >= nameStart) path.erase(dot);
}

std::string NumberText(int64_t number) {
  char text[24];
  // 7 gives "0007"; 12345 keeps all five digits.
  std::snprintf(text, sizeof text, "%04lld", static_cast<long long>(number));
  return text;
}

// Extensions are typed by the user; separators in one would leave the name.
std::string SafeExtension(std::string_view extension) {
  std::string text = TemplateExtension(extension);
  // Empty text and a bare "." stay; otherwise the part after the dot is made safe, "a/b" giving
  // ".a_b".
  return text.size() <= 1 ? text : "." + SafeFileNameComponent(std::string_view(text).substr(1));
}

}  // namespace

std::string TemplateDirectory(std::string_view directory) {
  return directory.empty() ? std::string() : host::WithTrailingBackslash(directory);
}

std::string TemplateExtension(std::string_view extension) {
  if (extension.empty() || extension == kDefaultExtensionTag || extension.front() == '.') {
    return std::string(extension);
  }
  return "." + std::string(extension);
}

std::string BuildTemplateName(const TemplateItem& item, int64_t number, std::string_view directory,
                              std::string_view title, const std::string* extension) {
  std::string path = TemplateDirectory(directory);
  const size_t nameStart = path.size();
  path += TitleText(item, title);
  if (extension != nullptr) RemoveLastExtension(path, nameStart);
  if (number != kNoNumber) path += NumberText(number);
  // Removing the extension can leave only dots ("..a" gives "."), which
  // would name the directory itself or its parent.
  while (path.size() > nameStart && (path.back() == '.' || path.back() == ' ')) path.pop_back();
  if (path.size() == nameStart) path += "_";
  // The default tag adds no extension.
  if (extension != nullptr && *extension != kDefaultExtensionTag) path += SafeExtension(*extension);
  return path;
}

std::string FirstFilterExtension(std::string_view filter) {
  // The filter holds a description, a NUL and patterns: "Wave\0*.wav;*.wave\0" gives ".wav", while
  // ".*" or a wildcard extension gives empty.
  size_t end = filter.find('\0');
  if (end == std::string_view::npos) return {};
  std::string_view pattern = filter.substr(end + 1);
  pattern = pattern.substr(0, pattern.find_first_of(std::string_view(";\0", 2)));
  size_t dot = pattern.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string_view extension = pattern.substr(dot);
  if (extension == ".*" || extension.find_first_of("*?") != std::string_view::npos) return {};
  return std::string(extension);
}

std::string WithExtensionIfNone(const std::string& name, std::string_view extension) {
  size_t slash = name.find_last_of("\\/");
  size_t dot = name.rfind('.');
  // A dot counts only after the last separator.
  bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return hasExtension ? name : name + std::string(extension);
}

std::string NameCounter::FreeName(const TemplateItem& item, const std::string& directory, const std::string& title,
                                  const std::string& extension, std::string_view filterExtension,
                                  const std::function<bool(const std::string&)>& exists) {
  for (bool first = true;; first = false) {
    ++count_;
    int64_t number = count_;
    // With the audio title tag the first try has no number and uses no count: from count_ 0 it
    // tries "title", then "title0001".
    if (first && title == kAudioTitleTag) {
      --count_;
      number = kNoNumber;
    }
    std::string path =
        WithExtensionIfNone(BuildTemplateName(item, number, directory, title, &extension), filterExtension);
    // count_ persists across calls, so later items continue the numbering.
    if (!exists(path)) return path;
  }
}

}  // namespace kvl::saving
