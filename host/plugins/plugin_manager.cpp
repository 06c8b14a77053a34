/*
 * Loads each library found in the audio and resource directories and keeps it only when its
 * exported descriptor passes the version and required-function checks. A kept library has the
 * host's fields filled in, its ID-string search records built (audio only), Init called, and its
 * entry appended to the list for its kind. Entries and search records come zero-filled from the
 * shared global heap. UnloadList frees them after calling Shutdown and before freeing the library.
 * Lookups compare TypeName exactly, and the first match in list order wins.
 */
#include "host/plugins/plugin_manager.h"

#include <cstring>

#include "host/plugins/id_search.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/memory.h"
#include "host/plugins/node_stream.h"
#include "host/plugins/reporting.h"
#include "host/plugins/text_fields.h"

namespace kvl::host {

namespace {

// Only the version, a type name and the three decoding functions are required; Init, Shutdown,
// ProbeFile and ProbeAt are optional and are tested for null where they are called.
bool AudioDescriptorValid(const AudioFilePlugin* d) {
  return d != nullptr && d->Version == KVL_INTERFACE_VERSION && d->TypeName != nullptr &&
         d->Open != nullptr && d->Close != nullptr && d->Decode != nullptr;
}

bool ResourceDescriptorValid(const ResourceFilePlugin* d) {
  return d != nullptr && d->Version == KVL_INTERFACE_VERSION && d->TypeName != nullptr &&
         d->ListEntries != nullptr && d->FreeEntries != nullptr && d->Open != nullptr &&
         d->Close != nullptr && d->GetSize != nullptr && d->Tell != nullptr &&
         d->IsEof != nullptr && d->Seek != nullptr && d->Read != nullptr;
}

// Zero-filled records from the global heap; null when the count taken from a
// plug-in would not fit the allocation size.
template <typename T>
T* GlobalNew(size_t count = 1) {
  size_t bytes = 0;
  // When the size check fails, nothing is allocated and the caller sees null just as for an
  // allocation failure.
  if (!ArrayBytes<size_t>(count, sizeof(T), bytes)) return nullptr;
  return static_cast<T*>(platform::AllocShared(bytes));
}

void BuildIdSearch(const IdStringEntry* entry, IdSearch& search) {
  // An ID string with no bytes gets a null Id, and its Failure stays null from the zero-filled
  // allocation, so the scanner has nothing to match for it.
  if (entry->Length == 0 || entry->Bytes == nullptr) {
    search.Id = nullptr;
    return;
  }
  search.Id = entry;
  search.Matched = 0;
  // One DWORD per byte of the ID string; if this allocation fails, the record keeps its Id with a
  // null Failure table.
  search.Failure = GlobalNew<DWORD>(entry->Length);
  if (search.Failure == nullptr) return;
  // FillFailureTable writes uint32_t values, so the cast is only valid while DWORD has the same
  // size.
  static_assert(sizeof(DWORD) == sizeof(uint32_t));
  FillFailureTable(entry->Bytes, entry->Length, reinterpret_cast<uint32_t*>(search.Failure));
}

// Builds the search records, or takes the plug-in out of scanning when its
// ID-string support is incomplete.
void PrepareIdSearch(AudioFilePlugin* d, PluginEntry* entry) {
  // The count, the table and ProbeAt are all needed. If any is missing, or the record array cannot
  // be allocated, the descriptor's ID fields are cleared so the plug-in takes no part in scanning.
  if (d->IdCount != 0 && d->IdTable != nullptr && d->ProbeAt != nullptr) {
    entry->IdSearch = GlobalNew<IdSearch>(d->IdCount);
    if (entry->IdSearch != nullptr) {
      // The count the records were built for is kept here, so FreeIdSearch frees every table even
      // if the plug-in lowers IdCount later.
      entry->IdSearchCount = d->IdCount;
      for (DWORD i = 0; i < d->IdCount; ++i) BuildIdSearch(&d->IdTable[i], entry->IdSearch[i]);
      return;
    }
  }
  entry->IdSearch = nullptr;
  d->IdCount = 0;
  d->IdTable = nullptr;
  d->ProbeAt = nullptr;
}

void FreeIdSearch(PluginEntry* entry) {
  if (entry->IdSearch == nullptr) return;
  for (DWORD i = 0; i < entry->IdSearchCount; ++i) {
    // Each record's failure table is freed before the array that holds its pointer.
    platform::FreeShared(entry->IdSearch[i].Failure);
  }
  platform::FreeShared(entry->IdSearch);
  entry->IdSearch = nullptr;
  entry->IdSearchCount = 0;
}

void Append(PluginList& list, PluginEntry* entry) {
  // Appending at the tail keeps each list in load order.
  entry->Prev = list.Tail;
  entry->Next = nullptr;
  if (list.Tail != nullptr) list.Tail->Next = entry;
  else list.Head = entry;
  list.Tail = entry;
}

}  // namespace

void PluginManager::SetDirectories(const std::string& audioDir, const std::string& resourceDir) {
  audioDir_ = WithTrailingSeparator(audioDir, platform::PathSeparator());
  resourceDir_ = WithTrailingSeparator(resourceDir, platform::PathSeparator());
}

void PluginManager::LoadAll(const HostFields& host) {
  LoadKind(Kind::Audio, host);
  LoadKind(Kind::Resource, host);
}

void PluginManager::LoadKind(Kind kind, const HostFields& host) {
  PluginList& list = kind == Kind::Audio ? audio_ : resource_;
  // Emptying the list first makes a second load replace the plug-ins rather than add duplicates.
  UnloadList(list, kind);
  const std::string& dir = kind == Kind::Audio ? audioDir_ : resourceDir_;
  // A library that fails to load or validate is skipped without a message; the only warning comes
  // when the whole kind ends up empty.
  for (const platform::DirectoryItem& found : platform::ListDirectory(dir, platform::LibrarySuffix(), false)) {
    LoadLibraryEntry(kind, dir + found.name, found.name.c_str(), host);
  }
  if (list.Empty()) {
    ShowWarning(kind == Kind::Audio ? "No audio file plug-ins found."
                                    : "No resource file plug-ins found.");
  }
}

bool PluginManager::LoadLibraryEntry(Kind kind, const std::string& path, const char* fileName,
                                     const HostFields& host) {
  platform::Module module = platform::LoadPluginLibrary(path.c_str());
  if (module == nullptr) return false;
  platform::SkipThreadNotifications(module);
  void* descriptor = nullptr;
  if (kind == Kind::Audio) {
    auto get = reinterpret_cast<GetAudioFilePluginFn>(
        platform::LibrarySymbol(module, KVL_AUDIO_EXPORT_NAME));
    // A missing export or a descriptor that fails the checks leaves descriptor null, and the
    // library is freed below.
    AudioFilePlugin* d = get != nullptr ? get() : nullptr;
    if (AudioDescriptorValid(d)) descriptor = d;
  } else {
    auto get = reinterpret_cast<GetResourceFilePluginFn>(
        platform::LibrarySymbol(module, KVL_RESOURCE_EXPORT_NAME));
    ResourceFilePlugin* d = get != nullptr ? get() : nullptr;
    if (ResourceDescriptorValid(d)) descriptor = d;
  }
  // An entry is allocated only for a valid descriptor; if that allocation fails, the module is
  // released as well.
  PluginEntry* entry = descriptor != nullptr ? GlobalNew<PluginEntry>() : nullptr;
  if (entry == nullptr) {
    platform::FreePluginLibrary(module);
    return false;
  }
  entry->Descriptor = descriptor;
  CopyToField(entry->FileName, UpperAscii(FileNamePart(fileName)));
  if (kind == Kind::Audio) {
    AudioFilePlugin* d = entry->Audio();
    // The host fields and the ID search are set up before Init runs, and the entry joins the list
    // only after Init returns.
    d->Instance = static_cast<HINSTANCE>(module);
    d->MainWindow = host.MainWindow;
    d->IniPath = host.IniPath;
    d->HostStreams = &HostStreams();
    PrepareIdSearch(d, entry);
    if (d->Init != nullptr) d->Init();
    Append(audio_, entry);
  } else {
    ResourceFilePlugin* d = entry->Resource();
    d->Instance = static_cast<HINSTANCE>(module);
    d->MainWindow = host.MainWindow;
    d->IniPath = host.IniPath;
    // The callback sees the descriptor with its host fields already written but before the
    // plug-in's Init.
    if (host.BeforeResourceInit) host.BeforeResourceInit(*d);
    if (d->Init != nullptr) d->Init();
    Append(resource_, entry);
  }
  return true;
}

void PluginManager::UnloadAll() {
  UnloadList(audio_, Kind::Audio);
  UnloadList(resource_, Kind::Resource);
}

void PluginManager::UnloadList(PluginList& list, Kind kind) {
  PluginEntry* entry = list.Head;
  while (entry != nullptr) {
    // The next pointer is saved because the entry is freed before the loop moves on.
    PluginEntry* next = entry->Next;
    HINSTANCE module;
    if (kind == Kind::Audio) {
      // The ID search records are freed before Shutdown and before the library is unloaded.
      FreeIdSearch(entry);
      if (entry->Audio()->Shutdown != nullptr) entry->Audio()->Shutdown();
      // The module handle is read from the descriptor while the library is still loaded.
      module = entry->Audio()->Instance;
    } else {
      if (entry->Resource()->Shutdown != nullptr) entry->Resource()->Shutdown();
      module = entry->Resource()->Instance;
    }
    platform::FreePluginLibrary(module);
    platform::FreeShared(entry);
    entry = next;
  }
  // Every entry has been freed, so both ends are cleared to leave an empty list.
  list.Head = list.Tail = nullptr;
}

AudioFilePlugin* PluginManager::FindAudioPlugin(const char* typeName) const {
  // A null type name matches nothing. The comparison is case-sensitive.
  if (typeName == nullptr) return nullptr;
  for (PluginEntry* e = audio_.Head; e != nullptr; e = e->Next) {
    if (std::strcmp(e->Audio()->TypeName, typeName) == 0) return e->Audio();
  }
  return nullptr;
}

ResourceFilePlugin* PluginManager::FindResourcePlugin(const char* typeName) const {
  if (typeName == nullptr) return nullptr;
  for (PluginEntry* e = resource_.Head; e != nullptr; e = e->Next) {
    if (std::strcmp(e->Resource()->TypeName, typeName) == 0) return e->Resource();
  }
  return nullptr;
}

}  // namespace kvl::host
