#include <cstdio>

#include "cli/arg_parser.h"
#include "cli/archive_members.h"
#include "cli/cli_host.h"
#include "cli/directory_sizes.h"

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
    "when the member cannot be opened). The sizes of the GRP, WAD, DSND and CLU\n"
    "archive types come from the archive's directory, found as Open finds\n"
    "members; other plug-ins' members are opened. Exits 1 when no archive\n"
    "plug-in lists the file.",
    &Run};

namespace {

int Run(const Args& args) {
  ParsedArgs parsed = ParseArgs(args, {});
  if (!parsed.error.empty()) return UsageError(kListMembersCommand, parsed.error);
  if (parsed.positional.size() != 1) return UsageError(kListMembersCommand, "Name one archive.");
  std::string path = FullPath(parsed.positional[0]);
  CliHost host;
  ArchiveListing listing = ListArchive(host, path);
  if (listing.plugin == nullptr) {
    std::fprintf(stderr, "No archive plug-in lists members of %s\n", path.c_str());
    return 1;
  }
  DirectorySizes directory(listing.plugin, path);
  for (const std::string& name : listing.names) {
    long long size = directory.Known() ? directory.SizeOf(name) : MemberSize(listing.plugin, path, name);
    std::printf("%s\t%s\t%lld\n", listing.plugin->TypeName, name.c_str(), size);
  }
  return 0;
}

}  // namespace

}  // namespace kvlcli
