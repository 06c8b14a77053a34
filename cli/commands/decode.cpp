#include <cstdio>

#include "cli/arg_parser.h"
#include "cli/cli_host.h"
#include "host/saving/wav_converter.h"

namespace kvlcli {

namespace {

int Run(const Args& args);

}  // namespace

extern const Command kDecodeCommand = {
    "decode", "decode FILE|LIST.zpl -o OUT.wav [--item N]",
    "Finds the items of FILE as \"probe\" does (or loads the playlist LIST.zpl),\n"
    "opens item N (from 1; default 1) as for playback and writes its PCM to\n"
    "OUT.wav as a RIFF WAVE file, as \"Convert File(s)\" does with PCM. OUT.wav\n"
    "is replaced only when the whole item was decoded.",
    &Run};

namespace {

PlaylistNode* PlaylistItem(CliHost& host, const std::string& path, unsigned long item, ItemList& items) {
  if (!host.LoadPlaylist(path, items)) return nullptr;
  if (item > items.Nodes().size()) {
    std::fprintf(stderr, "%s has %zu item(s); there is no item %lu.\n", path.c_str(), items.Nodes().size(), item);
    return nullptr;
  }
  return items.Nodes()[item - 1];
}

int Run(const Args& args) {
  ParsedArgs parsed = ParseArgs(args, {"-o", "--item"});
  if (!parsed.error.empty()) return UsageError(kDecodeCommand, parsed.error);
  if (parsed.positional.size() != 1) return UsageError(kDecodeCommand, "Name one file.");
  auto out = parsed.Option("-o");
  if (!out) return UsageError(kDecodeCommand, "Name the output file with -o.");
  auto item = ItemNumber(parsed);
  if (!item) return UsageError(kDecodeCommand, "--item takes a number from 1.");
  std::string path = FullPath(parsed.positional[0]);
  CliHost host;
  ItemList items;
  PlaylistNode* node = IsPlaylistPath(path) ? PlaylistItem(host, path, *item, items)
                                            : host.ProbeItem(path, *item, items);
  if (node == nullptr) return 1;
  auto outcome = kvl::saving::ConvertNodeToWav(nullptr, node, FullPath(*out), 1);
  return outcome == kvl::saving::SaveOutcome::kSaved ? 0 : 1;
}

}  // namespace

}  // namespace kvlcli
