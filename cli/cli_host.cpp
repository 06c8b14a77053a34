#include "cli/cli_host.h"

#include <cstdio>
#include <strings.h>

#include "host/playlist_file/playlist_file.h"
#include "host/plugins/node_opening.h"
#include "host/saving/output_file.h"
#include "cli/settings_location.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/settings.h"
#include "platform/text.h"

namespace kvlcli {

using namespace kvl::host;

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string ScopedRecording::Last() const { return OneLine(sink_.last); }

GlobalOptions& Globals() {
  static GlobalOptions options;
  return options;
}

ItemList::~ItemList() {
  for (PlaylistNode* node : nodes_) kvl::platform::FreeShared(node);
}

CliHost::CliHost() {
  SetReportSink(&sink_);
  // kvlcli creates the directories it is told to write into without asking.
  kvl::saving::SetDirectoryQuestion([](const std::string&) { return kvl::saving::DirectoryAnswer::kCreate; });
  program_ = LocateProgram("KVL.ini");
  program_.iniPath = SettingsFile(program_, Globals().iniPath);
  probeSettings_ = ReadProbeSettings(program_.iniPath);
  PluginDirectories dirs = ReadPluginDirectories(program_);
  plugins_.SetDirectories(dirs.audio, dirs.resource);
  pluginIni_ = PluginIniPath();
  HostFields fields{nullptr, pluginIni_.c_str(), {}};
  if (pluginIniCopy_) {
    fields.BeforeResourceInit = [this](const ResourceFilePlugin& plugin) {
      if ((plugin.Flags & KVL_FLAG_SPECIFIC) && plugin.Description != nullptr) {
        kvl::platform::WriteSetting(pluginIni_.c_str(), plugin.Description, "AskSelect", "off");
      }
    };
  }
  plugins_.LoadAll(fields);
}

std::string CliHost::PluginIniPath() {
  if (Globals().ask) return program_.iniPath;
  std::string directory = kvl::platform::TemporaryDirectory();
  std::string copy = directory.empty() ? std::string() : kvl::platform::CreateTemporaryIn(directory, "kvl");
  if (copy.empty()) return program_.iniPath;
  // A missing settings file leaves the copy empty: every setting at its default.
  kvl::platform::CopyFileOver(program_.iniPath.c_str(), copy.c_str());
  pluginIniCopy_ = true;
  return copy;
}

CliHost::~CliHost() {
  // Settings stored into the copy would be deleted with it; under Wine each
  // key new to the file costs a rewrite of the whole file.
  if (pluginIniCopy_) plugins_.WithholdIniPath();
  plugins_.UnloadAll();
  if (pluginIniCopy_) kvl::platform::DeleteFileAt(pluginIni_.c_str());
  kvl::saving::SetDirectoryQuestion(nullptr);
  SetReportSink(nullptr);
}

bool CliHost::ProbeFile(const std::string& path, ItemList& items) {
  kvl::platform::PathKind kind = kvl::platform::KindOf(path.c_str());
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
  return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".zpl") == 0;
}

PlaylistNode* CliHost::ProbeItem(const std::string& path, unsigned long item, ItemList& items) {
  if (!ProbeFile(path, items)) return nullptr;
  if (items.Nodes().empty()) {
    std::fprintf(stderr, "No playable item found in %s\n", path.c_str());
    return nullptr;
  }
  if (item > items.Nodes().size()) {
    std::fprintf(stderr, "%s has %zu item(s); there is no item %lu.\n", path.c_str(),
                 items.Nodes().size(), item);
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
  std::string time = node->Time < 0 ? "N/A" : std::to_string(node->Time);
  return Format("%s\t%s\t%s\t%lu\t%lu\t%s\t%s", node->AudioType, node->ResourceType,
                kvl::platform::LocalText(node->ResourceDataString).c_str(), static_cast<unsigned long>(node->Start),
                static_cast<unsigned long>(node->Length), time.c_str(), kvl::platform::LocalText(node->AudioTitle).c_str());
}

std::string FullPath(const std::string& path) { return kvl::platform::FullPath(path); }

}  // namespace kvlcli
