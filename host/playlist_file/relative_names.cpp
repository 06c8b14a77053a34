#include "host/playlist_file/relative_names.h"

#include <vector>

namespace kvl::zpl {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The characters of a full folder path that ".." never takes away: "C:\"
// or "\\server\share\"; 0 for a folder that is neither.
size_t RootLength(std::string_view folder) {
  if (folder.size() >= 3 && IsDriveLetter(folder[0]) && folder[1] == ':' && IsSeparator(folder[2])) return 3;
  if (folder.size() >= 2 && IsSeparator(folder[0]) && IsSeparator(folder[1])) {
    size_t pos = 2;
    for (int part = 0; part < 2 && pos < folder.size(); ++part) {
      while (pos < folder.size() && !IsSeparator(folder[pos])) ++pos;
      if (pos < folder.size()) ++pos;  // the separator after server and share
    }
    return pos;
  }
  return 0;
}

// One step of a path and the separator after it (0 for none).
struct Step {
  std::string_view text;
  char separator;
};

// The steps of a path as written: joined again they give the same bytes
// (empty steps and either separator kept), so that names are not changed
// beyond their "." and ".." steps.
std::vector<Step> Steps(std::string_view path) {
  std::vector<Step> steps;
  size_t begin = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsSeparator(path[i])) {
      steps.push_back({path.substr(begin, i - begin), path[i]});
      begin = i + 1;
    }
  }
  if (begin < path.size()) steps.push_back({path.substr(begin), '\0'});
  return steps;
}

// A name as Windows compares it.
std::string Folded(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '/') c = '\\';
  }
  return out;
}

std::string Key(std::string_view folder, std::string_view path) {
  std::string key = Folded(folder);
  if (!key.empty() && key.back() != '\\') key.push_back('\\');
  key.push_back('\0');
  key += Folded(path);
  return key;
}

}  // namespace

bool IsFolderRelative(std::string_view name) {
  if (name.empty() || IsSeparator(name[0])) return false;
  return !(name.size() >= 2 && IsDriveLetter(name[0]) && name[1] == ':');
}

std::optional<std::string> ResolveInFolder(std::string_view folder, std::string_view name, size_t capacity) {
  const size_t root = RootLength(folder);
  std::vector<Step> steps = Steps(folder.substr(root));
  if (!steps.empty() && steps.back().separator == '\0') steps.back().separator = '\\';
  for (const Step& step : Steps(name)) {
    if (step.text == ".") continue;
    if (step.text == "..") {
      // As the system does: empty steps (doubled separators) first, then
      // the folder before them.
      while (!steps.empty() && steps.back().text.empty()) steps.pop_back();
      if (!steps.empty() && steps.back().text != "..") {
        steps.pop_back();
        continue;
      }
      if (root != 0) continue;  // at the drive or the share: it stays there
      // Without a root nothing is known above the folder: the step is kept.
    }
    steps.push_back(step);
  }
  std::string path(folder.substr(0, root));
  for (const Step& step : steps) {
    path.append(step.text);
    if (step.separator != '\0') path.push_back(step.separator);
  }
  if (path.size() + 1 > capacity) return std::nullopt;
  return path;
}

void RelativeNames::Remember(std::string_view folder, std::string_view resolved, std::string_view written) {
  names_[Key(folder, resolved)] = std::string(written);
}

std::string RelativeNames::NameToWrite(std::string_view folder, std::string_view resourceName) const {
  auto found = names_.find(Key(folder, resourceName));
  return found != names_.end() ? found->second : std::string(resourceName);
}

std::string ResolveLoadedName(std::string_view folder, std::string_view name, size_t capacity,
                              RelativeNames* names) {
  if (folder.empty() || !IsFolderRelative(name)) return std::string(name);
  std::optional<std::string> resolved = ResolveInFolder(folder, name, capacity);
  if (!resolved) return std::string(name);
  if (names != nullptr) names->Remember(folder, *resolved, name);
  return *resolved;
}

}  // namespace kvl::zpl
