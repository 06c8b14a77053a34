/*
 * Implements the batch output shared by "convert" and "scan --convert". ReadConvertOptions turns
 * the command line into ConvertOptions through SplitOutputTemplate and WaveTagFromText.
 * ConvertItems then writes each item through the raw saver or the WAVE converter, taking names
 * from a Namer and redrawing a ProgressLine on standard error. For the whole loop the global
 * report sink is swapped for a RecordingSink, so each failure's message can be captured. The
 * previous sink is put back before the summary prints.
 */
#include "cli/convert_batch.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "cli/cli_host.h"
#include "cli/item_facts.h"
#include "host/plugins/reporting.h"
#include "host/plugins/text_fields.h"
#include "host/saving/file_name_key.h"
#include "host/saving/raw_saving.h"
#include "host/saving/template_name.h"
#include "host/saving/wav_converter.h"
#include "host/saving/wave_format_list.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kvlcli {
namespace {

using kvl::saving::FileNameKey;
using kvl::saving::SaveOutcome;

// Progress appears only when standard error is a terminal, so redirected logs get no
// carriage-return redraws.
bool OnConsole() { return kvl::platform::IsTerminal(kvl::platform::StandardStream::kError); }

// "12/40 items, 310.5 of 1024.0 MB, 0:42" rewritten in place on the console.
class ProgressLine {
 public:
  ProgressLine(bool show, size_t total, uint64_t totalBytes)
      : show_(show), total_(total), totalBytes_(totalBytes), start_(kvl::platform::TickCount()) {}
  void Update(size_t done, uint64_t bytes) {
    if (!show_) return;
    // Whole elapsed seconds; for example 102500 ms gives 102 s, printed as "1:42".
    uint32_t seconds = (kvl::platform::TickCount() - start_) / 1000;
    // The leading "\r" returns to the start of the line so each update overwrites the last;
    // 325582848 bytes print as 310.5 MB.
    std::fprintf(stderr, "\r%zu/%zu items, %.1f of %.1f MB, %lu:%02lu ", done, total_, bytes / 1048576.0,
                 totalBytes_ / 1048576.0, static_cast<unsigned long>(seconds / 60),
                 static_cast<unsigned long>(seconds % 60));
    std::fflush(stderr);
  }
  void End() {
    if (show_) std::fprintf(stderr, "\n");
  }
  // A line of its own on standard error, below the progress line.
  void Warn(const std::string& text) {
    // While a progress line is shown, the warning starts on a fresh line instead of being appended
    // to the unfinished one.
    std::fprintf(stderr, show_ ? "\n%s\n" : "%s\n", text.c_str());
    std::fflush(stderr);
  }

 private:
  bool show_;
  size_t total_;
  uint64_t totalBytes_;
  uint32_t start_;
};

// Names from the template as KVL builds them, except that an item without a
// title ("<Unknown>", as scanned items are) is named after its resource
// file, as KVL's save dialog proposes; a single item named by a template
// without "<...>" gets that name as it is, without a number. Names are
// compared as the file system compares them. A name that is the resource
// file of an item of the run, or a file the run wrote, counts as taken even
// with --overwrite: converting a folder into itself must not replace an
// input before (or after) it is converted.
class Namer {
 public:
  Namer(const ConvertOptions& options, const std::vector<BatchItem>& items)
      : options_(options), single_(items.size() == 1) {
    // Inputs are keyed by full path, so a relative output name naming the same file still matches.
    for (const BatchItem& item : items) inputs_.insert(FileNameKey(FullPath(item.node->ResourceName)));
  }
  std::string Next(const PlaylistNode* node) {
    std::string filterExtension = options_.raw ? RawExtension(node) : ".wav";
    const bool untitled = strcasecmp(node->AudioTitle, "<Unknown>") == 0;
    const std::string title = kvl::platform::LocalText(untitled ? node->ResourceName : node->AudioTitle);
    const kvl::saving::TemplateItem item{title, node->ResourceName};
    // Only for a lone item with a fixed title: if that exact name is taken, naming falls through
    // to the numbered counter.
    if (single_ && options_.title.find('<') == std::string::npos) {
      std::string path = kvl::saving::WithExtensionIfNone(
          kvl::saving::BuildTemplateName(item, kvl::saving::kNoNumber,
                                         options_.directory, options_.title, &options_.extension),
          filterExtension);
      if (!Taken(path)) return path;
    }
    std::string path = counter_.FreeName(item, options_.directory, options_.title, options_.extension,
                                         filterExtension, [this](const std::string& name) { return Taken(name); });
    // Counter names are remembered, so a later item never gets one even when nothing is on disk
    // yet.
    used_.insert(FileNameKey(path));
    return path;
  }

 private:
  static std::string RawExtension(const PlaylistNode* node) {
    // Filter holds two NUL-terminated strings in a row. The view spans the first, its terminator
    // and the second; for "AB\0*.x\0" that is 2 + 1 + 3 = 6 chars.
    const char* filter = node->AudioPlugin != nullptr ? node->AudioPlugin->Filter : nullptr;
    if (filter == nullptr) return {};
    size_t size = std::strlen(filter);
    return kvl::saving::FirstFilterExtension(std::string_view(filter, size + 1 + std::strlen(filter + size + 1)));
  }

  bool Taken(const std::string& name) const {
    // --overwrite lifts only the on-disk check; names given out in this run and the run's own
    // input files stay taken.
    return used_.count(FileNameKey(name)) != 0 || inputs_.count(FileNameKey(FullPath(name))) != 0 ||
           (!options_.overwrite && kvl::platform::KindOf(name.c_str()) != kvl::platform::PathKind::kMissing);
  }

  const ConvertOptions& options_;
  bool single_;
  kvl::saving::NameCounter counter_;
  std::set<std::wstring> used_;
  std::set<std::wstring> inputs_;  // the resource files of the run's items, full paths
};

void PrintSummary(const BatchResult& result) {
  std::printf("Converted %u, skipped %u, failed %zu, damaged %zu.\n", result.converted, result.skipped,
              result.failures.size(), result.damaged.size());
  for (const std::string& failure : result.failures) std::printf("Failed: %s\n", failure.c_str());
  for (const std::string& damaged : result.damaged) std::printf("Damaged: %s\n", damaged.c_str());
}

}  // namespace

// Splits an output argument into directory, title and extension. Example: "out/<AFTitle>.wav"
// keeps "<AFTitle>" as title and ".wav" as extension. For "a.b<X>" the last dot comes before '>',
// so the whole name is the title.
void SplitOutputTemplate(const std::string& output, ConvertOptions& options) {
  std::string full = FullPath(output);
  std::string name(kvl::host::FileNamePart(output));
  bool directory = output.empty() || name.empty() || name == "." || name == ".." ||
                   kvl::platform::KindOf(full.c_str()) == kvl::platform::PathKind::kDirectory ||
                   name.find_first_of(".<") == std::string::npos;
  if (directory) {
    // The directory case leaves title and extension at their defaults.
    options.directory = kvl::host::WithTrailingSeparator(full, kvl::platform::PathSeparator());
    return;
  }
  options.directory = std::string(kvl::host::DirectoryPart(full));
  size_t dot = name.rfind('.');
  size_t tagEnd = name.rfind('>');
  if (dot != std::string::npos && (tagEnd == std::string::npos || dot > tagEnd)) {
    options.extension = name.substr(dot);
    name.erase(dot);
  }
  options.title = name;
}

std::optional<uint32_t> WaveTagFromText(const std::string& text) {
  const std::vector<kvl::saving::WaveFormatEntry> list = kvl::saving::WaveFormatList();
  char* end = nullptr;
  // Base 0 accepts decimal and "0x" hex, so "0x11" gives 17. The text counts as numeric only when
  // fully consumed; otherwise it is matched by name.
  unsigned long number = std::strtoul(text.c_str(), &end, 0);
  bool numeric = !text.empty() && end != nullptr && *end == '\0';
  for (const auto& entry : list) {
    // The first list entry matching by tag or by case-insensitive name wins.
    if (numeric ? entry.tag == number : strcasecmp(entry.name.c_str(), text.c_str()) == 0) return entry.tag;
  }
  return std::nullopt;
}

std::optional<ConvertOptions> ReadConvertOptions(const ParsedArgs& parsed, const char* outOption,
                                                 std::string& error) {
  ConvertOptions options;
  // Without the output option the current directory "." is used.
  SplitOutputTemplate(parsed.Option(outOption).value_or("."), options);
  options.raw = parsed.Option("--raw").has_value();
  options.overwrite = parsed.Option("--overwrite").has_value();
  options.quiet = parsed.Option("--quiet").has_value();
  if (auto tag = parsed.Option("--tag")) {
    // The comma expression stores the message in error and then returns no options.
    if (options.raw) return error = "--tag does not go with --raw.", std::nullopt;
    auto value = WaveTagFromText(*tag);
    if (!value) return error = "No installed codec offers the wave format " + *tag + ".", std::nullopt;
    options.tag = *value;
  }
  return options;
}

int ConvertItems(const std::vector<BatchItem>& items, const ConvertOptions& options,
                 std::vector<std::string> failures) {
  kvl::host::ReportSink& previous = kvl::host::CurrentReportSink();
  RecordingSink sink(previous);
  kvl::host::SetReportSink(&sink);
  uint64_t totalBytes = 0;
  // Item lengths are summed only to show the megabyte total on the progress line.
  for (const BatchItem& item : items) totalBytes += item.node->Length;
  ProgressLine progress(!options.quiet && OnConsole(), items.size(), totalBytes);
  Namer namer(options, items);
  BatchResult result;
  result.failures = std::move(failures);
  uint64_t bytes = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    // Drawn before each item, so it shows items finished: 0/40 before the first.
    progress.Update(i, bytes);
    PlaylistNode* node = items[i].node;
    kvl::saving::OutputTarget target{namer.Next(node), {}};
    // Without --overwrite the saver may ask for another name; each request calls Next again, which
    // skips names now taken. With --overwrite no fallback is set.
    if (!options.overwrite) target.nextName = [&namer, node] { return namer.Next(node); };
    // Cleared so a failure line quotes only what this item reported.
    sink.last.clear();
    // Raw saving refuses a short item by itself; a conversion takes what
    // there is, so the user is told what is missing.
    const unsigned long missing = options.raw ? 0 : MissingBytes(node);
    SaveOutcome outcome = options.raw ? kvl::saving::SaveNodeRaw(nullptr, node, target)
                                      : kvl::saving::ConvertNodeToWav(nullptr, node, target, options.tag);
    if (outcome == SaveOutcome::kSaved) {
      ++result.converted;
      // Each output path is flushed at once, so it reaches standard output even if the run is
      // interrupted later.
      std::printf("%s\n", target.path.c_str());
      std::fflush(stdout);
      if (missing != 0) {
        result.damaged.push_back(MissingBytesWarning(items[i].label, missing));
        progress.Warn(result.damaged.back());
      }
    } else if (outcome == SaveOutcome::kSkipped) {
      ++result.skipped;
    } else {
      // The captured report text is folded onto one line after the item's label.
      result.failures.push_back(items[i].label + ": " + OneLine(sink.last));
    }
    // Counted whatever the outcome, so the final update reaches the full total.
    bytes += node->Length;
  }
  progress.Update(items.size(), bytes);
  progress.End();
  kvl::host::SetReportSink(&previous);
  PrintSummary(result);
  // Skipped and damaged items do not change the status; only failures do, including those passed
  // in.
  return result.failures.empty() ? 0 : 1;
}

}  // namespace kvlcli
