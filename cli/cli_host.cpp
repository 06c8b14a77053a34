/*
 * Runs the plug-in host for the command-line tool. CliHost's constructor locates the program and
 * its settings, copies the settings file to a temporary one unless --ask was given, and loads the
 * plug-ins against that file. TearDown, called from the destructor or from Abandon, unloads the
 * plug-ins before the copy is deleted. ProbeFile and LoadPlaylist turn files into items, binding
 * and timing each node before handing it to an ItemList that frees it. ProbeItem and FindItem then
 * pick one item by its number, counted from 1.
 */
#include "cli/cli_host.h"

#include <cstdio>
#include <strings.h>

#include "host/playlist_file/playlist_file.h"
#include "host/plugins/node_opening.h"
#include "host/saving/output_file.h"
#include "cli/settings_location.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/memory.h"
#include "platform/settings.h"
#include "platform/text.h"

namespace kvlcli {

using namespace kvl::host;

// E.g. "bad\r\nfile\n" becomes "bad  file": each break turns into a space, and the trailing spaces
// are trimmed.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string ScopedRecording::Last() const { return OneLine(sink_.last); }

// A function-local static, so every caller shares one instance created on first use.
GlobalOptions& Globals() {
  static GlobalOptions options;
  return options;
}

ItemList::~ItemList() {
  // Each node is freed from the shared heap; Release empties the vector first when another list
  // has taken the nodes.
  for (PlaylistNode* node : nodes_) kvl::platform::FreeShared(node);
}

CliHost::CliHost() {
  // Set first so that any error reported during the setup below reaches this sink.
  SetReportSink(&sink_);
  // kvlcli creates the directories it is told to write into without asking.
  kvl::saving::SetDirectoryQuestion([](const std::string&) { return kvl::saving::DirectoryAnswer::kCreate; });
  program_ = LocateProgram("KVL.ini");
  program_.iniPath = SettingsFile(program_, Globals().iniPath);
  probeSettings_ = ReadProbeSettings(program_.iniPath);
  PluginDirectories dirs = ReadPluginDirectories(program_);
  plugins_.SetDirectories(dirs.audio, dirs.resource);
  // With --ask no copy is made, and the plug-ins use the user's settings file directly.
  if (!Globals().ask && !MakeSettingsCopy()) Abandon();
  // This is the file the plug-ins read and write: the copy when one exists.
  pluginIni_ = settingsCopy_ ? settingsCopy_->Path() : program_.iniPath;
  if (!LoadPlugins()) Abandon();
}

bool CliHost::MakeSettingsCopy() {
  auto copy = std::make_unique<TemporaryFile>();
  // The temporary file's own creation error is kept first, so it takes precedence over the error
  // of the copy step.
  uint32_t error = copy->Error();
  // A missing settings file leaves the copy empty: every setting at its default.
  if (copy->Path().empty() ||
      (kvl::platform::KindOf(program_.iniPath.c_str()) != kvl::platform::PathKind::kMissing &&
       !kvl::platform::CopyFileOver(program_.iniPath.c_str(), copy->Path().c_str()))) {
    if (error == 0) error = kvl::platform::LastError();
    kvl::platform::SetLastErrorCode(error);
    ReportError(Format("Cannot make a temporary copy of the settings file %s in the folder %s", program_.iniPath.c_str(),
                       TemporaryFolder().c_str()),
                nullptr);
    return false;
  }
  settingsCopy_ = std::move(copy);
  return true;
}

bool CliHost::LoadPlugins() {
  HostFields fields{nullptr, pluginIni_.c_str(), {}};
  std::string unwritten;
  uint32_t error = 0;
  if (settingsCopy_) {
    // AskSelect is written only when a copy exists, so the user's file is untouched under --ask;
    // only the first failing plug-in and its error are kept for the message.
    fields.BeforeResourceInit = [&](const ResourceFilePlugin& plugin) {
      if ((plugin.Flags & KVL_FLAG_SPECIFIC) && plugin.Description != nullptr &&
          !kvl::platform::WriteSetting(pluginIni_.c_str(), plugin.Description, "AskSelect", "off") &&
          unwritten.empty()) {
        unwritten = plugin.Description;
        error = kvl::platform::LastError();
      }
    };
  }
  {
    // Init and the setting above write the copy: not while it is deleted.
    InterruptDeferred deferred;
    plugins_.LoadAll(fields);
  }
  // A failed setting write lets loading finish and only reports afterwards, so the caller's
  // Abandon unloads fully loaded plug-ins.
  if (unwritten.empty()) return true;
  kvl::platform::SetLastErrorCode(error);
  ReportError(Format("Cannot turn off AskSelect of %s in the temporary copy of the settings file %s",
                     unwritten.c_str(), pluginIni_.c_str()),
              nullptr);
  return false;
}

// TearDown runs here because a destructor does not run for an object whose constructor throws.
void CliHost::Abandon() {
  TearDown();
  throw HostNotStarted{};
}

CliHost::~CliHost() { TearDown(); }

void CliHost::TearDown() {
  {
    // The plug-ins store their settings into the copy at Shutdown; it is
    // deleted once they are gone.
    InterruptDeferred deferred;
    plugins_.UnloadAll();
    settingsCopy_.reset();
  }
  // The directory question and the sink both point into this object, so clearing them leaves the
  // host core no reference to a destroyed host.
  kvl::saving::SetDirectoryQuestion(nullptr);
  SetReportSink(nullptr);
}

bool CliHost::ProbeFile(const std::string& path, ItemList& items) {
  kvl::platform::PathKind kind = kvl::platform::KindOf(path.c_str());
  // A missing path goes through ReportError; a directory is reported straight to this sink with an
  // explanatory second line.
  if (kind == kvl::platform::PathKind::kMissing) {
    ReportError(Format("Cannot open file: %s", path.c_str()), nullptr);
    return false;
  }
  if (kind == kvl::platform::PathKind::kDirectory) {
    sink_.Show(Severity::Error, Format("Cannot open file: %s\nIt is a directory.", path.c_str()));
    return false;
  }
  ProbeProgress noProgress;
  OfferFile(plugins_, probeSettings_, path.c_str(), noProgress, Collector(items));
  return true;
}

NodeSink CliHost::Collector(ItemList& items) {
  return [this, &items](PlaylistNode* node) {
    BindNodePlugins(plugins_, node);
    // Time starts at -1, printed as N/A, and stays so when the audio plug-in has no GetTime.
    node->Time = -1;
    EstimateTime(node);
    items.Add(node);
  };
}

bool CliHost::LoadPlaylist(const std::string& path, ItemList& items) {
  kvl::zpl::PlaylistFileProgress quiet;
  kvl::zpl::LoadResult result = kvl::zpl::LoadPlaylistFile(path, kvl::zpl::ReadPlaylistFileSettings(program_.iniPath),
                                                            quiet, [&](PlaylistNode* node) {
                                                              BindNodePlugins(plugins_, node);
                                                              EstimateTime(node);
                                                              items.Add(node);
                                                            });
  return result.opened;
}

bool IsPlaylistPath(const std::string& path) {
  // E.g. "a.ZPL" matches, while "zpl" alone is too short to match.
  return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".zpl") == 0;
}

PlaylistNode* CliHost::ProbeItem(const std::string& path, unsigned long item, ItemList& items) {
  if (!ProbeFile(path, items)) return nullptr;
  if (items.Nodes().empty()) {
    std::fprintf(stderr, "No playable item found in %s\n", path.c_str());
    return nullptr;
  }
  // With item from 1 up to the count, item - 1 indexes the vector.
  if (item > items.Nodes().size()) {
    std::fprintf(stderr, "%s has %zu item(s); there is no item %lu.\n", path.c_str(),
                 items.Nodes().size(), item);
    return nullptr;
  }
  return items.Nodes()[item - 1];
}

PlaylistNode* CliHost::FindItem(const std::string& path, unsigned long item, ItemList& items) {
  if (!IsPlaylistPath(path)) return ProbeItem(path, item, items);
  // An empty playlist reaches the bounds check, so the message says there is no item N rather than
  // that no item was found.
  if (!LoadPlaylist(path, items)) return nullptr;
  if (item > items.Nodes().size()) {
    std::fprintf(stderr, "%s has %zu item(s); there is no item %lu.\n", path.c_str(), items.Nodes().size(), item);
    return nullptr;
  }
  return items.Nodes()[item - 1];
}

void EstimateTime(PlaylistNode* node) {
  if (node->AudioPlugin != nullptr && node->AudioPlugin->GetTime != nullptr) {
    node->Time = node->AudioPlugin->GetTime(node);
  }
}

std::string ItemLine(const PlaylistNode* node) {
  // A negative Time means the length is unknown.
  std::string time = node->Time < 0 ? "N/A" : std::to_string(node->Time);
  // The data string and title go through LocalText before being printed.
  return Format("%s\t%s\t%s\t%lu\t%lu\t%s\t%s", node->AudioType, node->ResourceType,
                kvl::platform::LocalText(node->ResourceDataString).c_str(), static_cast<unsigned long>(node->Start),
                static_cast<unsigned long>(node->Length), time.c_str(), kvl::platform::LocalText(node->AudioTitle).c_str());
}

std::string FullPath(const std::string& path) { return kvl::platform::FullPath(path); }

}  // namespace kvlcli
