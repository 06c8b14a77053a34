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
  auto item = ItemNumber(parsed);
  if (!item) return UsageError(kDecodeCommand, "--item takes a number from 1.");
  std::string path = FullPath(parsed.positional[0]);
  CliHost host;
  ItemList items;
  PlaylistNode* node = host.ProbeItem(path, *item, items);
  if (node == nullptr) return 1;
  return kvl::saving::DecodeNodeToPcmWav(nullptr, node, FullPath(*out)) ? 0 : 1;
}

}  // namespace

}  // namespace kvlcli
