#include "plugins/resource/frame/index_cache.h"

#include <cstring>
#include <mutex>
#include <string>

namespace kvl::archive {

namespace {

// The size and write time are asked for alone: the full file information
// also asks for the volume's, which costs far more than the index saves.
struct FileIdentity {
  std::string path;
  LARGE_INTEGER size{};
  FILETIME written{};

  bool operator==(const FileIdentity& other) const {
    return path == other.path && size.QuadPart == other.size.QuadPart &&
           written.dwLowDateTime == other.written.dwLowDateTime &&
           written.dwHighDateTime == other.written.dwHighDateTime;
  }
};

std::mutex g_lock;
FileIdentity g_file;
std::shared_ptr<const MemberIndex> g_index;

}  // namespace

bool LookupWalks(const ArchiveFormat& format, const char* memberName) {
  if (format.name_rule == NameRule::kClusterIndex) return false;
  return memberName == nullptr || std::strchr(memberName, '/') == nullptr || format.layout.data_offset < 0;
}

std::shared_ptr<const MemberIndex> IndexOf(const char* path, HANDLE file, ByteReader& reader,
                                           const ArchiveFormat& format, const OpenedDirectory& opened) {
  FileIdentity identity{path};
  identity.size.QuadPart = static_cast<LONGLONG>(reader.Size());
  if (!GetFileTime(file, nullptr, nullptr, &identity.written)) return nullptr;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_index != nullptr && g_file == identity) return g_index;
  }
  std::shared_ptr<const MemberIndex> index = MemberIndex::Build(reader, format, opened);
  if (index == nullptr) return nullptr;
  std::lock_guard<std::mutex> hold(g_lock);
  g_file = std::move(identity);
  g_index = index;
  return index;
}

}  // namespace kvl::archive
