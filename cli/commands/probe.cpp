/*
 * Implements "probe". It checks for exactly one path, lets the host probe that file into an item
 * list, and prints one line per item. When asked, it then writes the list as a playlist. Printing
 * and saving both come before the empty-list check, so an empty result still reaches the save step
 * before exiting 1.
 */
#include <cstdio>

#include "cli/arg_parser.h"
#include "cli/cli_host.h"
#include "cli/playlist_option.h"
#include "cli/stdout_output.h"

namespace kvlcli {

namespace {

int Run(const Args& args);

}  // namespace

extern const Command kProbeCommand = {
    "probe", "probe FILE [--save-playlist OUT.zpl]",
    "Offers FILE to the resource plug-ins and each entry they list to the audio\n"
    "plug-ins, as adding a file to the playlist does, and prints one line per item\n"
    "found (tab-separated): audio type, resource type, resource data string, start,\n"
    "length, time in milliseconds (or N/A) and title. --save-playlist writes the\n"
    "items as a playlist file. Exits 1 when nothing is found.",
    &Run};

namespace {

int Run(const Args& args) {
  ParsedArgs parsed = ParseArgs(args, {kSavePlaylistOption});
  if (!parsed.error.empty()) return UsageError(kProbeCommand, parsed.error);
  if (parsed.positional.size() != 1) return UsageError(kProbeCommand, "Name one file.");
  std::string path = FullPath(parsed.positional[0]);
  CliHost host;
  ItemList items;
  // A failed probe exits 1 at once, with nothing printed or saved.
  if (!host.ProbeFile(path, items)) return 1;
  for (const PlaylistNode* node : items.Nodes()) PrintLine(ItemLine(node));
  // A failed save returns 1 even though the item lines are already on standard output.
  if (!SavePlaylistIfAsked(parsed, items, host.Program().iniPath)) return 1;
  if (items.Nodes().empty()) {
    std::fprintf(stderr, "No playable item found in %s\n", path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

}  // namespace kvlcli
