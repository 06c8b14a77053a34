#include <cstdio>

#include "cli/arg_parser.h"
#include "cli/archive_members.h"
#include "cli/cli_host.h"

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
    "when the member cannot be opened). Exits 1 when no archive plug-in lists\n"
    "the file.",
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
  for (const std::string& name : listing.names) {
    std::printf("%s\t%s\t%lld\n", listing.plugin->TypeName, name.c_str(), MemberSize(listing.plugin, path, name));
  }
  return 0;
}

}  // namespace

}  // namespace kvlcli
