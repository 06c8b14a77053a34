// An item opened and decoded through an audio plug-in's slots, and the
// WAVE files kvlcli writes read back.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/kvl_plugin.h"
#include "tests/support/plugin_test_host.h"

namespace kvl::test {

// A stream opened and decoded through a plug-in's slots, closed at the end.
class OpenedItem {
 public:
  OpenedItem(AudioFilePlugin& plugin, PlaylistNode* node);
  ~OpenedItem();
  bool Ok() const { return ok_; }
  DWORD Error() const { return error_; }
  NodeStream* Stream() const { return stream_; }
  DWORD rate = 0;
  WORD channels = 0;
  WORD bits = 0;
  // Decodes to the end in calls of `block` bytes.
  std::vector<uint8_t> DecodeAll(DWORD block = 64000);
  // Checks that Open refused the item with the plug-in's error `error` and
  // the text the plug-in gives for it.
  void ExpectRefused(DWORD error, const std::string& text) const;
  BOOL Close();

 private:
  AudioFilePlugin& plugin_;
  NodeStream* stream_ = nullptr;
  bool ok_ = false;
  bool closed_ = false;
  DWORD error_ = 0;
};

// The "data" body of a RIFF WAVE file and its format fields.
struct WaveContents {
  uint16_t tag = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::vector<uint8_t> data;
};
WaveContents ReadWaveContents(const std::vector<uint8_t>& file);

// Checks that ProbeAt at `offset` of the file `path` (ID string `index`)
// finds an item of `length` bytes there (0: none) and sends `texts`.
void ExpectProbeAt(const PluginTestHost& host, AudioFilePlugin& plugin, const std::string& path, DWORD index,
                   DWORD offset, DWORD length, const std::vector<std::string>& texts);

// Item `item` of `path` decoded by kvlcli over the host's plug-ins into a
// WAVE file, read back; empty (and the test failed) when kvlcli fails.
WaveContents KvlcliDecodedItem(const PluginTestHost& host, const std::string& path, int item);

}  // namespace kvl::test
