/*
 * Binds a playlist node's plug-ins by type name and opens the node for playback. OpenForPlayback
 * checks both plug-ins, opens the node's stream with StreamOpenNode, has the audio plug-in open
 * its decoder on that stream, and checks the PCM format it reports. Each failure gives one message
 * and closes what was opened so far. CloseAfterPlayback closes the decoder, then the stream.
 */
#include "host/plugins/node_opening.h"

#include "host/plugins/node_stream.h"
#include "host/plugins/reporting.h"
#include "platform/window.h"

namespace kvl::host {

namespace {

void RepaintNow(HWND owner, HWND playWindow) {
  platform::RepaintNow(owner);
  // The play window is repainted on its own only when it differs from the owner, so a shared
  // window is not repainted twice.
  if (playWindow != owner) platform::RepaintNow(playWindow);
}

std::string CannotOpenText(const PlaylistNode* node) {
  // A non-empty ResourceDataString is added in brackets: "Cannot open file: X (Y)". Without it the
  // text is the name followed by a space.
  bool entry = node->ResourceDataString[0] != '\0';
  return Format("Cannot open file: %s %s%s%s", node->ResourceName, entry ? "(" : "",
                entry ? node->ResourceDataString : "", entry ? ")" : "");
}

// "No audio file plug-in for this WAV"; a node whose playlist line gave no
// type name says so instead of ending on an empty name.
std::string NoPluginText(const char* kind, const char* type) {
  if (type[0] == '\0') return Format("No %s file plug-in for this item: it names no %s type", kind, kind);
  return Format("No %s file plug-in for this %s", kind, type);
}

// The wave output device and the WAVE writer take PCM with a rate, at
// least one channel, and 8 or 16 bits per sample.
bool UsablePcm(DWORD rate, WORD channels, WORD bits) {
  return rate != 0 && channels != 0 && (bits == 8 || bits == 16);
}

}  // namespace

void BindNodePlugins(const PluginManager& plugins, PlaylistNode* node) {
  // Either lookup may give null; OpenForPlayback checks both before using them.
  node->AudioPlugin = plugins.FindAudioPlugin(node->AudioType);
  node->ResourcePlugin = plugins.FindResourcePlugin(node->ResourceType);
}

NodeStream* OpenForPlayback(HWND owner, HWND playWindow, PlaylistNode* node,
                            DWORD* samplesPerSec, WORD* channels, WORD* bitsPerSample) {
  if (node == nullptr) return nullptr;
  if (node->AudioPlugin == nullptr) {
    ShowWarning(NoPluginText("audio", node->AudioType));
    return nullptr;
  }
  if (node->ResourcePlugin == nullptr) {
    ShowWarning(NoPluginText("resource", node->ResourceType));
    return nullptr;
  }
  NodeStream* stream = StreamOpenNode(node);
  if (stream == nullptr) {
    // The failure is reported against the resource plug-in's Instance, and against the audio
    // plug-in's further down.
    ReportError(CannotOpenText(node), node->ResourcePlugin->Instance);
    RepaintNow(owner, playWindow);
    return nullptr;
  }
  DWORD rate = 0;
  WORD channelCount = 0;
  WORD bits = 0;
  // When the decoder fails to open, only the stream is closed; the audio plug-in's Close is not
  // called.
  if (!node->AudioPlugin->Open(stream, &rate, &channelCount, &bits)) {
    ReportError(Format("Cannot initialize playback for this %s", node->AudioType),
                node->AudioPlugin->Instance);
    StreamClose(stream);
    RepaintNow(owner, playWindow);
    return nullptr;
  }
  if (!UsablePcm(rate, channelCount, bits)) {
    // Open succeeded here, so CloseAfterPlayback also calls the plug-in's Close. A format of 24
    // bits, or of 0 channels, is refused.
    CloseAfterPlayback(stream);
    RepaintNow(owner, playWindow);
    CurrentReportSink().Show(
        Severity::Error,
        Format("Cannot initialize playback for this %s\nThe plug-in reports a PCM format that cannot be played: "
               "%lu Hz, %u channel(s), %u bits per sample.",
               node->AudioType, static_cast<unsigned long>(rate), unsigned(channelCount), unsigned(bits)));
    return nullptr;
  }
  // The out-values are written only on success, and each of them may be null.
  if (samplesPerSec != nullptr) *samplesPerSec = rate;
  if (channels != nullptr) *channels = channelCount;
  if (bitsPerSample != nullptr) *bitsPerSample = bits;
  RepaintNow(owner, playWindow);
  return stream;
}

void CloseAfterPlayback(NodeStream* stream) {
  if (stream == nullptr) return;
  // A stream with no node, such as one from OpenWindow, or a node with no audio plug-in, skips the
  // decoder's Close but is still closed.
  if (stream->Node != nullptr && stream->Node->AudioPlugin != nullptr) {
    stream->Node->AudioPlugin->Close(stream);
  }
  StreamClose(stream);
}

}  // namespace kvl::host
