/*
 * Builds ItemInfo from a host NodeStream and copies a probe's texts into a PlaylistNode. Null
 * stream, resource, plugin or type-name pointers give empty texts, so format code reads the fields
 * without checks.
 */
#include "plugins/audio/frame/node_item.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kvl::audio {
namespace {

const char* ResourceType(const NodeStream* stream) {
  if (stream == nullptr || stream->Resource == nullptr || stream->Resource->Plugin == nullptr) return "";
  const char* name = stream->Resource->Plugin->TypeName;
  return name != nullptr ? name : "";
}

template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
  // Truncates to N - 1 characters and always terminates; for example a 10-character text into
  // char[8] keeps 7.
  size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace

ItemInfo ItemInfoOf(const NodeStream* stream) {
  ItemInfo item;
  item.resource_type = ResourceType(stream);
  const PlaylistNode* node = stream != nullptr ? stream->Node : nullptr;
  // Without a node only resource_type is set and has_node stays false; the other texts point into
  // the node's own fields.
  if (node == nullptr) return item;
  item.has_node = true;
  item.data_string = node->AudioDataString;
  item.resource_name = node->ResourceName;
  item.resource_data_string = node->ResourceDataString;
  return item;
}

// Takes the name and data string from the caller, with null read as empty; has_node stays false.
ItemInfo ProbedItemInfo(const NodeStream* stream, const char* resourceName, const char* dataString) {
  ItemInfo item;
  item.resource_type = ResourceType(stream);
  item.resource_name = resourceName != nullptr ? resourceName : "";
  item.resource_data_string = dataString != nullptr ? dataString : "";
  return item;
}

void StoreItemStrings(PlaylistNode& node, const ItemStrings& strings) {
  CopyText(node.AudioTitle, strings.title);
  CopyText(node.AudioDataString, strings.data_string);
}

}  // namespace kvl::audio
