/*
 * Maps a resource plug-in to one of the four frame archive formats by its type name, and reads the
 * plug-in's AddIndex setting through the shared option loader.
 */
#include "cli/frame_archive.h"

#include <cstring>
#include <span>

#include "plugins/common/plugin_options.h"
#include "plugins/resource/cluarc/clu_format.h"
#include "plugins/resource/dsndarc/dsnd_format.h"
#include "plugins/resource/grparc/grp_format.h"
#include "plugins/resource/wadarc/wad_format.h"

namespace kvlcli {

const kvl::archive::ArchiveFormat* FrameFormatOf(const ResourceFilePlugin* plugin) {
  const struct {
    const char* type;
    const kvl::archive::ArchiveFormat& format;
  } known[] = {{"GRP", kvl::archive::kGrpFormat},
               {"WAD", kvl::archive::kWadFormat},
               {"DSND", kvl::archive::kDsndFormat},
               {"CLU", kvl::archive::kCluFormat}};
  // A null plug-in or type name yields null; names match exactly, so "grp" finds nothing.
  if (plugin == nullptr || plugin->TypeName == nullptr) return nullptr;
  for (const auto& k : known) {
    // Returns the address of the global format the entry refers to, not of the local table, so it
    // outlives the call.
    if (std::strcmp(plugin->TypeName, k.type) == 0) return &k.format;
  }
  return nullptr;
}

bool AddIndexOf(const ResourceFilePlugin& plugin) {
  static constexpr kvl::common::OptionSpec kAddIndex[] = {{"AddIndex", true, 0}};
  // Starts from the spec's default, which stays in place unless LoadOptions writes the one-element
  // span.
  long value = kAddIndex[0].Default();
  kvl::common::LoadOptions({kAddIndex, std::span<long>(&value, 1)}, plugin.IniPath, plugin.Description);
  // Any nonzero value counts as on.
  return value != 0;
}

}  // namespace kvlcli
