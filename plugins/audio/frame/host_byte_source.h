// The bytes of an item as an audio plug-in reads them: a NodeStream read
// through the host's stream functions.
#pragma once

#include "plugin/kvl_plugin.h"
#include "plugins/audio/frame/byte_source.h"

namespace kvl::audio {

class HostByteSource final : public ByteSource {
 public:
  HostByteSource(const HostStreamTable& table, NodeStream* stream) : table_(table), stream_(stream) {}

  uint32_t Size() override;
  uint32_t Tell() override;
  bool AtEnd() override;
  bool SeekTo(uint32_t position) override;
  uint32_t Read(void* buffer, uint32_t count) override;

  NodeStream* Stream() const { return stream_; }

 private:
  const HostStreamTable& table_;
  NodeStream* stream_;
};

// Closes a stream the plug-in opened through the host (GetTime, InfoBox)
// on every way out of the scope.
class OpenedNodeStream {
 public:
  OpenedNodeStream(const HostStreamTable& table, PlaylistNode* node) : table_(table), stream_(table.OpenNode(node)) {}
  OpenedNodeStream(const OpenedNodeStream&) = delete;
  OpenedNodeStream& operator=(const OpenedNodeStream&) = delete;
  ~OpenedNodeStream() { Close(); }
  NodeStream* Get() const { return stream_; }
  void Close() {
    if (stream_ != nullptr) table_.CloseStream(stream_);
    stream_ = nullptr;
  }

 private:
  const HostStreamTable& table_;
  NodeStream* stream_;
};

}  // namespace kvl::audio
