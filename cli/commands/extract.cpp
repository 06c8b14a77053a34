#include <windows.h>

#include <cstdio>
#include <set>
#include <vector>

#include "cli/arg_parser.h"
#include "cli/archive_members.h"
#include "cli/cli_host.h"
#include "host/saving/safe_file_name.h"

namespace kvlcli {

namespace {

int Run(const Args& args);

}  // namespace

extern const Command kExtractCommand = {
    "extract", "extract ARCHIVE [MEMBER...] -o DIR",
    "Writes members of a game archive as files into DIR (created when missing):\n"
    "the named members, or every member the archive plug-in lists. Each file is\n"
    "named after its member, made safe for the file system (a '/' becomes '_'),\n"
    "and never lands outside DIR; a name already written in this run gets\n"
    "\"-2\", \"-3\"... before its extension. Prints one line per member: member\n"
    "name, tab, file written. A member that cannot be read leaves no file.\n"
    "Exits 1 when any member failed.",
    &Run};

namespace {

std::string CharLowerCase(std::string text) {
  CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// A file name in DIR not yet written in this run (compared as Windows
// compares file names, without letter case).
std::string UniqueName(const std::string& member, std::set<std::string>& written) {
  std::string safe = kvl::saving::SafeFileNameComponent(member);
  std::string name = safe;
  size_t dot = safe.rfind('.');
  for (int n = 2; written.count(CharLowerCase(name)) != 0; ++n) {
    name = dot == std::string::npos || dot == 0 ? safe + "-" + std::to_string(n)
                                                : safe.substr(0, dot) + "-" + std::to_string(n) + safe.substr(dot);
  }
  written.insert(CharLowerCase(name));
  return name;
}

bool CopyMember(ResourceHandle* member, const std::string& target) {
  HANDLE out = CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return false;
  ResourceFilePlugin* plugin = member->Plugin;
  std::vector<char> block(1 << 16);
  bool ok = plugin->Seek(member, 0, 0) == 0;
  DWORD got = 0, put = 0;
  while (ok && plugin->Read(member, block.data(), static_cast<DWORD>(block.size()), &got) && got != 0) {
    ok = WriteFile(out, block.data(), got, &put, nullptr) && put == got;
  }
  ok = ok && plugin->Tell(member) == plugin->GetSize(member);
  ok = CloseHandle(out) && ok;
  if (!ok) DeleteFileA(target.c_str());
  return ok;
}

int Run(const Args& args) {
  ParsedArgs parsed = ParseArgs(args, {"-o"});
  if (!parsed.error.empty()) return UsageError(kExtractCommand, parsed.error);
  if (parsed.positional.empty()) return UsageError(kExtractCommand, "Name an archive.");
  std::optional<std::string> dir = parsed.Option("-o");
  if (!dir) return UsageError(kExtractCommand, "Name the output directory with -o DIR.");
  std::string path = FullPath(parsed.positional[0]);
  std::string outDir = FullPath(*dir);
  CreateDirectoryA(outDir.c_str(), nullptr);
  DWORD attributes = GetFileAttributesA(outDir.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    std::fprintf(stderr, "Cannot create directory %s\n", outDir.c_str());
    return 1;
  }
  if (outDir.back() != '\\' && outDir.back() != '/') outDir += '\\';
  CliHost host;
  std::vector<std::string> members(parsed.positional.begin() + 1, parsed.positional.end());
  if (members.empty()) {
    ArchiveListing listing = ListArchive(host, path);
    if (listing.plugin == nullptr) {
      std::fprintf(stderr, "No archive plug-in lists members of %s\n", path.c_str());
      return 1;
    }
    members = listing.names;
  }
  std::set<std::string> written;
  int failed = 0;
  for (const std::string& name : members) {
    ResourceHandle* member = OpenMember(host, path, name);
    if (member == nullptr) {
      ++failed;
      continue;
    }
    std::string target = outDir + UniqueName(name, written);
    if (CopyMember(member, target)) {
      std::printf("%s\t%s\n", name.c_str(), target.c_str());
    } else {
      std::fprintf(stderr, "Cannot write %s (member %s)\n", target.c_str(), name.c_str());
      ++failed;
    }
    member->Plugin->Close(member);
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace

}  // namespace kvlcli
