// What ProbeAt works with: the scanner's progress window and resource
// handle, read either through the resource plug-in's own slots or through
// a NodeStream window built here around the handle.
#pragma once

#include <cstdint>

#include "plugin/kvl_plugin.h"
#include "plugins/audio/frame/host_byte_source.h"

namespace kvl::audio {

class ProbeCall {
 public:
  // `resource` and its Plugin are not null; `streams` is the host's table.
  ProbeCall(HWND progress, ResourceHandle* resource, const HostStreamTable& streams)
      : progress_(progress), resource_(resource), streams_(streams) {}

  // A status line in the progress window (the current step).
  void Status(const char* text) const;
  // Shows the resource's position in the progress window (after each block
  // of a long walk).
  void ReportPosition() const;
  // Asks the progress window whether the user wants the current item
  // skipped (or the run cancelled).
  bool SkipRequested() const;
  // Size of the whole resource.
  uint32_t ResourceSize() const;
  // Moves the resource to `offset` and reads up to `count` bytes there with
  // the resource plug-in's own slots; returns the bytes read, 0 when the
  // resource cannot be moved there.
  uint32_t ReadAt(uint32_t offset, void* buffer, uint32_t count);
  // The window [offset, offset + length) of the resource as a source; the
  // resource is moved to `offset`. One window at a time. When the resource
  // cannot be moved there the window is empty.
  HostByteSource Window(uint32_t offset, uint32_t length);
  // The whole resource as a source (positions are resource offsets).
  HostByteSource Whole() { return Window(0, ResourceSize()); }

  // Whether a move to an offset failed: whatever the format made of the
  // bytes it saw, nothing was found there.
  bool SeekFailed() const { return seek_failed_; }

  HWND Progress() const { return progress_; }
  ResourceHandle* Resource() const { return resource_; }

 private:
  HWND progress_;
  ResourceHandle* resource_;
  const HostStreamTable& streams_;
  NodeStream window_{};
  bool seek_failed_ = false;

  // Moves the resource to `offset` with its plug-in's Seek; false (and
  // remembered) when the new position is not `offset`, also for an offset
  // that Seek's signed argument cannot carry.
  bool SeekTo(uint32_t offset);
};

// A new zero-filled node from the global heap with the item's range; null
// when it cannot be allocated.
PlaylistNode* NewItemNode(uint32_t start, uint32_t length);

}  // namespace kvl::audio
