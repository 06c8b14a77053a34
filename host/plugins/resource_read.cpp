/*
 * Wraps a plug-in's Read so that any byte count above the request becomes a failure with zero
 * bytes delivered.
 */
#include "host/plugins/resource_read.h"

#include "platform/last_error.h"

namespace kvl::host {

BOOL ReadResource(ResourceFilePlugin* plugin, ResourceHandle* handle, void* buffer, DWORD count, DWORD* bytesRead) {
  DWORD got = 0;
  BOOL ok = plugin->Read(handle, buffer, count, &got);
  if (got > count) {
    if (ok) platform::SetLastErrorCode(platform::SystemError::kInvalidData);
    ok = FALSE;
    got = 0;
  }
  if (bytesRead != nullptr) *bytesRead = got;
  return ok;
}

}  // namespace kvl::host
