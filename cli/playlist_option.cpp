/*
 * Writes the items a command found as a playlist file when --save-playlist was given, with
 * settings read from the INI; without the option it reports success.
 */
#include "cli/playlist_option.h"

#include "host/playlist_file/playlist_file.h"

namespace kvlcli {

bool SavePlaylistIfAsked(const ParsedArgs& parsed, const ItemList& items, const std::string& iniPath) {
  std::optional<std::string> out = parsed.Option(kSavePlaylistOption);
  if (!out) return true;
  kvl::zpl::PlaylistFileProgress quiet;
  return kvl::zpl::SavePlaylistFile(FullPath(*out), items.Nodes(), kvl::zpl::ReadPlaylistFileSettings(iniPath),
                                    quiet) == kvl::zpl::SaveResult::kSaved;
}

}  // namespace kvlcli
