// A host for tests of audio plug-in DLLs: the plug-ins copied with the
// plain-file plug-in into a temporary directory, loaded by the host's plug-in
// manager with a temporary INI file, and nodes for files on disk.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "host/plugins/plugin_manager.h"
#include "host/plugins/reporting.h"
#include "tests/support/windows_test_support.h"

namespace kvl::test {

// Collects the host's messages instead of showing them.
class CapturedReports : public host::ReportSink {
 public:
  CapturedReports() { host::SetReportSink(this); }
  ~CapturedReports() override { host::SetReportSink(nullptr); }
  void Show(host::Severity, const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

struct NodeFree {
  void operator()(PlaylistNode* node) const { GlobalFree(node); }
};
using NodePtr = std::unique_ptr<PlaylistNode, NodeFree>;

class PluginTestHost {
 public:
  // Copies the named plug-in DLLs (and rawfile.dll) from the distribution
  // (test-only plug-ins from the build tree's test plug-ins), writes `iniText` as the INI file and loads them.
  explicit PluginTestHost(const std::vector<std::string>& dlls, const std::string& iniText = "");
  ~PluginTestHost();

  AudioFilePlugin& Audio(const char* typeName) const;
  ResourceFilePlugin& Plain() const;
  const std::string& IniPath() const { return iniPath_; }
  const host::PluginManager& Plugins() const { return plugins_; }
  const TempDir& Dir() const { return dir_; }

  // Writes `bytes` as a file in the temporary directory; returns its path.
  std::string File(const std::string& name, const std::vector<uint8_t>& bytes) const;
  // A node of `typeName` for [start, start + length) of a file, as the
  // host makes them (Time -1).
  NodePtr Node(const char* typeName, const std::string& path, DWORD start = 0, DWORD length = 0xFFFFFFFF) const;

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

  // Shuts the plug-ins down and unloads them (they save their options).
  void Unload();

 private:
  TempDir dir_;
  std::string iniPath_;
  std::string pluginDir_;
  std::string iniText_;
  CapturedReports reports_;
  host::PluginManager plugins_;
};

// The text of `key` in `section` of an INI file; "<missing>" when absent.
std::string IniText(const std::string& iniPath, const char* section, const char* key);

// A stream opened and decoded through a plug-in's slots, closed at the end.
class OpenedItem {
 public:
  OpenedItem(AudioFilePlugin& plugin, PlaylistNode* node);
  ~OpenedItem();
  bool Ok() const { return ok_; }
  DWORD Error() const { return error_; }
  NodeStream* Stream() const { return stream_; }
  DWORD rate = 0;
  WORD channels = 0;
  WORD bits = 0;
  // Decodes to the end in calls of `block` bytes.
  std::vector<uint8_t> DecodeAll(DWORD block = 64000);
  BOOL Close();

 private:
  AudioFilePlugin& plugin_;
  NodeStream* stream_ = nullptr;
  bool ok_ = false;
  bool closed_ = false;
  DWORD error_ = 0;
};

// The "data" body of a RIFF WAVE file and its format fields.
struct WaveContents {
  uint16_t tag = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::vector<uint8_t> data;
};
WaveContents ReadWaveContents(const std::vector<uint8_t>& file);

}  // namespace kvl::test
