/*
 * Implements the "plugins" command. It accepts no arguments, builds a host, and walks the audio
 * and resource plug-in lists as linked entries. A single template prints both descriptor types, so
 * each entry becomes one line of three tab-separated fields.
 */
#include <cstdio>

#include "cli/arg_parser.h"
#include "cli/cli_host.h"

namespace kvlcli {

namespace {

int Run(const Args& args);

}  // namespace

extern const Command kPluginsCommand = {
    "plugins", "plugins",
    "Lists the loaded plug-ins, audio plug-ins first, one line each: description,\n"
    "version text and file name, as the options dialog shows them.",
    &Run};

namespace {

template <typename Descriptor>
void PrintEntry(const kvl::host::PluginEntry* entry, const Descriptor* d) {
  // A null description or version text prints as an empty field, so every line keeps exactly three
  // tab-separated fields.
  std::printf("%s\t%s\t%s\n", d->Description != nullptr ? d->Description : "",
              d->VersionText != nullptr ? d->VersionText : "", entry->FileName);
}

int Run(const Args& args) {
  ParsedArgs parsed = ParseArgs(args, {});
  if (!parsed.error.empty() || !parsed.positional.empty()) {
    // An empty parse error with positional words left means only surplus words were given, hence
    // the fixed message.
    return UsageError(kPluginsCommand, parsed.error.empty() ? "Too many arguments." : parsed.error);
  }
  CliHost host;
  const auto& audio = host.Plugins().AudioPlugins();
  const auto& resource = host.Plugins().ResourcePlugins();
  for (auto* e = audio.Head; e != nullptr; e = e->Next) PrintEntry(e, e->Audio());
  for (auto* e = resource.Head; e != nullptr; e = e->Next) PrintEntry(e, e->Resource());
  // Exits 1 when either list is empty, even if the other list printed lines.
  return audio.Empty() || resource.Empty() ? 1 : 0;
}

}  // namespace

}  // namespace kvlcli
