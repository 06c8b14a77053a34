/*
 * Finds the loaded archive plug-ins and asks them, in load order, to list a file's members or open
 * one member. ArchivePlugins filters the host's resource-plug-in chain by the specific flag.
 * ListArchive and OpenMember walk that filtered list and stop at the first plug-in that succeeds.
 * ListWith copies each entry name into owned strings before handing the chain back to the plug-in
 * that made it. When no plug-in opens a member, OpenMember picks which plug-in's error is
 * reported.
 */
#include "cli/archive_members.h"

#include "host/plugins/reporting.h"
#include "host/plugins/text_fields.h"
#include "platform/last_error.h"

namespace kvlcli {

namespace {

// A plug-in counts as an archive plug-in when the specific bit is set in its Flags.
bool IsArchivePlugin(const ResourceFilePlugin* plugin) { return (plugin->Flags & KVL_FLAG_SPECIFIC) != 0; }

}  // namespace

std::vector<ResourceFilePlugin*> ArchivePlugins(CliHost& host) {
  std::vector<ResourceFilePlugin*> plugins;
  for (const kvl::host::PluginEntry* e = host.Plugins().ResourcePlugins().Head; e != nullptr; e = e->Next) {
    if (IsArchivePlugin(e->Resource())) plugins.push_back(e->Resource());
  }
  return plugins;
}

ArchiveListing ListWith(ResourceFilePlugin* plugin, const std::string& path) {
  ArchiveListing listing;
  ArchiveEntry* chain = plugin->ListEntries(path.c_str());
  // A null chain leaves plugin null, which is how ListArchive tells that this plug-in did not list
  // the file.
  if (chain == nullptr) return listing;
  listing.plugin = plugin;
  for (ArchiveEntry* e = chain; e != nullptr; e = e->Next) {
    // Read within the field, as adding the file reads it.
    kvl::host::TerminateField(e->Name);
    listing.names.push_back(e->Name);
  }
  // The chain goes back to the plug-in that allocated it, after every name has been copied out.
  plugin->FreeEntries(chain);
  return listing;
}

ArchiveListing ListArchive(CliHost& host, const std::string& path) {
  for (ResourceFilePlugin* plugin : ArchivePlugins(host)) {
    ArchiveListing listing = ListWith(plugin, path);
    if (listing.plugin != nullptr) return listing;
  }
  return {};
}

ResourceHandle* OpenMember(CliHost& host, const std::string& path, const std::string& member) {
  const ResourceFilePlugin* reporter = nullptr;
  DWORD error = 0;
  for (ResourceFilePlugin* plugin : ArchivePlugins(host)) {
    // Cleared before each Open, so a plug-in that fails without setting an error reads as 0 rather
    // than as the previous plug-in's code.
    kvl::platform::SetLastErrorCode(0u);
    if (ResourceHandle* handle = plugin->Open(path.c_str(), member.c_str())) return handle;
    DWORD code = kvl::platform::LastError();
    // The plug-in's own "not my format" code means another plug-in may have it.
    if (code != KVL_PLUGIN_ERROR(2) || reporter == nullptr) {
      // The first failure is always kept, and any later code other than "not my format" replaces
      // it: with A "not my format" then B code 5, B is reported; with B first, A's code is
      // skipped.
      reporter = plugin;
      error = code;
    }
  }
  // The reporter stays null only when there was no archive plug-in to try.
  if (reporter == nullptr) {
    std::fprintf(stderr, "No archive plug-in is loaded.\n");
    return nullptr;
  }
  // The kept code is restored so that ReportError can describe it.
  kvl::platform::SetLastErrorCode(error);
  kvl::host::ReportError(kvl::host::Format("Cannot open file: %s (%s)", path.c_str(), member.c_str()),
                         reporter->Instance);
  return nullptr;
}

long long MemberSize(ResourceFilePlugin* plugin, const std::string& path, const std::string& member) {
  ResourceHandle* handle = plugin->Open(path.c_str(), member.c_str());
  if (handle == nullptr) return -1;
  long long size = plugin->GetSize(handle);
  plugin->Close(handle);
  return size;
}

}  // namespace kvlcli
