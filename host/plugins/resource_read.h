// One read through a resource plug-in's Read, as every host reader makes it.
#pragma once

#include "plugin/kvl_plugin.h"

namespace kvl::host {

// Reads up to `count` bytes at the handle's position with `plugin`'s Read. A plug-in that
// reports more bytes than were asked has failed: what it wrote cannot be
// trusted, so the read fails, delivers nothing (0 through `bytesRead`) and,
// when the plug-in claimed success, says the data is invalid.
BOOL ReadResource(ResourceFilePlugin* plugin, ResourceHandle* handle, void* buffer, DWORD count, DWORD* bytesRead);

}  // namespace kvl::host
