/*
 * Implements "scan". Conversion options are validated first. Then every argument goes through one
 * FileScanner whose collector appends to a shared ItemList, and directories reach the same
 * per-file lambda through WalkDirectory. After all inputs it prints the total, optionally saves a
 * playlist and converts the gathered items. The exit status combines missing inputs, an empty
 * result and conversion failures.
 */
#include <cstdio>

#include "cli/arg_parser.h"
#include "cli/cli_host.h"
#include "platform/files.h"
#include "cli/convert_batch.h"
#include "cli/playlist_option.h"
#include "cli/stdout_output.h"
#include "host/plugins/host_settings.h"
#include "host/plugins/node_opening.h"
#include "host/plugins/reporting.h"
#include "host/scanning/directory_walk.h"
#include "host/scanning/file_scanner.h"

namespace kvlcli {

namespace {

int Run(const Args& args);

}  // namespace

extern const Command kScanCommand = {
    "scan", "scan FILE|DIR... [--no-recurse] [--save-playlist OUT.zpl] [--convert DIR [--tag N|NAME] [--raw]]",
    "Searches each FILE for audio items stored inside it, as \"Scan File(s)\" does:\n"
    "every member the resource plug-ins list is read in 64000-byte blocks and\n"
    "searched for the audio plug-ins' ID strings, and each hit is verified by its\n"
    "plug-in. A DIR is walked with its subdirectories (not with --no-recurse), as\n"
    "\"Scan Directory\" does. Prints one line per item found, as probe does, then\n"
    "\"Found N files.\" or \"Found no files.\". --save-playlist writes the items\n"
    "as a playlist file. --convert writes every item found into DIR as\n"
    "\"convert -o DIR\" does (with its --tag, --raw, --overwrite and --quiet),\n"
    "then prints its summary. Exits 1 when nothing is found or an item failed.",
    &Run};

namespace {

int Run(const Args& args) {
  // "--convert" and "--tag" are read later as values; the second list's names are read only as
  // present or absent.
  ParsedArgs parsed = ParseArgs(args, {kSavePlaylistOption, "--convert", "--tag"},
                                {"--no-recurse", "--raw", "--overwrite", "--quiet"});
  if (!parsed.error.empty()) return UsageError(kScanCommand, parsed.error);
  if (parsed.positional.empty()) return UsageError(kScanCommand, "Name at least one file.");
  std::string error;
  std::optional<ConvertOptions> convert;
  // Converting options are checked before the host exists, so a bad --tag, or --tag with --raw,
  // stops the run before any scanning.
  if (parsed.Option("--convert")) {
    convert = ReadConvertOptions(parsed, "--convert", error);
    if (!convert) return UsageError(kScanCommand, error);
  }
  CliHost host;
  ItemList items;
  kvl::scan::ScanProgress quiet;
  // Counts the items already printed. The lambda prints only nodes appended since its last call,
  // so each item prints once, right after the file that yielded it.
  size_t printed = 0;
  kvl::scan::FileScanner scanner(host.Plugins(), kvl::host::ReadProbeSettings(host.Program().iniPath), quiet,
                                 host.Collector(items));
  auto scanFile = [&](const std::string& path) {
    DWORD found = scanner.ScanFile(path.c_str());
    for (; printed < items.Nodes().size(); ++printed) PrintLine(ItemLine(items.Nodes()[printed]));
    return found;
  };
  DWORD total = 0;
  bool failed = false;
  for (const std::string& arg : parsed.positional) {
    std::string path = FullPath(arg);
    kvl::platform::PathKind kind = kvl::platform::KindOf(path.c_str());
    // A missing input is reported and marks the run failed, but the remaining inputs are still
    // scanned.
    if (kind == kvl::platform::PathKind::kMissing) {
      kvl::host::ReportError(kvl::host::Format("Cannot open file: %s", path.c_str()), nullptr);
      failed = true;
    } else if (kind == kvl::platform::PathKind::kDirectory) {
      // The walk calls scanFile for every file it meets, and its returned count adds to the total.
      total += kvl::scan::WalkDirectory(path, !parsed.Option("--no-recurse"), quiet, scanFile);
    } else {
      total += scanFile(path);
    }
  }
  std::printf("%s\n", kvl::scan::FoundFilesText(total).c_str());
  if (total == 0) std::fprintf(stderr, "No playable item found by scanning.\n");
  if (!SavePlaylistIfAsked(parsed, items, host.Program().iniPath)) return 1;
  int converted = 0;
  if (convert) {
    std::vector<BatchItem> batch;
    // The label reads as the resource name, " at ", then the start offset, e.g. "x.grp at 4096";
    // it prefixes failure and damage lines in the summary.
    for (PlaylistNode* node : items.Nodes()) batch.push_back({node, node->ResourceName + std::string(" at ") +
                                                                        std::to_string(node->Start)});
    converted = ConvertItems(batch, *convert);
  }
  // Example: two inputs with one missing, 3 items found and all converted still exits 1, because
  // failed is set.
  return failed || total == 0 || converted != 0 ? 1 : 0;
}

}  // namespace

}  // namespace kvlcli
