// Sizes of the members a frame archive plug-in listed itself (list-members
// with --ask), read from the archive's directory with the frame's own
// lookup (the one Open runs): the directory is read once instead of
// opening every member.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "plugin/kvl_plugin.h"

namespace kvlcli {

class DirectorySizes {
 public:
  // Reads the directory of `path` when `plugin` is one of the frame's
  // archive types and the file is of its format.
  DirectorySizes(const ResourceFilePlugin* plugin, const std::string& path);
  ~DirectorySizes();

  // Whether sizes come from the directory; otherwise members are opened.
  bool Known() const;
  // The size Open would give the member, or -1 when Open would not find it.
  long long SizeOf(const std::string& member) const;

 private:
  struct Directory;
  std::unique_ptr<Directory> d_;
};

}  // namespace kvlcli
