// What an audio plug-in knows about the item besides its bytes, and what it
// reports about an item it found. Platform-free, so that format code can
// take it into tests and fuzz targets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kvl::audio {

// The node a stream was opened for, as texts (empty when unknown).
struct ItemInfo {
  bool has_node = false;                  // the stream was opened for a node
  const char* data_string = "";           // the node's AudioDataString
  const char* resource_name = "";         // ResourceName (ProbeFile: the name it is given)
  const char* resource_data_string = "";  // ResourceDataString (ProbeFile: the string it is given)
  const char* resource_type = "";         // type name of the resource plug-in that opened it
};

// The texts a probe gives a new node.
struct ItemStrings {
  std::string title;        // AudioTitle; empty is listed as "<Unknown>"
  std::string data_string;  // AudioDataString
};

// An item found by ProbeAt: its byte range in the resource (the start may
// lie before the offset of the ID string), where the scan goes on, and its
// texts.
struct FoundItem {
  uint32_t start = 0;
  uint32_t length = 0;
  std::optional<uint32_t> next_offset;  // start + length when not given
  ItemStrings strings;
};

}  // namespace kvl::audio
