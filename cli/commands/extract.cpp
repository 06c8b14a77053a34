/*
 * Extracts members of a game archive into a directory. Run creates the directory and takes the
 * members named on the command line, or all those ListArchive returns. For each member it opens
 * the member, asks MemberNamer for a free path, and writes the member through ExtractMember.
 * ExtractMember copies the member with CopyMember into an OutputFile and commits that file under
 * the final name. MemberNamer's set of used names and its counter last for the whole run, so no
 * two members share a file. Failures are counted, and any failure makes the exit code 1.
 */
#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "cli/arg_parser.h"
#include "cli/archive_members.h"
#include "cli/cli_host.h"
#include "host/plugins/reporting.h"
#include "host/plugins/resource_read.h"
#include "host/plugins/text_fields.h"
#include "host/saving/file_name_key.h"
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
    "already taken (by a file in DIR, or earlier in this run; names that differ\n"
    "only in letter case are one name) gets the next number of the run before\n"
    "its extension (NAME0001.EXT), as \"convert\" does, also when another\n"
    "program takes the name while the member is written; --overwrite replaces\n"
    "existing files instead, but never one written by this run. Prints one\n"
    "line per member: member name, tab, file written. A member that cannot be\n"
    "read or written leaves no file and an existing file of its name unchanged,\n"
    "and is named on standard error with the reason. Exits 1 when any member\n"
    "failed.",
    &Run};

namespace {

using kvl::saving::FileNameKey;
using kvl::saving::OutputFile;

// Free names in DIR: the member's safe name, or that name numbered as
// "convert" numbers taken names. Names are compared as the file system
// compares them, so no member replaces another one of the run.
class MemberNamer {
 public:
  // The directory must end in a separator, because Next appends names to it directly; Run adds the
  // separator before building the namer.
  MemberNamer(std::string directory, bool overwrite) : directory_(std::move(directory)), overwrite_(overwrite) {}

  // The number goes before the last dot, so "a.b.wav" taken becomes "a.b0001.wav". A name whose
  // only dot is first, such as ".cfg", has the number appended: ".cfg0001". The counter is never
  // reset, so a later member's first taken name gets the next number, not 0001.
  std::string Next(const std::string& member) {
    const std::string safe = kvl::platform::LocalText(kvl::saving::SafeFileNameComponent(member));
    const size_t dot = safe.rfind('.');
    const size_t cut = dot == std::string::npos || dot == 0 ? safe.size() : dot;
    std::string path = directory_ + safe;
    while (Taken(path)) {
      // %04lu pads to at least four digits; from 10000 onward the number simply grows longer.
      path = directory_ + safe.substr(0, cut) + kvl::host::Format("%04lu", ++counter_) + safe.substr(cut);
    }
    // The name is reserved as soon as it is handed out, so even a member that later fails to write
    // keeps it from being reused.
    used_.insert(FileNameKey(path));
    return path;
  }

 private:
  // A name used in this run is taken even with --overwrite. Without --overwrite, any existing path
  // of any kind is taken too.
  bool Taken(const std::string& path) const {
    return used_.count(FileNameKey(path)) != 0 ||
           (!overwrite_ && kvl::platform::KindOf(path.c_str()) != kvl::platform::PathKind::kMissing);
  }

  std::string directory_;
  bool overwrite_;
  unsigned long counter_ = 0;  // shared by the run, as convert numbers names
  std::set<std::wstring> used_;
};

// Says which side of a member copy failed, so the caller can report a read or a write error.
enum class CopyEnd { kDone, kReadFailed, kWriteFailed };

// Copies the whole member: a read that fails, or ends before the member's
// size, is a read failure.
CopyEnd CopyMember(ResourceHandle* member, OutputFile& out) {
  ResourceFilePlugin* plugin = member->Plugin;
  // The member is copied in 64 KiB blocks.
  std::vector<char> block(1 << 16);
  const DWORD size = plugin->GetSize(member);
  // A size of 0xFFFFFFFF is treated as GetSize failing. The seek to 0 makes the copy start at the
  // member's first byte whatever the handle's position.
  if (size == 0xFFFFFFFF || plugin->Seek(member, 0, KVL_SEEK_BEGIN) != 0) return CopyEnd::kReadFailed;
  for (DWORD done = 0; done < size;) {
    // want is the smaller of the block and what remains: a 100000-byte member is read as 65536,
    // then 34464 bytes.
    DWORD want = std::min<DWORD>(static_cast<DWORD>(block.size()), size - done), got = 0;
    const bool read = kvl::host::ReadResource(plugin, member, block.data(), want, &got);
    // A successful read of 0 bytes before the size is reached is an early end; without this test
    // the loop would never finish.
    if (!read || got == 0) {
      // A read that succeeded but ended early leaves no error of its own.
      if (read || kvl::platform::LastError() == 0) {
        kvl::platform::SetLastErrorCode(kvl::platform::SystemError::kEndOfFile);
      }
      return CopyEnd::kReadFailed;
    }
    // Only the got bytes are written, which may be fewer than want; the loop keeps going until
    // done reaches size.
    if (!out.Write(block.data(), got)) return CopyEnd::kWriteFailed;
    done += got;
  }
  return CopyEnd::kDone;
}

// Writes one member through a temporary file that takes the target's name
// only when complete; says what failed. `target.path` becomes the name
// written.
bool ExtractMember(ResourceHandle* member, const std::string& archive, const std::string& name,
                   kvl::saving::OutputTarget& target) {
  OutputFile out;
  if (!out.Create(target.path)) {
    kvl::host::ReportError(kvl::host::Format("Cannot create/open file: %s", target.path.c_str()), nullptr);
    return false;
  }
  // Clearing the error first lets CopyMember tell whether a failed read left an error of its own.
  kvl::platform::SetLastErrorCode(kvl::platform::SystemError::kNone);
  const CopyEnd end = CopyMember(member, out);
  if (end == CopyEnd::kReadFailed) {
    kvl::host::ReportError(kvl::host::Format("Cannot read member %s of %s", name.c_str(), archive.c_str()),
                           member->Plugin->Instance);
    return false;
  }
  // Finish runs only after every block was written, and its failure is reported like a failed
  // write.
  if (end == CopyEnd::kWriteFailed || !out.Finish()) {
    kvl::host::ReportError(kvl::host::Format("Cannot write %s (member %s)", target.path.c_str(), name.c_str()),
                           nullptr);
    return false;
  }
  // Commit is handed nextName, so the name it finishes under is read back from out below rather
  // than kept from target.path.
  if (!out.Commit(target.nextName)) {
    kvl::host::ReportError(kvl::host::Format("Cannot create/open file: %s", out.Target().c_str()), nullptr);
    return false;
  }
  target.path = out.Target();
  return true;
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
  // The directory chain is created before any member is listed or opened.
  if (!kvl::saving::CreateDirectoryChain(outDir)) {
    kvl::host::ReportError(kvl::host::Format("Cannot create directory: %s", outDir.c_str()), nullptr);
    return 1;
  }
  // MemberNamer joins names directly onto this path, so it needs the trailing separator.
  outDir = kvl::host::WithTrailingSeparator(outDir, kvl::platform::PathSeparator());
  std::vector<std::string> members(parsed.positional.begin() + 1, parsed.positional.end());
  // With no member names given, every member the archive plug-in lists is extracted.
  if (members.empty()) {
    ArchiveListing listing = ListArchive(host, path);
    if (listing.plugin == nullptr) {
      std::fprintf(stderr, "No archive plug-in lists members of %s\n", path.c_str());
      return 1;
    }
    members = listing.names;
  }
  const bool overwrite = parsed.Option("--overwrite").has_value();
  MemberNamer namer(outDir, overwrite);
  int failed = 0;
  for (const std::string& name : members) {
    ResourceHandle* member = OpenMember(host, path, name);
    if (member == nullptr) {
      ++failed;
      continue;
    }
    kvl::saving::OutputTarget target{namer.Next(name), {}};
    // The lambda holds references to namer and name, which both outlive target's use in this
    // iteration. With --overwrite no nextName is set.
    if (!overwrite) target.nextName = [&namer, &name] { return namer.Next(name); };
    if (ExtractMember(member, path, name, target)) {
      std::printf("%s\t%s\n", kvl::platform::LocalText(name).c_str(), target.path.c_str());
    } else {
      ++failed;
    }
    // The member is closed whether or not extraction succeeded.
    member->Plugin->Close(member);
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace

}  // namespace kvlcli
