#include <cstdio>

#include "cli/arg_parser.h"
#include "cli/cli_host.h"
#include "host/saving/pcm_wav_export.h"

namespace kvlcli {

namespace {

int Run(const Args& args);

}  // namespace

extern const Command kDecodeCommand = {
    "decode", "decode FILE -o OUT.wav [--item N]",
    "Finds the items of FILE as \"probe\" does, opens item N (from 1; default 1) as\n"
    "for playback and writes its PCM to OUT.wav as a RIFF WAVE file. OUT.wav is\n"
    "replaced only when the whole item was decoded.",
    &Run};

namespace {

int Run(const Args& args) {
  ParsedArgs parsed = ParseArgs(args, {"-o", "--item"});
  if (!parsed.error.empty()) return UsageError(kDecodeCommand, parsed.error);
  if (parsed.positional.size() != 1) return UsageError(kDecodeCommand, "Name one file.");
  auto out = parsed.Option("-o");
  if (!out) return UsageError(kDecodeCommand, "Name the output file with -o.");
  unsigned long item = 1;
  if (auto text = parsed.Option("--item")) {
    auto n = ParseCount(*text);
    if (!n) return UsageError(kDecodeCommand, "--item takes a number from 1.");
    item = *n;
  }
  std::string path = FullPath(parsed.positional[0]);
  CliHost host;
  ItemList items;
  if (!host.ProbeFile(path, items)) return 1;
  if (items.Nodes().empty()) {
    std::fprintf(stderr, "No playable item found in %s\n", path.c_str());
    return 1;
  }
  if (item > items.Nodes().size()) {
    std::fprintf(stderr, "%s has %zu item(s); there is no item %lu.\n", path.c_str(),
                 items.Nodes().size(), item);
    return 1;
  }
  return kvl::saving::DecodeNodeToPcmWav(nullptr, items.Nodes()[item - 1], FullPath(*out)) ? 0 : 1;
}

}  // namespace

}  // namespace kvlcli
