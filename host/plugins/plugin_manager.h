// Finds, loads, checks and unloads the plug-in libraries and keeps the two
// lists of loaded plug-ins in load order.
#pragma once

#include <functional>
#include <string>

#include "plugin/kvl_plugin.h"

namespace kvl::host {

// The scanner's search record for one ID string of an audio plug-in.
struct IdSearch {
  const IdStringEntry* Id;  // null when the entry is unusable
  DWORD* Failure;           // Id->Length values; null when it could not be allocated
  DWORD Matched;
};

// One loaded library (zero-filled, global heap).
struct PluginEntry {
  PluginEntry* Prev;
  PluginEntry* Next;
  void* Descriptor;  // AudioFilePlugin* or ResourceFilePlugin*
  kvl::host::IdSearch* IdSearch;  // audio plug-ins only; IdCount records or null
  DWORD IdSearchCount;  // records in IdSearch (a plug-in may lower IdCount later)
  char FileName[260];  // upper case, without directory

  AudioFilePlugin* Audio() const { return static_cast<AudioFilePlugin*>(Descriptor); }
  ResourceFilePlugin* Resource() const { return static_cast<ResourceFilePlugin*>(Descriptor); }
};

struct PluginList {
  PluginEntry* Head = nullptr;
  PluginEntry* Tail = nullptr;
  bool Empty() const { return Head == nullptr; }
};

// What the host writes into every descriptor before Init.
struct HostFields {
  HWND MainWindow = nullptr;
  const char* IniPath = nullptr;  // must outlive the loaded plug-ins
  // Called for each resource plug-in after its host fields are set and
  // before its Init (kvlcli adjusts the plug-in's settings there).
  std::function<void(const ResourceFilePlugin&)> BeforeResourceInit;
};

class PluginManager {
 public:
  PluginManager() = default;
  PluginManager(const PluginManager&) = delete;
  PluginManager& operator=(const PluginManager&) = delete;
  ~PluginManager() { UnloadAll(); }

  // Directories end in a separator (appended when missing).
  void SetDirectories(const std::string& audioDir, const std::string& resourceDir);

  // Loads the audio list, then the resource list; warns once for each kind
  // that ends up empty.
  void LoadAll(const HostFields& host);
  // Shuts down and unloads the audio list, then the resource list.
  void UnloadAll();

  AudioFilePlugin* FindAudioPlugin(const char* typeName) const;
  ResourceFilePlugin* FindResourcePlugin(const char* typeName) const;

  const PluginList& AudioPlugins() const { return audio_; }
  const PluginList& ResourcePlugins() const { return resource_; }

 private:
  enum class Kind { Audio, Resource };
  void LoadKind(Kind kind, const HostFields& host);
  bool LoadLibraryEntry(Kind kind, const std::string& path, const char* fileName,
                        const HostFields& host);
  static void UnloadList(PluginList& list, Kind kind);

  std::string audioDir_;
  std::string resourceDir_;
  PluginList audio_;
  PluginList resource_;
};

}  // namespace kvl::host
