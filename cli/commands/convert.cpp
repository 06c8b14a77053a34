/*
 * Implements convert. Each positional input is a directory to walk, or a file or playlist. A
 * Collector turns each input into labelled batch entries, while one ItemList takes ownership of
 * all their nodes. With --all, a FileScanner finds items stored inside files and adds those that
 * adding did not already find; --item keeps only that item of each file. Argument checks run
 * before the host starts, and ConvertItems then converts the batch, reports the failures and gives
 * the exit code.
 */
#include <cstdio>
#include <set>

#include "cli/arg_parser.h"
#include "cli/cli_host.h"
#include "platform/files.h"
#include "cli/convert_batch.h"
#include "host/plugins/host_settings.h"
#include "host/plugins/reporting.h"
#include "host/scanning/directory_walk.h"
#include "host/scanning/file_scanner.h"

namespace kvlcli {

namespace {

int Run(const Args& args);

}  // namespace

extern const Command kConvertCommand = {
    "convert",
    "convert INPUT... [-o DIR|TEMPLATE] [--tag N|NAME] [--item N | --all] [--raw] [--overwrite] [--quiet]",
    "Converts the items of each INPUT to RIFF WAVE files, as \"Convert File(s)\"\n"
    "does. An INPUT is a file or an archive (the items adding it finds), a\n"
    "directory (walked with its subdirectories) or a .zpl playlist (its items,\n"
    "scanned ones included). --item N takes only item N of each file; --all\n"
    "also scans each file for items stored inside it (bank sounds, embedded\n"
    "sounds) and converts those as well.\n"
    "\n"
    "-o names the output directory (default: the current one), or a file-name\n"
    "template such as out\\track.wav or out\\<RFTitle>.wav: <AFTitle> is the\n"
    "item's title, <RFTitle> its resource file's name; a title other than\n"
    "<AFTitle> is numbered 0001, 0002... Names already taken get the next\n"
    "number unless --overwrite is given; missing directories are created.\n"
    "--tag picks the wave format by number (1 = PCM, 0x11, 2...) or by the\n"
    "codec's name (\"IMA ADPCM\"); the default is PCM. --raw saves each item's\n"
    "bytes unchanged instead, with its plug-in's extension.\n"
    "\n"
    "Prints each file written, then \"Converted N, skipped N, failed N, damaged\n"
    "N.\" and a line per failure and per damaged item. An input that cannot be\n"
    "read or holds no item counts as failed. A damaged item is one whose file\n"
    "(or archive member) ends before the item does: what there is gets\n"
    "converted, and a warning line says \"...: the file ends N bytes before the\n"
    "item does\". A progress line is shown on a console unless --quiet is\n"
    "given. A failed item leaves no file and keeps an existing file of that\n"
    "name; the input files of the run are never replaced, even with\n"
    "--overwrite (their names get a number). A WAVE file cannot pass 4 GB: a\n"
    "longer item fails. Exits 1 when any item failed.",
    &Run};

namespace {

// items owns every node that batch points to, so it must outlive the conversion.
struct Collected {
  ItemList items;
  std::vector<BatchItem> batch;
  std::vector<std::string> failures;  // inputs that gave no item: "path: reason"
};

// E.g. input "a.bin", index 1 and count 3 give "a.bin item 2", while a count of 1 gives just
// "a.bin".
std::string Label(const std::string& input, size_t index, size_t count) {
  return count > 1 ? input + " item " + std::to_string(index + 1) : input;
}

// The key that tells an item found by scanning from one adding found.
std::string ItemKey(const PlaylistNode* node) {
  // Two nodes with the same resource name, data string, start and length get the same key and
  // count as one item.
  return kvl::host::Format("%s|%s|%lu|%lu", node->ResourceName, node->ResourceDataString,
                           static_cast<unsigned long>(node->Start), static_cast<unsigned long>(node->Length));
}

class Collector {
 public:
  // quiet_ and scanned_ are declared before scanner_, so they exist when scanner_ is built with
  // them. An invalid --item falls back to 1, but Run refuses one before this point, and pickItem_
  // decides whether item_ is used.
  Collector(CliHost& host, const ParsedArgs& parsed, Collected& out)
      : host_(host), out_(out), all_(parsed.Option("--all").has_value()), item_(ItemNumber(parsed).value_or(1)),
        pickItem_(parsed.Option("--item").has_value()),
        scanner_(host.Plugins(), kvl::host::ReadProbeSettings(host.Program().iniPath), quiet_,
                 host.Collector(scanned_)) {}

  // A file named on the command line (`named`) is a failure when it holds
  // no item; files met in a directory are passed over quietly.
  DWORD File(const std::string& path, bool named) {
    ItemList found;
    // Playlists are recognised only for named inputs; a .zpl met in a directory is probed like any
    // other file.
    bool playlist = named && IsPlaylistPath(path);
    // Recording catches the host's message so that the failure line can carry the reason.
    ScopedRecording recording;
    if (playlist ? !host_.LoadPlaylist(path, found) : !host_.ProbeFile(path, found)) {
      std::string reason = recording.Last();
      return Fail(path, reason.empty() ? kvl::host::Format("Cannot open file: %s", path.c_str()) : reason);
    }
    // A copy, so nodes can gain scanned items or be cut down without changing found.
    std::vector<PlaylistNode*> nodes = found.Nodes();
    // Scanned items are added before the empty check, so a named file holding only scanned items
    // is not a failure.
    if (all_ && !playlist) AddScanned(path, nodes);
    if (named && nodes.empty()) {
      std::string reason = kvl::host::Format("No playable item found in %s", path.c_str());
      std::fprintf(stderr, "%s\n", reason.c_str());
      return Fail(path, reason);
    }
    // An out-of-range --item is a failure only for named files; a file met in a directory just
    // contributes nothing.
    if (pickItem_ && item_ > nodes.size()) {
      if (named) {
        std::string reason = kvl::host::Format("%s has %zu item(s); there is no item %lu.", path.c_str(),
                                               nodes.size(), item_);
        std::fprintf(stderr, "%s\n", reason.c_str());
        Fail(path, reason);
      }
      nodes.clear();
    } else if (pickItem_) {
      nodes = {nodes[item_ - 1]};
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
      // With --item the label uses a count of 2, so it always names the item: --item 1 on a
      // one-item file gives "x.bin item 1".
      out_.batch.push_back({nodes[i], Label(path, pickItem_ ? item_ - 1 : i, pickItem_ ? 2 : nodes.size())});
    }
    // Both the probed and the scanned nodes move to out_.items, including those not picked.
    Keep(found);
    Keep(scanned_);
    // The number of batch entries added for this file.
    return static_cast<DWORD>(nodes.size());
  }

 private:
  DWORD Fail(const std::string& path, const std::string& reason) {
    out_.failures.push_back(path + ": " + reason);
    return 0;
  }
  void AddScanned(const std::string& path, std::vector<PlaylistNode*>& nodes) {
    // known starts with the keys of the nodes adding found, so a scanned node is added only if
    // new, and a duplicate among the scanned nodes is skipped too.
    std::set<std::string> known;
    for (const PlaylistNode* node : nodes) known.insert(ItemKey(node));
    // Only the nodes this scan appends are considered.
    size_t before = scanned_.Nodes().size();
    scanner_.ScanFile(path.c_str());
    for (size_t i = before; i < scanned_.Nodes().size(); ++i) {
      if (known.insert(ItemKey(scanned_.Nodes()[i])).second) nodes.push_back(scanned_.Nodes()[i]);
    }
  }
  // The collected list owns every node until the run ends.
  void Keep(ItemList& list) {
    for (PlaylistNode* node : list.Nodes()) out_.items.Add(node);
    list.Release();
  }

  CliHost& host_;
  Collected& out_;
  bool all_;
  unsigned long item_;
  bool pickItem_;
  kvl::scan::ScanProgress quiet_;
  ItemList scanned_;
  kvl::scan::FileScanner scanner_;
};

int Run(const Args& args) {
  // Flags are stored as "1", and only their presence is checked.
  ParsedArgs parsed = ParseArgs(args, {"-o", "--tag", "--item"}, {"--all", "--raw", "--overwrite", "--quiet"});
  if (!parsed.error.empty()) return UsageError(kConvertCommand, parsed.error);
  if (parsed.positional.empty()) return UsageError(kConvertCommand, "Name at least one input.");
  // Checked here so that an invalid --item is refused before any plug-in loads.
  if (!ItemNumber(parsed)) return UsageError(kConvertCommand, "--item takes a number from 1.");
  if (parsed.Option("--item") && parsed.Option("--all")) {
    return UsageError(kConvertCommand, "--item and --all do not go together.");
  }
  std::string error;
  auto options = ReadConvertOptions(parsed, "-o", error);
  if (!options) return UsageError(kConvertCommand, error);
  // The host starts only after every argument check, and its constructor may throw HostNotStarted.
  CliHost host;
  Collected collected;
  Collector collector(host, parsed, collected);
  kvl::scan::WalkProgress quiet;
  for (const std::string& arg : parsed.positional) {
    std::string path = FullPath(arg);
    // Files found in a directory are passed as not named, so those without items are passed over
    // quietly.
    if (kvl::platform::KindOf(path.c_str()) == kvl::platform::PathKind::kDirectory) {
      kvl::scan::WalkDirectory(path, true, quiet, [&](const std::string& file) { return collector.File(file, false); });
    } else {
      collector.File(path, true);
    }
  }
  // The inputs that gave no item are passed on with the batch, and ConvertItems gives the exit
  // code.
  return ConvertItems(collected.batch, *options, std::move(collected.failures));
}

}  // namespace

}  // namespace kvlcli
