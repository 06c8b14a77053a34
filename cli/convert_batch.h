// Batch conversion for "convert" and "scan --convert": every item written
// as a WAVE file (or raw) under names built by the same template rules as
// KVL's, a progress line on a console, and a summary at the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/arg_parser.h"
#include "plugin/kvl_plugin.h"

namespace kvlcli {

struct ConvertOptions {
  std::string directory;  // the template directory, a full path ending in '\'
  std::string title = "<AFTitle>";
  std::string extension = "<Default>";
  uint32_t tag = 1;
  bool raw = false;
  bool overwrite = false;
  bool quiet = false;
};

// Options shared by the commands: -o DIR|TEMPLATE, --tag, --raw,
// --overwrite, --quiet. `outOption` names the output option ("-o" or
// "--convert"). Nothing (with the reason in `error`) when they are wrong.
std::optional<ConvertOptions> ReadConvertOptions(const ParsedArgs& parsed, const char* outOption,
                                                 std::string& error);

// -o as a template: a directory ("out\", or an existing directory, or a
// name without '.' or '<') takes the title "<AFTitle>"; otherwise the last
// component is the title and its extension the template's extension.
void SplitOutputTemplate(const std::string& output, ConvertOptions& options);

// A wave format by number (decimal or 0x hex) or by the compression
// manager's name in any case; nothing when no driver offers it.
std::optional<uint32_t> WaveTagFromText(const std::string& text);

struct BatchItem {
  PlaylistNode* node;
  std::string label;  // the input and the item, for the summary
};

struct BatchResult {
  unsigned converted = 0;
  unsigned skipped = 0;
  std::vector<std::string> failures;  // "label: reason"
  std::vector<std::string> damaged;   // converted short: "label: the file ends N bytes before the item does"
};

// Converts the items in order, printing each output path on standard
// output, then the summary. `failures` are the inputs that already failed
// while their items were gathered ("label: reason"); they count in the
// summary too. An item whose resource ends before the item does is
// converted as far as it goes, with a warning on standard error, and
// counted as damaged. No output name is ever the resource file of an item
// of the run, even with --overwrite. Exit status 0, or 1 when anything
// failed.
int ConvertItems(const std::vector<BatchItem>& items, const ConvertOptions& options,
                 std::vector<std::string> failures = {});

}  // namespace kvlcli
