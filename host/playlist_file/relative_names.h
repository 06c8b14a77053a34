// Resource names that a playlist file gives relative to its own folder
// ("IMA_ADPCM.wav", "Sounds\BOOM.GRP", "..\Other\x.voc"). The loader
// resolves them once, against the playlist file's folder, so that a node
// keeps naming its file whatever the current folder becomes; the node then
// holds the full path. What a playlist writes does not change: saving into
// a folder writes a name as a playlist file in that folder gave it, so a
// playlist loaded and saved again writes the same lines. Platform-free.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kvl::zpl {

// Whether a resource name is relative to a folder: not empty, no drive
// ("C:"), not rooted ("\x", "/x") and not a UNC name ("\\server\share").
// A name rooted without a drive (what "[CD]\X.GRP" gives without a CD
// drive) and a drive-relative one ("C:x") are left as they are.
bool IsFolderRelative(std::string_view name);

// `name` taken relative to `folder` (a full path of a folder, ending in '\'
// or '/'): the steps "." dropped, each ".." taking back one folder but never
// the drive or the UNC share; every other byte stays as written. Nothing
// when the result would not fit `capacity` bytes with its terminating zero.
std::optional<std::string> ResolveInFolder(std::string_view folder, std::string_view name, size_t capacity);

// The names loaded relative to a folder, by that folder and the full path
// each resolved to; the writer asks for the text a playlist file in a
// folder gives a full path. Names compare as Windows compares them: ASCII
// letters in either case, '\' and '/' alike.
class RelativeNames {
 public:
  // A playlist file in `folder` named `resolved` as `written`.
  void Remember(std::string_view folder, std::string_view resolved, std::string_view written);
  // The name to write for `resourceName` into a playlist file in `folder`:
  // the one a playlist file in that folder gave it, else the name itself.
  std::string NameToWrite(std::string_view folder, std::string_view resourceName) const;
  size_t Size() const { return names_.size(); }

 private:
  std::unordered_map<std::string, std::string> names_;
};

// The loader's step for one line's resource name: a name relative to a
// folder becomes the full path in `folder` (remembered in `names` when
// given); any other name, and one whose full path would not fit
// `capacity`, stays as it is. An empty folder (the playlist's own could not
// be told) resolves nothing.
std::string ResolveLoadedName(std::string_view folder, std::string_view name, size_t capacity,
                              RelativeNames* names);

}  // namespace kvl::zpl
