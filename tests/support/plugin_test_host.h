// The host every Windows test loads plug-ins with: the chosen plug-ins
// copied into a private plug-in folder, an INI file, the host's plug-in
// manager, the host's reports captured, and builders for files and nodes.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "host/plugins/plugin_manager.h"
#include "tests/support/captured_reports.h"
#include "tests/support/windows_test_support.h"

namespace kvl::test {

struct NodeFree {
  void operator()(PlaylistNode* node) const { GlobalFree(node); }
};
using NodePtr = std::unique_ptr<PlaylistNode, NodeFree>;

class PluginTestHost {
 public:
  enum class Loading { kNow, kLater };

  // Copies the named plug-in DLLs (shipped ones from the distribution,
  // test-only ones from the build tree's test plug-ins), writes `iniText`
  // (when not empty) as the INI file, and loads them unless told to wait
  // for Load().
  explicit PluginTestHost(const std::vector<std::string>& plugins, const std::string& iniText = "",
                          Loading loading = Loading::kNow);
  ~PluginTestHost();
  PluginTestHost(const PluginTestHost&) = delete;
  PluginTestHost& operator=(const PluginTestHost&) = delete;

  void Load();
  // Shuts the plug-ins down and unloads them (they save their options).
  void Unload();

  host::PluginManager& Plugins() { return plugins_; }
  const host::PluginManager& Plugins() const { return plugins_; }
  CapturedReports& Reports() { return reports_; }
  const TempDir& Dir() const { return dir_; }
  const std::string& IniPath() const { return iniPath_; }

  AudioFilePlugin& Audio(const char* typeName) const;
  ResourceFilePlugin& Plain() const;

  // Writes `bytes` as a file in the temporary directory; returns its path.
  std::string File(const std::string& name, const std::vector<uint8_t>& bytes) const;
  // A node of `typeName` for [start, start + length) of a file, bound to
  // that audio plug-in and the plain-file plug-in as the host makes them
  // (Time -1).
  NodePtr Node(const char* typeName, const std::string& path, DWORD start = 0, DWORD length = 0xFFFFFFFF) const;
  // Writes the file and returns the first node the loaded plug-ins find in
  // it, bound and timed (caller frees it with GlobalFree); null if none.
  PlaylistNode* ProbedNode(const std::string& name, const std::vector<uint8_t>& bytes);

  // ProbeFile on the whole file.
  NodePtr ProbeFile(AudioFilePlugin& plugin, const std::string& path) const;

  struct ProbeAtResult {
    NodePtr node;
    DWORD next = 0;
    std::vector<std::string> texts;  // status texts sent
  };
  // ProbeAt on the file opened by the plain-file plug-in, as the scanner
  // calls it.
  ProbeAtResult ProbeAt(AudioFilePlugin& plugin, const std::string& path, DWORD index, DWORD offset) const;

  // Runs kvlcli (from the distribution) over the same plug-in directory,
  // with an INI file of its own that holds the plug-in directories and the
  // INI text given here.
  ProcessResult Kvlcli(const std::string& args) const;

 private:
  TempDir dir_;
  std::string iniPath_;
  std::string pluginDir_;
  std::string iniText_;
  CapturedReports reports_;
  host::PluginManager plugins_;
};

// A zero-filled node as a plug-in would return it, completed by the test
// (caller frees it with GlobalFree).
PlaylistNode* NewNode(const char* audioType, const char* resourceType, const std::string& path,
                      const char* dataString, DWORD start, DWORD length);

// The text of `key` in `section` of an INI file; "<missing>" when absent.
std::string IniText(const std::string& iniPath, const char* section, const char* key);

}  // namespace kvl::test
