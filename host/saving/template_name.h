// File names built from a file-name template (directory, title, extension)
// for saving and converting playlist items. Platform-free.
//
// The title "<AFTitle>" stands for the file-name part of the item's audio
// title, "<RFTitle>" for that of its resource file name; any other title is
// used as written. Text taken from an item is made one safe file-name
// component, so a built name always stays inside the template's directory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kvl::saving {

inline constexpr const char* kAudioTitleTag = "<AFTitle>";
inline constexpr const char* kResourceTitleTag = "<RFTitle>";
inline constexpr const char* kDefaultExtensionTag = "<Default>";
inline constexpr int64_t kNoNumber = -1;

struct TemplateItem {
  std::string_view audioTitle;    // the node's AudioTitle
  std::string_view resourceName;  // the node's ResourceName
};

// directory (ends in '\' unless empty), title, then: when `extension` is
// given, the title's last extension removed, the number as four or more
// zero-padded digits (none for kNoNumber), and the extension with a leading
// '.' unless it is "<Default>". A title that becomes empty or unsafe is
// made safe ("_" for an empty one).
std::string BuildTemplateName(const TemplateItem& item, int64_t number, std::string_view directory,
                              std::string_view title, const std::string* extension);

// `directory` with a trailing '\' unless it is empty or already ends in one.
std::string TemplateDirectory(std::string_view directory);

// A stored extension: "<Default>" and "" unchanged, anything else with a
// leading '.'.
std::string TemplateExtension(std::string_view extension);

// The first extension of a dialog filter (pairs of zero-terminated texts):
// ".wav" for "Waves (*.wav)\0*.wav;*.wave\0"; empty when the first pattern
// has none or is "*.*".
std::string FirstFilterExtension(std::string_view filter);

// `name` with `extension` appended when it has no '.' after its last '\' or '/'.
std::string WithExtensionIfNone(const std::string& name, std::string_view extension);

// Numbering shared by every file of one multi-file run.
class NameCounter {
 public:
  void Reset() { count_ = 0; }
  // The first name of the template for which `exists` is false: with the
  // title "<AFTitle>" the bare title first, otherwise (and on collisions)
  // the next number of the run. The filter's extension is appended to a
  // name without one.
  std::string FreeName(const TemplateItem& item, const std::string& directory, const std::string& title,
                       const std::string& extension, std::string_view filterExtension,
                       const std::function<bool(const std::string&)>& exists);

 private:
  int64_t count_ = 0;
};

}  // namespace kvl::saving
