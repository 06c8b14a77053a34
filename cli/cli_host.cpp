#include "cli/cli_host.h"

#include <windows.h>

#include <cstdio>

#include "host/playlist_file/playlist_file.h"
#include "host/plugins/node_opening.h"
#include "host/saving/output_file.h"

namespace kvlcli {

using namespace kvl::host;

void StderrSink::Show(Severity, const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}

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
  for (PlaylistNode* node : nodes_) GlobalFree(node);
}

CliHost::CliHost() {
  SetReportSink(&sink_);
  // kvlcli creates the directories it is told to write into without asking.
  kvl::saving::SetDirectoryQuestion([](const std::string&) { return kvl::saving::DirectoryAnswer::kCreate; });
  program_ = LocateProgram("KVL.ini");
  if (!Globals().iniPath.empty()) program_.iniPath = FullPath(Globals().iniPath);
  probeSettings_ = ReadProbeSettings(program_.iniPath);
  PluginDirectories dirs = ReadPluginDirectories(program_);
  plugins_.SetDirectories(dirs.audio, dirs.resource);
  if (!Globals().ask && !MakeSettingsCopy()) Abandon();
  pluginIni_ = settingsCopy_ ? settingsCopy_->Path() : program_.iniPath;
  if (!LoadPlugins()) Abandon();
}

bool CliHost::MakeSettingsCopy() {
  auto copy = std::make_unique<TemporaryFile>();
  DWORD error = copy->Error();
  // A missing settings file leaves the copy empty: every setting at its default.
  if (copy->Path().empty() ||
      (GetFileAttributesA(program_.iniPath.c_str()) != INVALID_FILE_ATTRIBUTES &&
       !CopyFileA(program_.iniPath.c_str(), copy->Path().c_str(), FALSE)) ||
      !SetFileAttributesA(copy->Path().c_str(), FILE_ATTRIBUTE_NORMAL)) {
    if (error == ERROR_SUCCESS) error = GetLastError();
    SetLastError(error);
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
  DWORD error = ERROR_SUCCESS;
  if (settingsCopy_) {
    fields.BeforeResourceInit = [&](const ResourceFilePlugin& plugin) {
      if ((plugin.Flags & KVL_FLAG_SPECIFIC) && plugin.Description != nullptr &&
          !WritePrivateProfileStringA(plugin.Description, "AskSelect", "off", pluginIni_.c_str()) &&
          unwritten.empty()) {
        unwritten = plugin.Description;
        error = GetLastError();
      }
    };
  }
  {
    // Init and the setting above write the copy: not while it is deleted.
    InterruptDeferred deferred;
    plugins_.LoadAll(fields);
  }
  if (unwritten.empty()) return true;
  SetLastError(error);
  ReportError(Format("Cannot turn off AskSelect of %s in the temporary copy of the settings file %s",
                     unwritten.c_str(), pluginIni_.c_str()),
              nullptr);
  return false;
}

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
  kvl::saving::SetDirectoryQuestion(nullptr);
  SetReportSink(nullptr);
}

bool CliHost::ProbeFile(const std::string& path, ItemList& items) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    ReportError(Format("Cannot open file: %s", path.c_str()), nullptr);
    return false;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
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
  return path.size() >= 4 && lstrcmpiA(path.c_str() + path.size() - 4, ".zpl") == 0;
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

PlaylistNode* CliHost::FindItem(const std::string& path, unsigned long item, ItemList& items) {
  if (!IsPlaylistPath(path)) return ProbeItem(path, item, items);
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
  std::string time = node->Time < 0 ? "N/A" : std::to_string(node->Time);
  return Format("%s\t%s\t%s\t%lu\t%lu\t%s\t%s", node->AudioType, node->ResourceType,
                node->ResourceDataString, static_cast<unsigned long>(node->Start),
                static_cast<unsigned long>(node->Length), time.c_str(), node->AudioTitle);
}

std::string FullPath(const std::string& path) {
  char full[MAX_PATH] = {};
  DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  return n > 0 && n < MAX_PATH ? std::string(full) : path;
}

}  // namespace kvlcli
