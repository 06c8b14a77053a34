// The members of an archive as its archive plug-in lists them, and reading
// one member whole, for list-members and extract.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_host.h"

namespace kvlcli {

struct ArchiveListing {
  ResourceFilePlugin* plugin = nullptr;  // null when no archive plug-in lists the file
  std::vector<std::string> names;
};

// The archive plug-ins (flags bit 0) in load order: the order in which
// adding a file offers it to them.
std::vector<ResourceFilePlugin*> ArchivePlugins(CliHost& host);

// The members the plug-in's ListEntries lists; no plug-in when it lists none.
ArchiveListing ListWith(ResourceFilePlugin* plugin, const std::string& path);

// Asks the archive plug-ins in load order, as adding a file does; the
// first that returns a list gives the members.
ArchiveListing ListArchive(CliHost& host, const std::string& path);

// Opens a member with the first archive plug-in that has it. Null (after
// saying why on standard error) when none does.
ResourceHandle* OpenMember(CliHost& host, const std::string& path, const std::string& member);

// The member's size, or -1 when it cannot be opened.
long long MemberSize(ResourceFilePlugin* plugin, const std::string& path, const std::string& member);

}  // namespace kvlcli
