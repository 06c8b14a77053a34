/*
 * Drives an audio plug-in's Open, Decode and Close slots over a stream opened from a playlist
 * node, and reads WAVE output back for comparison. OpenedItem opens the node's stream in its
 * constructor, calls Open at once and keeps its result and the thread's last error. On destruction
 * it calls the plug-in's Close only if Close was not already called, then closes the stream.
 * ReadWaveContents walks RIFF chunks for the format fields and the data body, and
 * KvlcliDecodedItem feeds it the file that kvlcli decode writes.
 */
#include "plugins/audio/frame/tests/audio_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "host/plugins/node_stream.h"
#include "host/plugins/reporting.h"
#include "plugins/common/little_endian.h"
#include "tests/support/decode_to_end.h"

namespace kvl::test {

OpenedItem::OpenedItem(AudioFilePlugin& plugin, PlaylistNode* node) : plugin_(plugin) {
  stream_ = host::StreamOpenNode(node);
  // When the node gives no stream, ok_ stays false, error_ stays 0 and the destructor does
  // nothing.
  if (stream_ == nullptr) return;
  // Clearing the last error first means error_ holds only what Open itself set, not a value left
  // by earlier calls.
  SetLastError(0);
  ok_ = plugin.Open(stream_, &rate, &channels, &bits) != FALSE;
  error_ = GetLastError();
}

OpenedItem::~OpenedItem() {
  if (stream_ == nullptr) return;
  // closed_ stops a second plug-in Close after an explicit Close().
  if (!closed_) plugin_.Close(stream_);
  host::StreamClose(stream_);
}

BOOL OpenedItem::Close() {
  closed_ = true;
  return plugin_.Close(stream_);
}

std::vector<uint8_t> OpenedItem::DecodeAll(DWORD block) {
  return DecodeToEnd(block, [&](uint8_t* out, uint32_t size) {
    LONG position = 0;
    DWORD n = plugin_.Decode(stream_, out, size, &position);
    // Each Decode call must leave position at -1.
    EXPECT_EQ(position, -1);
    return n;
  });
}

void OpenedItem::ExpectRefused(DWORD error, const std::string& text) const {
  EXPECT_FALSE(ok_);
  // The plug-in's own code is passed through KVL_PLUGIN_ERROR before comparison, and the text is
  // looked up with the plug-in's instance.
  EXPECT_EQ(error_, KVL_PLUGIN_ERROR(error));
  EXPECT_EQ(host::ErrorText(error_, plugin_.Instance), text);
}

void ExpectProbeAt(const PluginTestHost& host, AudioFilePlugin& plugin, const std::string& path, DWORD index,
                   DWORD offset, DWORD length, const std::vector<std::string>& texts) {
  PluginTestHost::ProbeAtResult r = host.ProbeAt(plugin, path, index, offset);
  EXPECT_EQ(r.texts, texts);
  // A node must come back exactly when a nonzero length is expected; length 0 means no item at
  // this offset.
  ASSERT_EQ(r.node != nullptr, length != 0);
  if (!r.node) return;
  EXPECT_EQ(r.node->Start, offset);
  EXPECT_EQ(r.node->Length, length);
  // next must point just past the item, e.g. offset 100 and length 50 give 150.
  EXPECT_EQ(r.next, offset + length);
}

WaveContents ReadWaveContents(const std::vector<uint8_t>& file) {
  WaveContents wave;
  // Anything shorter than the 12-byte RIFF header, or not starting with "RIFF", yields all-zero
  // fields and no data.
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0) return wave;
  size_t at = 12;
  while (at + 8 <= file.size()) {
    uint32_t size = common::LoadLe32(&file[at + 4]);
    const uint8_t* body = &file[at + 8];
    // The declared size is clipped to the bytes left, so a truncated data chunk still gives the
    // bytes that are present.
    size_t available = std::min<size_t>(size, file.size() - at - 8);
    // Bytes 8 to 13 of the fmt body are not read; bits comes from offset 14.
    if (std::memcmp(&file[at], "fmt ", 4) == 0 && available >= 16) {
      wave.tag = common::LoadLe16(body);
      wave.channels = common::LoadLe16(body + 2);
      wave.rate = common::LoadLe32(body + 4);
      wave.bits = common::LoadLe16(body + 14);
    } else if (std::memcmp(&file[at], "data", 4) == 0) {
      wave.data.assign(body, body + available);
    }
    // Chunks are padded to even length: a declared size of 7 advances 8 + 7 + 1 = 16 bytes.
    at += 8 + size + (size & 1);
  }
  return wave;
}

WaveContents KvlcliDecodedItem(const PluginTestHost& host, const std::string& path, int item) {
  std::string out = host.Dir().File("item" + std::to_string(item) + ".wav");
  ProcessResult decode = host.Kvlcli("decode \"" + path + "\" -o \"" + out + "\" --item " + std::to_string(item));
  EXPECT_EQ(decode.exitCode, 0u) << decode.err;
  // A failed run returns empty contents; the EXPECT above has already failed the test.
  if (decode.exitCode != 0) return {};
  return ReadWaveContents(ReadFileBytes(out));
}

}  // namespace kvl::test
