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
  uint64_t size = 0;
  uint64_t written = 0;

  bool operator==(const FileIdentity& other) const = default;
};

std::mutex g_lock;
FileIdentity g_file;
std::shared_ptr<const MemberIndex> g_index;

}  // namespace

bool LookupWalks(const ArchiveFormat& format, const char* memberName) {
  if (format.name_rule == NameRule::kClusterIndex) return false;
  return memberName == nullptr || std::strchr(memberName, '/') == nullptr || format.layout.data_offset < 0;
}

std::shared_ptr<const MemberIndex> IndexOf(const char* path, platform::FileHandle file, ByteReader& reader,
                                           const ArchiveFormat& format, const OpenedDirectory& opened) {
  FileIdentity identity{path};
  identity.size = reader.Size();
  std::optional<uint64_t> written = platform::WriteStamp(file);
  if (!written) return nullptr;
  identity.written = *written;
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
