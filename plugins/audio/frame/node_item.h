// The ItemInfo of a stream or node: the texts of the node it was opened
// for and the type name of the resource plug-in behind it.
#pragma once

#include "plugin/kvl_plugin.h"
#include "plugins/audio/frame/item_info.h"

namespace kvl::audio {

// From the stream's node (if any) and resource handle (if any).
ItemInfo ItemInfoOf(const NodeStream* stream);

// What ProbeFile knows: the strings it is given and the stream's resource.
ItemInfo ProbedItemInfo(const NodeStream* stream, const char* resourceName, const char* dataString);

// Copies the texts into a new node's fields, cut to their size.
void StoreItemStrings(PlaylistNode& node, const ItemStrings& strings);

}  // namespace kvl::audio
