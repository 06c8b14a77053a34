/*
 * Loads one playlist through CliHost::LoadPlaylist and prints each node's ItemLine, one line per
 * node. The exit code is 1 only when the playlist cannot be loaded.
 */
#include <cstdio>

#include "cli/arg_parser.h"
#include "cli/cli_host.h"
#include "cli/stdout_output.h"

namespace kvlcli {

namespace {

int Run(const Args& args);

}  // namespace

extern const Command kListCommand = {
    "list", "list FILE.zpl",
    "Loads a playlist file as KVL does (the [CD] marker per the [Playlist]\n"
    "settings) and prints one line per node, as probe does. Exits 1 when the\n"
    "file cannot be read.",
    &Run};

namespace {

int Run(const Args& args) {
  ParsedArgs parsed = ParseArgs(args, {});
  if (!parsed.error.empty()) return UsageError(kListCommand, parsed.error);
  if (parsed.positional.size() != 1) return UsageError(kListCommand, "Name one playlist file.");
  CliHost host;
  ItemList items;
  // A playlist that loads but has no nodes prints nothing and exits 0.
  if (!host.LoadPlaylist(FullPath(parsed.positional[0]), items)) return 1;
  for (const PlaylistNode* node : items.Nodes()) PrintLine(ItemLine(node));
  return 0;
}

}  // namespace

}  // namespace kvlcli
