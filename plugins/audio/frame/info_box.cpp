/*
 * Carries out the InfoBox slot: opens the node through the host's stream table, lets the plug-in's
 * InfoBoxFormat describe the bytes, then fills the "InfoBox" dialog or, when the owner window
 * carries kInfoBoxTextProperty, sends the same texts in one WM_COPYDATA. A failed open or a
 * refused format ends in a warning, routed the same way. Once opened, the stream is closed before
 * any dialog, message box or message. InfoBoxValues carries everything the fill callback and the
 * text form need.
 */
#include "plugins/audio/frame/info_box.h"

#include <cstdio>

#include "plugins/audio/frame/host_byte_source.h"
#include "plugins/audio/frame/info_texts.h"
#include "plugins/common/mul_div.h"
#include "plugins/audio/frame/node_item.h"
#include "plugins/common/dialogs.h"

namespace kvl::audio {

namespace {

struct InfoBoxValues {
  const PlaylistNode* node;
  const InfoBoxControls* controls;
  InfoBoxTexts texts;
  uint32_t size;
  uint32_t time;
};

// Sets the dialog's controls from the InfoBoxValues passed as context; the output field is set
// only when the format supplies one.
void Fill(HWND dialog, const void* context) {
  const auto& v = *static_cast<const InfoBoxValues*>(context);
  // 16 bytes hold any 32-bit value in decimal, at most 10 digits.
  char size[16];
  std::snprintf(size, sizeof size, "%lu", static_cast<unsigned long>(v.size));
  SetDlgItemTextA(dialog, v.controls->resource_name, v.node->ResourceName);
  SetDlgItemTextA(dialog, v.controls->data_string, v.node->ResourceDataString);
  SetDlgItemTextA(dialog, v.controls->file_size, size);
  SetDlgItemTextA(dialog, v.controls->length, LengthText(v.time).c_str());
  SetDlgItemTextA(dialog, v.controls->format, v.texts.format.c_str());
  if (v.texts.output) SetDlgItemTextA(dialog, v.controls->output, v.texts.output->c_str());
}

bool WantsTexts(HWND owner) { return owner != nullptr && GetPropA(owner, kInfoBoxTextProperty) != nullptr; }

void SendTexts(HWND owner, ULONG_PTR kind, const std::string& text) {
  // The length counts the terminating null, so the receiver gets a complete C string.
  COPYDATASTRUCT data{kind, static_cast<DWORD>(text.size() + 1), const_cast<char*>(text.c_str())};
  SendMessageA(owner, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

// The dialog's fields in the order of the template.
std::string FieldsText(const InfoBoxValues& v) {
  std::string text = std::string("Resource Name: ") + v.node->ResourceName + "\r\nFile Data String: " +
                     v.node->ResourceDataString + "\r\nData Format:\r\n" + v.texts.format;
  if (v.texts.output) text += "\r\nOutput Format:\r\n" + *v.texts.output;
  return text + "\r\nFile Size: " + std::to_string(v.size) + "\r\nLength: " + LengthText(v.time);
}

void Warn(const AudioFilePlugin& plugin, HWND owner, const char* text) {
  // With the text property set, the warning goes to the owner instead of a message box.
  if (WantsTexts(owner)) return SendTexts(owner, kInfoBoxWarning, text);
  MessageBoxA(owner, text, plugin.Description, MB_OK | MB_ICONWARNING);
}

}  // namespace

void ShowInfoBox(const AudioFilePlugin& plugin, PlaylistNode* node, HWND owner, const InfoBoxFormat& format) {
  if (node == nullptr) return;
  const HostStreamTable* table = plugin.HostStreams;
  if (table == nullptr) {
    Warn(plugin, owner, "Cannot open file.");
    return;
  }
  OpenedNodeStream stream(*table, node);
  if (stream.Get() == nullptr) {
    Warn(plugin, owner, "Cannot open file.");
    return;
  }
  HostByteSource source(*table, stream.Get());
  ItemInfo item = ItemInfoOf(stream.Get());
  std::optional<InfoBoxTexts> texts = format.describe(source, item);
  if (!texts || texts->refusal != nullptr) {
    // The refusal text comes from the described texts if they exist, else from the format, else
    // the default; it is then filled with the plug-in's type name.
    const char* refusal = texts ? texts->refusal : format.refusal != nullptr ? format.refusal : "This is not %s file.";
    char text[160];
    std::snprintf(text, sizeof text, refusal, plugin.TypeName);
    // Closes the stream before warning, so it is not held open while a message box waits.
    stream.Close();
    Warn(plugin, owner, text);
    return;
  }
  InfoBoxValues values{node, &format.controls, std::move(*texts), source.Size(), static_cast<uint32_t>(node->Time)};
  // Only when the node's length is unknown is the format's time function run, on the still-open
  // stream.
  if (values.time == common::kUnknown) values.time = format.time(source, item);
  // All reads are done here, so the stream closes before the dialog or message.
  stream.Close();
  if (WantsTexts(owner)) return SendTexts(owner, kInfoBoxFields, FieldsText(values));
  common::ShowInformationDialog(plugin.Instance, "InfoBox", owner, Fill, &values);
}

}  // namespace kvl::audio
