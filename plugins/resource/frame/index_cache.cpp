#include "plugins/resource/frame/index_cache.h"

#include <cstring>
#include <mutex>
#include <string>

namespace kvl::archive {

namespace {

struct FileIdentity {
  std::string path;
  BY_HANDLE_FILE_INFORMATION info;

  bool operator==(const FileIdentity& other) const {
    const BY_HANDLE_FILE_INFORMATION& a = info;
    const BY_HANDLE_FILE_INFORMATION& b = other.info;
    return path == other.path && a.nFileSizeLow == b.nFileSizeLow && a.nFileSizeHigh == b.nFileSizeHigh &&
           a.ftLastWriteTime.dwLowDateTime == b.ftLastWriteTime.dwLowDateTime &&
           a.ftLastWriteTime.dwHighDateTime == b.ftLastWriteTime.dwHighDateTime;
  }
};

std::mutex g_lock;
FileIdentity g_file;
std::shared_ptr<const MemberIndex> g_index;

}  // namespace

bool LookupWalks(const ArchiveFormat& format, const char* memberName) {
  if (format.nameRule == NameRule::ClusterIndex) return false;
  return memberName == nullptr || std::strchr(memberName, '/') == nullptr || format.layout.dataOffset < 0;
}

std::shared_ptr<const MemberIndex> IndexOf(const char* path, FileReader& file, const ArchiveFormat& format,
                                           const OpenedDirectory& opened) {
  FileIdentity identity{path, {}};
  if (!GetFileInformationByHandle(file.Handle(), &identity.info)) return nullptr;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_index != nullptr && g_file == identity) return g_index;
  }
  auto index = std::make_shared<const MemberIndex>(MemberIndex::Build(file, format, opened));
  std::lock_guard<std::mutex> hold(g_lock);
  g_file = std::move(identity);
  g_index = index;
  return index;
}

}  // namespace kvl::archive
