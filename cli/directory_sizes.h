// Sizes of an archive's listed members read from its directory, with the
// archive frame's own lookup (the one Open runs), for the archive types
// built on that frame: listing a large archive then reads its directory
// once instead of opening every member.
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
