#include "plugins/audio/frame/probe_call.h"

namespace kvl::audio {

void ProbeCall::Status(const char* text) const {
  if (progress_ != nullptr) SendMessageA(progress_, KVL_PM_STEP_TEXT, 0, reinterpret_cast<LPARAM>(text));
}

void ProbeCall::ReportPosition() const {
  if (progress_ != nullptr) SendMessageA(progress_, KVL_PM_HANDLE_PROGRESS, 0, reinterpret_cast<LPARAM>(resource_));
}

bool ProbeCall::SkipRequested() const {
  return progress_ != nullptr && SendMessageA(progress_, KVL_PM_QUERY_SKIP, 0, 0) != 0;
}

uint32_t ProbeCall::ResourceSize() const { return resource_->Plugin->GetSize(resource_); }

uint32_t ProbeCall::ReadAt(uint32_t offset, void* buffer, uint32_t count) const {
  ResourceFilePlugin* plugin = resource_->Plugin;
  plugin->Seek(resource_, static_cast<LONG>(offset), KVL_SEEK_BEGIN);
  DWORD got = 0;
  if (!plugin->Read(resource_, buffer, count, &got)) return 0;
  return got;
}

HostByteSource ProbeCall::Window(uint32_t offset, uint32_t length) {
  resource_->Plugin->Seek(resource_, static_cast<LONG>(offset), KVL_SEEK_BEGIN);
  window_ = NodeStream{resource_, offset, length, nullptr, nullptr};
  return HostByteSource(streams_, &window_);
}

PlaylistNode* NewItemNode(uint32_t start, uint32_t length) {
  auto* node = static_cast<PlaylistNode*>(GlobalAlloc(GPTR, sizeof(PlaylistNode)));
  if (node == nullptr) return nullptr;
  node->Start = start;
  node->Length = length;
  return node;
}

}  // namespace kvl::audio
