#include "plugins/audio/frame/host_byte_source.h"

#include "plugins/common/mul_div.h"

namespace kvl::audio {

uint32_t HostByteSource::Size() { return table_.GetSize(stream_); }

uint32_t HostByteSource::Tell() { return table_.Tell(stream_); }

bool HostByteSource::AtEnd() { return table_.IsEof(stream_) != FALSE; }

bool HostByteSource::SeekTo(uint32_t position) {
  // The result is relative to the resource entry, not to the window, so only
  // the failure value tells anything.
  return table_.Seek(stream_, static_cast<LONG>(position), KVL_SEEK_BEGIN) != common::kUnknown;
}

uint32_t HostByteSource::Read(void* buffer, uint32_t count) {
  DWORD got = 0;
  if (!table_.Read(stream_, buffer, count, &got)) return 0;
  return got;
}

}  // namespace kvl::audio
