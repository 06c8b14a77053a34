/*
 * Lists the members of an archive, one tab-separated line each, using the first archive plug-in
 * that can list it. Run tries the plug-ins from ArchivePlugins in order and stops at the first one
 * that succeeds. For formats FrameFormatOf recognises, without --ask, WalkFrameListing prints each
 * entry as the directory is read. Otherwise the plug-in's own list is taken, and sizes come from
 * DirectorySizes when it knows them, or from opening each member with MemberSize. If no plug-in
 * lists the file, the run exits 1.
 */
#include <cstdio>

#include "cli/arg_parser.h"
#include "cli/archive_members.h"
#include "cli/cli_host.h"
#include "cli/directory_sizes.h"
#include "cli/frame_archive.h"
#include "cli/frame_listing.h"
#include "platform/text.h"
#include "cli/stdout_output.h"
#include "host/plugins/reporting.h"

namespace kvlcli {

namespace {

int Run(const Args& args);

}  // namespace

extern const Command kListMembersCommand = {
    "list-members", "list-members ARCHIVE",
    "Lists the members of a game archive as its archive plug-in names them\n"
    "(with its AddIndex setting from the INI file; every member, as if AskSelect\n"
    "were off, unless kvlcli --ask is given), one line per\n"
    "member (tab-separated): resource type, member name, size in bytes (or -1\n"
    "when the member cannot be opened). GRP, WAD, DSND and CLU archives are\n"
    "listed from their directory while it is read, each line as its member\n"
    "is reached, so memory does not grow with the number of members (with\n"
    "--ask the plug-in's own list is taken, sizes still from the directory);\n"
    "other plug-ins' members are opened for their sizes. Exits 1 when no\n"
    "archive plug-in lists the file.",
    &Run};

namespace {

// size is a long long so that the -1 for a member that cannot be opened can be printed next to
// real 32-bit sizes.
void PrintMember(const ResourceFilePlugin& plugin, const std::string& name, long long size) {
  PrintLine(kvl::host::Format("%s\t%s\t%lld", plugin.TypeName, kvl::platform::LocalText(name).c_str(), size));
}

// Lists the archive as this plug-in's ListEntries would; false when that
// would return null.
bool ListMembersWith(ResourceFilePlugin& plugin, const std::string& path) {
  const kvl::archive::ArchiveFormat* format = FrameFormatOf(&plugin);
  // With --ask the plug-in may show its selection dialog: its own list counts.
  if (format != nullptr && !Globals().ask) {
    // Each entry is printed as the walk reaches it; the uint32_t size widens to long long with no
    // change.
    return WalkFrameListing(plugin, *format, path,
                            [&](const std::string& name, uint32_t size) { PrintMember(plugin, name, size); });
  }
  ArchiveListing listing = ListWith(&plugin, path);
  // Returning false lets Run try the next archive plug-in.
  if (listing.plugin == nullptr) return false;
  DirectorySizes directory(&plugin, path);
  for (const std::string& name : listing.names) {
    // Known() applies to the whole archive: either every size comes from the directory, or every
    // member is opened for its size.
    PrintMember(plugin, name, directory.Known() ? directory.SizeOf(name) : MemberSize(&plugin, path, name));
  }
  return true;
}

int Run(const Args& args) {
  ParsedArgs parsed = ParseArgs(args, {});
  if (!parsed.error.empty()) return UsageError(kListMembersCommand, parsed.error);
  if (parsed.positional.size() != 1) return UsageError(kListMembersCommand, "Name one archive.");
  std::string path = FullPath(parsed.positional[0]);
  CliHost host;
  // The order of ArchivePlugins decides which plug-in lists the file when more than one could.
  for (ResourceFilePlugin* plugin : ArchivePlugins(host)) {
    if (ListMembersWith(*plugin, path)) return 0;
  }
  std::fprintf(stderr, "No archive plug-in lists members of %s\n", path.c_str());
  return 1;
}

}  // namespace

}  // namespace kvlcli
