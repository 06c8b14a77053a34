/*
 * Prints what each item of each named file looks like when opened for playback, as text blocks or
 * as one JSON document. For every argument, ReportFile finds the items with FindFileItems and
 * opens each with OpenItemFacts. It then prints the item with PrintItemText or adds it to the
 * shared JsonWriter with WriteItemJson. Text is flushed after each file, while the JSON is built
 * in memory and written only after the last file. A file whose items cannot be found, or any item
 * without a PCM format, makes the exit code 1, but every file and item is still reported.
 */
#include <cstdio>
#include <string>

#include "cli/arg_parser.h"
#include "cli/cli_host.h"
#include "cli/item_facts.h"
#include "cli/json_writer.h"
#include "host/plugins/reporting.h"

namespace kvlcli {

namespace {

int Run(const Args& args);

}  // namespace

extern const Command kInfoCommand = {
    "info", "info FILE... [--json]",
    "Finds the items of each FILE as \"probe\" does (archive members included;\n"
    "a .zpl playlist gives its nodes), opens each as for playback and prints one\n"
    "block per item: title, audio and resource plug-in, member name, data string,\n"
    "PCM format (rate, channels, bits), time, start and length. --json prints one\n"
    "JSON document instead (its shape is in README.md). A file that cannot be\n"
    "read or holds no item is reported and the others still are; the exit code\n"
    "is 1 when any file or item failed.",
    &Run};

namespace {

// Holds what one command-line argument produced: its full path, the lookup error, and the items
// that were found.
struct FileReport {
  std::string path;
  std::string error;  // empty when items were found
  ItemList items;
};

// A resource plug-in with KVL_FLAG_SPECIFIC counts as an archive; a null plug-in does not.
bool IsArchive(const ResourceFilePlugin* plugin) { return plugin != nullptr && (plugin->Flags & KVL_FLAG_SPECIFIC); }

// ---- plain text ----

std::string FormatText(const ItemFacts& facts) {
  // An item that could not be opened has no format, so its error text is shown in place of one.
  if (!facts.format) return "cannot be opened: " + facts.error;
  const PcmFacts& f = *facts.format;
  char text[96];
  // snprintf cuts the text to fit the 96-byte buffer rather than overrunning it.
  std::snprintf(text, sizeof text, "%lu Hz, %u channel(s), %u bits PCM", f.rate, f.channels, f.bits);
  return text;
}

// For example, type "X" with no description gives "X (not loaded)"; with a description "D" and
// archive set, it gives "X (D), archive".
std::string PluginText(const char* type, const char* description, bool archive) {
  std::string text = type;
  text += description != nullptr ? std::string(" (") + description + ")" : " (not loaded)";
  if (archive) text += ", archive";
  return text;
}

void PrintItemText(const PlaylistNode* node, size_t index, const ItemFacts& facts) {
  const AudioFilePlugin* audio = node->AudioPlugin;
  const ResourceFilePlugin* resource = node->ResourcePlugin;
  // A negative Time means no time is known and is shown as N/A.
  std::string time = node->Time < 0 ? "N/A" : std::to_string(node->Time) + " ms";
  std::printf("%s, item %zu: %s\n", node->ResourceName, index, node->AudioTitle);
  std::printf("  audio plug-in:    %s\n",
              PluginText(node->AudioType, audio ? audio->Description : nullptr, false).c_str());
  std::printf("  resource plug-in: %s\n",
              PluginText(node->ResourceType, resource ? resource->Description : nullptr, IsArchive(resource)).c_str());
  // Empty member and data strings are left out rather than printed blank.
  if (node->ResourceDataString[0] != '\0') std::printf("  member:           %s\n", node->ResourceDataString);
  if (node->AudioDataString[0] != '\0') std::printf("  data string:      %s\n", node->AudioDataString);
  std::printf("  format:           %s\n", FormatText(facts).c_str());
  if (facts.missingBytes != 0) {
    std::printf("  damaged:          the file ends %lu bytes before the item does\n", facts.missingBytes);
  }
  std::printf("  time:             %s\n", time.c_str());
  std::printf("  start:            %lu\n", static_cast<unsigned long>(node->Start));
  std::printf("  length:           %lu\n\n", static_cast<unsigned long>(node->Length));
}

// ---- JSON ----

void WriteText(JsonWriter& json, const char* key, const char* ansi) { json.Key(key).String(Utf8FromAnsi(ansi)); }

// {"type": ..., "description": ... or null when no plug-in of the type is
// loaded}; the caller may add fields before closing the object.
void BeginPlugin(JsonWriter& json, const char* key, const char* type, const char* description) {
  json.Key(key).BeginObject();
  WriteText(json, "type", type);
  json.Key("description");
  // Both branches return the writer, so the conditional writes either the description or null.
  description != nullptr ? json.String(Utf8FromAnsi(description)) : json.Null();
}

void WriteItemJson(JsonWriter& json, const PlaylistNode* node, size_t index, const ItemFacts& facts) {
  json.BeginObject().Key("index").Number(static_cast<int64_t>(index));
  WriteText(json, "title", node->AudioTitle);
  BeginPlugin(json, "audio_plugin", node->AudioType, node->AudioPlugin ? node->AudioPlugin->Description : nullptr);
  // The audio plug-in object is closed at once; the resource object stays open for the "archive"
  // field and is closed on the next line but one.
  json.EndObject();
  BeginPlugin(json, "resource_plugin", node->ResourceType,
              node->ResourcePlugin ? node->ResourcePlugin->Description : nullptr);
  json.Key("archive").Bool(IsArchive(node->ResourcePlugin)).EndObject();
  WriteText(json, "resource_path", node->ResourceName);
  json.Key("member");
  // An empty member string becomes null, unlike data_string, which is always written as a string.
  node->ResourceDataString[0] != '\0' ? json.String(Utf8FromAnsi(node->ResourceDataString)) : json.Null();
  WriteText(json, "data_string", node->AudioDataString);
  json.Key("start").Number(node->Start).Key("length").Number(node->Length);
  json.Key("missing_bytes").Number(static_cast<int64_t>(facts.missingBytes));
  json.Key("time_ms");
  node->Time < 0 ? json.Null() : json.Number(node->Time);
  json.Key("format");
  if (facts.format) {
    json.BeginObject().Key("rate").Number(facts.format->rate).Key("channels").Number(facts.format->channels);
    json.Key("bits").Number(facts.format->bits).EndObject();
  } else {
    // With no format, "format" is null and an "error" key carries the reason.
    json.Null().Key("error").String(Utf8FromAnsi(facts.error.c_str()));
  }
  json.EndObject();
}

// ---- the run ----

std::string Label(const PlaylistNode* node, size_t index) {
  return kvl::host::Format("%s, item %zu", node->ResourceName, index);
}

bool ReportFile(CliHost& host, const std::string& argument, bool asJson, JsonWriter& json) {
  FileReport report;
  report.path = FullPath(argument);
  bool ok = FindFileItems(host, report.path, report.items, report.error);
  // The file object is opened before the items, so the "error" key, when present, comes after the
  // items array.
  if (asJson) {
    json.BeginObject();
    WriteText(json, "path", report.path.c_str());
    json.Key("items").BeginArray();
  }
  size_t index = 0;
  for (PlaylistNode* node : report.items.Nodes()) {
    ItemFacts facts = OpenItemFacts(node);
    if (facts.missingBytes != 0) {
      // The warning uses index + 1 because index is only incremented on the print line below, so
      // both show the same 1-based number.
      std::fprintf(stderr, "%s\n", MissingBytesWarning(Label(node, index + 1), facts.missingBytes).c_str());
    }
    // Once false, ok stays false, but every remaining item is still opened and printed.
    ok = ok && facts.format.has_value();
    asJson ? WriteItemJson(json, node, ++index, facts) : PrintItemText(node, ++index, facts);
  }
  if (asJson) {
    json.EndArray();
    // The "error" key is written only when the lookup gave an error.
    if (!report.error.empty()) WriteText(json, "error", report.error.c_str());
    json.EndObject();
  }
  return ok;
}

int Run(const Args& args) {
  ParsedArgs parsed = ParseArgs(args, {}, {"--json"});
  if (!parsed.error.empty()) return UsageError(kInfoCommand, parsed.error);
  if (parsed.positional.empty()) return UsageError(kInfoCommand, "Name at least one file.");
  const bool asJson = parsed.Option("--json").has_value();
  CliHost host;
  JsonWriter json;
  // The document's top level holds "version": 1 and a "files" array that gets one object per
  // argument.
  if (asJson) json.BeginObject().Key("version").Number(1).Key("files").BeginArray();
  bool allOk = true;
  for (const std::string& argument : parsed.positional) {
    // ReportFile comes first in the && so that each file is reported even after an earlier one
    // failed.
    allOk = ReportFile(host, argument, asJson, json) && allOk;
    // Flushing after each file keeps text output in step with the warnings on standard error.
    std::fflush(stdout);
  }
  if (asJson) {
    json.EndArray().EndObject();
    // The JSON reaches standard output in one write, only after every file is done.
    std::fwrite(json.Text().data(), 1, json.Text().size(), stdout);
  }
  return allOk ? 0 : 1;
}

}  // namespace

}  // namespace kvlcli
