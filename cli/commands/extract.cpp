#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "cli/arg_parser.h"
#include "cli/archive_members.h"
#include "cli/cli_host.h"
#include "host/plugins/reporting.h"
#include "host/plugins/text_fields.h"
#include "host/saving/output_file.h"
#include "host/saving/safe_file_name.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/text.h"

namespace kvlcli {

namespace {

int Run(const Args& args);

}  // namespace

extern const Command kExtractCommand = {
    "extract", "extract ARCHIVE [MEMBER...] -o DIR [--overwrite]",
    "Writes members of a game archive as files into DIR (created, with its\n"
    "missing parents, when missing): the named members, or every member the\n"
    "archive plug-in lists. Each file is named after its member, made safe for\n"
    "the file system (a '/' becomes '_'), and never lands outside DIR. A name\n"
    "already taken (by a file in DIR, or earlier in this run) gets the next\n"
    "number of the run before its extension (NAME0001.EXT), as \"convert\" does;\n"
    "--overwrite replaces existing files instead. Prints one line per member:\n"
    "member name, tab, file written. A member that cannot be read or written\n"
    "leaves no file and an existing file of its name unchanged, and is named on\n"
    "standard error with the reason. Exits 1 when any member failed.",
    &Run};

namespace {

using kvl::saving::OutputFile;

// Free names in DIR: the member's safe name, or that name numbered as
// "convert" numbers taken names.
class MemberNamer {
 public:
  MemberNamer(std::string directory, bool overwrite) : directory_(std::move(directory)), overwrite_(overwrite) {}

  std::string Next(const std::string& member) {
    const std::string safe = kvl::platform::LocalText(kvl::saving::SafeFileNameComponent(member));
    const size_t dot = safe.rfind('.');
    const size_t cut = dot == std::string::npos || dot == 0 ? safe.size() : dot;
    std::string path = directory_ + safe;
    while (Taken(path)) {
      path = directory_ + safe.substr(0, cut) + kvl::host::Format("%04lu", ++counter_) + safe.substr(cut);
    }
    used_.insert(kvl::host::UpperAscii(path));
    return path;
  }

 private:
  bool Taken(const std::string& path) const {
    return used_.count(kvl::host::UpperAscii(path)) != 0 ||
           (!overwrite_ && kvl::platform::KindOf(path.c_str()) != kvl::platform::PathKind::kMissing);
  }

  std::string directory_;
  bool overwrite_;
  unsigned long counter_ = 0;  // shared by the run, as convert numbers names
  std::set<std::string> used_;
};

enum class CopyEnd { kDone, kReadFailed, kWriteFailed };

// Copies the whole member: a read that fails, or ends before the member's
// size, is a read failure.
CopyEnd CopyMember(ResourceHandle* member, OutputFile& out) {
  ResourceFilePlugin* plugin = member->Plugin;
  std::vector<char> block(1 << 16);
  const DWORD size = plugin->GetSize(member);
  if (size == 0xFFFFFFFF || plugin->Seek(member, 0, KVL_SEEK_BEGIN) != 0) return CopyEnd::kReadFailed;
  for (DWORD done = 0; done < size;) {
    DWORD want = std::min<DWORD>(static_cast<DWORD>(block.size()), size - done), got = 0;
    const bool read = plugin->Read(member, block.data(), want, &got);
    if (!read || got == 0 || got > want) {
      // A read that succeeded but ended early leaves no error of its own.
      if (read || kvl::platform::LastError() == 0) {
        kvl::platform::SetLastErrorCode(kvl::platform::SystemError::kEndOfFile);
      }
      return CopyEnd::kReadFailed;
    }
    if (!out.Write(block.data(), got)) return CopyEnd::kWriteFailed;
    done += got;
  }
  return CopyEnd::kDone;
}

// Writes one member through a temporary file that replaces the target only
// when complete; says what failed.
bool ExtractMember(ResourceHandle* member, const std::string& archive, const std::string& name,
                   const std::string& target) {
  OutputFile out;
  if (!out.Create(target)) {
    kvl::host::ReportError(kvl::host::Format("Cannot create/open file: %s", target.c_str()), nullptr);
    return false;
  }
  kvl::platform::SetLastErrorCode(kvl::platform::SystemError::kNone);
  switch (CopyMember(member, out)) {
    case CopyEnd::kReadFailed:
      kvl::host::ReportError(kvl::host::Format("Cannot read member %s of %s", name.c_str(), archive.c_str()),
                             member->Plugin->Instance);
      return false;
    case CopyEnd::kWriteFailed:
      kvl::host::ReportError(kvl::host::Format("Cannot write %s (member %s)", target.c_str(), name.c_str()),
                             nullptr);
      return false;
    case CopyEnd::kDone:
      break;
  }
  if (out.Commit()) return true;
  kvl::host::ReportError(kvl::host::Format("Cannot write %s (member %s)", target.c_str(), name.c_str()), nullptr);
  return false;
}

int Run(const Args& args) {
  ParsedArgs parsed = ParseArgs(args, {"-o"}, {"--overwrite"});
  if (!parsed.error.empty()) return UsageError(kExtractCommand, parsed.error);
  if (parsed.positional.empty()) return UsageError(kExtractCommand, "Name an archive.");
  std::optional<std::string> dir = parsed.Option("-o");
  if (!dir) return UsageError(kExtractCommand, "Name the output directory with -o DIR.");
  std::string path = FullPath(parsed.positional[0]);
  std::string outDir = FullPath(*dir);
  CliHost host;
  if (!kvl::saving::CreateDirectoryChain(outDir)) {
    kvl::host::ReportError(kvl::host::Format("Cannot create directory: %s", outDir.c_str()), nullptr);
    return 1;
  }
  outDir = kvl::host::WithTrailingSeparator(outDir, kvl::platform::PathSeparator());
  std::vector<std::string> members(parsed.positional.begin() + 1, parsed.positional.end());
  if (members.empty()) {
    ArchiveListing listing = ListArchive(host, path);
    if (listing.plugin == nullptr) {
      std::fprintf(stderr, "No archive plug-in lists members of %s\n", path.c_str());
      return 1;
    }
    members = listing.names;
  }
  MemberNamer namer(outDir, parsed.Option("--overwrite").has_value());
  int failed = 0;
  for (const std::string& name : members) {
    ResourceHandle* member = OpenMember(host, path, name);
    if (member == nullptr) {
      ++failed;
      continue;
    }
    std::string target = namer.Next(name);
    if (ExtractMember(member, path, name, target)) {
      std::printf("%s\t%s\n", kvl::platform::LocalText(name).c_str(), target.c_str());
    } else {
      ++failed;
    }
    member->Plugin->Close(member);
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace

}  // namespace kvlcli
