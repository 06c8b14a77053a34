/*
 * Carries out ProbeCall's requests: progress-window messages go through SendToWindow, reads go
 * through the resource plug-in's Seek and Read slots, and Window builds a NodeStream over the
 * handle. Every position move passes through SeekTo, which records any failure in seek_failed_ for
 * SeekFailed to report.
 */
#include "plugins/audio/frame/probe_call.h"

#include "platform/memory.h"
#include "platform/window.h"

namespace kvl::audio {

void ProbeCall::Status(const char* text) const {
  platform::SendToWindow(progress_, KVL_PM_STEP_TEXT, 0, reinterpret_cast<intptr_t>(text));
}

void ProbeCall::ReportPosition() const {
  platform::SendToWindow(progress_, KVL_PM_HANDLE_PROGRESS, 0, reinterpret_cast<intptr_t>(resource_));
}

bool ProbeCall::SkipRequested() const {
  return platform::SendToWindow(progress_, KVL_PM_QUERY_SKIP, 0, 0) != 0;
}

uint32_t ProbeCall::ResourceSize() const { return resource_->Plugin->GetSize(resource_); }

bool ProbeCall::SeekTo(uint32_t offset) {
  ResourceFilePlugin* plugin = resource_->Plugin;
  // Offsets above 0x7FFFFFFF would turn negative as a LONG, so they fail without calling Seek;
  // success needs Seek to report exactly the requested offset.
  bool ok = offset <= 0x7FFFFFFFu && plugin->Seek(resource_, static_cast<LONG>(offset), KVL_SEEK_BEGIN) == offset;
  seek_failed_ = seek_failed_ || !ok;
  return ok;
}

uint32_t ProbeCall::ReadAt(uint32_t offset, void* buffer, uint32_t count) {
  if (!SeekTo(offset)) return 0;
  DWORD got = 0;
  if (!resource_->Plugin->Read(resource_, buffer, count, &got)) return 0;
  return got;
}

HostByteSource ProbeCall::Window(uint32_t offset, uint32_t length) {
  if (!SeekTo(offset)) length = 0;
  // The returned source is given the address of window_, which the next call to Window overwrites.
  window_ = NodeStream{resource_, offset, length, nullptr, nullptr};
  return HostByteSource(streams_, &window_);
}

PlaylistNode* NewItemNode(uint32_t start, uint32_t length) {
  auto* node = static_cast<PlaylistNode*>(kvl::platform::AllocShared(sizeof(PlaylistNode)));
  if (node == nullptr) return nullptr;
  node->Start = start;
  node->Length = length;
  return node;
}

}  // namespace kvl::audio
