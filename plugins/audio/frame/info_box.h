// The InfoBox slot's common steps and its modal "InfoBox" dialog: resource
// name, data string, the format description, the stream size and the
// length of the node.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "plugin/kvl_plugin.h"
#include "plugins/audio/frame/audio_frame_resources.h"
#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/frame/item_info.h"

namespace kvl::audio {

// What a plug-in shows about its format.
struct InfoBoxTexts {
  std::string format;                 // multi-line, "\r\n" breaks
  std::optional<std::string> output;  // a second format field, where the template has one
  // When set, the item is refused with this warning (formatted with the
  // type name) instead of the dialog, e.g. "Incorrect %s file.".
  const char* refusal = nullptr;
};

struct InfoBoxControls {
  int resource_name = IDC_INFO_RESOURCE_NAME;
  int data_string = IDC_INFO_DATA_STRING;
  int format = IDC_INFO_FORMAT;
  int file_size = IDC_INFO_FILE_SIZE;
  int length = IDC_INFO_LENGTH;
  int output = IDC_INFO_OUTPUT_FORMAT;
};

// Reads and checks the item's header; nothing when it is not accepted.
using DescribeFormat = std::optional<InfoBoxTexts> (*)(ByteSource& source, const ItemInfo& item);
// The GetTime computation on an opened item; -1 when unknown.
using ItemTimeMs = uint32_t (*)(ByteSource& source, const ItemInfo& item);

struct InfoBoxFormat {
  DescribeFormat describe;
  ItemTimeMs time;
  const char* refusal = nullptr;  // null: "This is not %s file."
  InfoBoxControls controls = {};
};

// The InfoBox texts without the dialog: when the owner window carries the
// property kInfoBoxTextProperty (any value), the slot shows nothing and
// sends the owner one WM_COPYDATA instead, whose dwData says what it holds:
// kInfoBoxFields, the dialog's fields as "label: value" lines ("\r\n"
// breaks, the format description as the lines after "Data Format:"), or
// kInfoBoxWarning, the text of the warning it would show. Test programs
// read every plug-in's texts this way without a window on the screen.
inline constexpr char kInfoBoxTextProperty[] = "KvlInfoBoxText";
inline constexpr uintptr_t kInfoBoxFields = 1;
inline constexpr uintptr_t kInfoBoxWarning = 2;

// Windows only: opens the node, describes it and shows the dialog; warns with the
// plug-in's description as caption when the node cannot be opened ("Cannot
// open file.") or is not of the format (the refusal text with the type
// name). A null node does nothing.
void ShowInfoBox(const AudioFilePlugin& plugin, PlaylistNode* node, HWND owner, const InfoBoxFormat& format);

}  // namespace kvl::audio
