// kvlcli's host: the program's settings and plug-ins, loaded as KVL loads
// them, with messages going to standard error.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/temporary_file.h"
#include "host/plugins/host_settings.h"
#include "host/plugins/plugin_manager.h"
#include "host/plugins/reporting.h"

namespace kvlcli {

using kvl::host::StderrSink;

// Forwards the host's messages to the next sink and keeps the last one, as
// the reason an item failed.
class RecordingSink : public kvl::host::ReportSink {
 public:
  explicit RecordingSink(kvl::host::ReportSink& next) : next_(next) {}
  void Show(kvl::host::Severity severity, const std::string& text) override {
    last = text;
    next_.Show(severity, text);
  }
  std::string last;

 private:
  kvl::host::ReportSink& next_;
};

// Keeps the host's messages while it lives, passing them on to the sink
// that was current before.
class ScopedRecording {
 public:
  ScopedRecording() : previous_(kvl::host::CurrentReportSink()), sink_(previous_) {
    kvl::host::SetReportSink(&sink_);
  }
  ~ScopedRecording() { kvl::host::SetReportSink(&previous_); }
  ScopedRecording(const ScopedRecording&) = delete;
  ScopedRecording& operator=(const ScopedRecording&) = delete;
  // The last message, on one line.
  std::string Last() const;
  void Clear() { sink_.last.clear(); }

 private:
  kvl::host::ReportSink& previous_;
  RecordingSink sink_;
};

// The text with its line breaks as spaces and no trailing space.
std::string OneLine(std::string text);

// Options given before the command name.
struct GlobalOptions {
  std::string iniPath;  // --ini FILE; default: settings_location.h
  bool ask = false;     // --ask: archive plug-ins may ask which members to list
};
GlobalOptions& Globals();

// Items found in a file, owned (freed with the global heap).
class ItemList {
 public:
  ItemList() = default;
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;
  ~ItemList();
  void Add(PlaylistNode* node) { nodes_.push_back(node); }
  const std::vector<PlaylistNode*>& Nodes() const { return nodes_; }
  // Forgets the nodes without freeing them (another list took them over).
  void Release() { nodes_.clear(); }

 private:
  std::vector<PlaylistNode*> nodes_;
};

// Thrown by CliHost's constructor once it has said on standard error why
// the plug-ins cannot be started; the program ends with exit code 1.
struct HostNotStarted {};

class CliHost {
 public:
  // Unless --ask was given, the plug-ins get a copy of the settings file
  // in the temporary folder, in which each archive plug-in's AskSelect is
  // off, so that archives list every member, no dialog appears and what
  // the plug-ins store never reaches the user's file. Throws
  // HostNotStarted when that copy cannot be made.
  CliHost();
  ~CliHost();
  CliHost(const CliHost&) = delete;
  CliHost& operator=(const CliHost&) = delete;

  kvl::host::PluginManager& Plugins() { return plugins_; }
  const kvl::host::ProgramLocation& Program() const { return program_; }

  // Offers the file as adding a file does; every node is bound to its
  // plug-ins and timed. False (with a message) when the path is no file.
  bool ProbeFile(const std::string& path, ItemList& items);

  // Probes the file and returns its item number `item` (from 1), or null
  // after saying why on standard error.
  PlaylistNode* ProbeItem(const std::string& path, unsigned long item, ItemList& items);

  // Item number `item` (from 1) of the playlist file or, for any other
  // file, of the items probing finds; null after saying why on standard
  // error.
  PlaylistNode* FindItem(const std::string& path, unsigned long item, ItemList& items);

  // Loads a playlist file as KVL does; false when it cannot be read.
  bool LoadPlaylist(const std::string& path, ItemList& items);

  // Binds each node handed over to its plug-ins, times it and keeps it.
  kvl::host::NodeSink Collector(ItemList& items);

 private:
  // The copy of the settings file; false after saying why.
  bool MakeSettingsCopy();
  // Loads the plug-ins; false after saying why when an archive plug-in's
  // AskSelect could not be turned off in the copy.
  bool LoadPlugins();
  // Unloads the plug-ins, deletes the copy and restores the host core's
  // sink and directory question.
  void TearDown();
  // Tears down what the constructor set up and throws HostNotStarted.
  [[noreturn]] void Abandon();

  StderrSink sink_;
  kvl::host::ProgramLocation program_;
  std::unique_ptr<TemporaryFile> settingsCopy_;  // outlives the plug-ins
  std::string pluginIni_;
  kvl::host::ProbeSettings probeSettings_;
  kvl::host::PluginManager plugins_;
};

// Whether the path names a playlist file (".zpl", any case).
bool IsPlaylistPath(const std::string& path);

// Fills Time through the audio plug-in's GetTime when it has one.
void EstimateTime(PlaylistNode* node);

// One line per item: audio type, resource type, resource data string,
// start, length, time in milliseconds or N/A, title; tab-separated.
std::string ItemLine(const PlaylistNode* node);

// The full path of a file argument.
std::string FullPath(const std::string& path);

}  // namespace kvlcli
