// The InfoBox slot's common steps and its modal "InfoBox" dialog: resource
// name, data string, the format description, the stream size and the
// length of the node.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "plugin/kvl_plugin.h"
#include "plugins/audio/frame/audio_frame_resources.h"
#include "plugins/audio/frame/byte_source.h"

namespace kvl::audio {

// What a plug-in shows about its format.
struct InfoBoxTexts {
  std::string format;                 // multi-line, "\r\n" breaks
  std::optional<std::string> output;  // a second format field, where the template has one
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
using DescribeFormat = std::optional<InfoBoxTexts> (*)(ByteSource& source);
// The GetTime computation on an opened item; -1 when unknown.
using ItemTimeMs = uint32_t (*)(ByteSource& source);

// Opens the node, describes it and shows the dialog; warns with the
// plug-in's description as caption when the node cannot be opened ("Cannot
// open file.") or is not of the format ("This is not %s file."). A null
// node does nothing.
void ShowInfoBox(const AudioFilePlugin& plugin, PlaylistNode* node, HWND owner, DescribeFormat describe,
                 ItemTimeMs time, const InfoBoxControls& controls = {});

}  // namespace kvl::audio
