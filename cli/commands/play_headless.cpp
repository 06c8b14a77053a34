// "play" where there is no wave output device: the item is decoded as the
// converter decodes it and written to the system's sound device.
#include <cstdio>
#include <vector>

#include "cli/arg_parser.h"
#include "cli/cli_host.h"
#include "host/plugins/node_opening.h"
#include "host/plugins/reporting.h"
#include "platform/audio_output.h"

namespace kvlcli {

namespace {

int Run(const Args& args);

}  // namespace

extern const Command kPlayCommand = {
    "play", "play FILE|LIST.zpl [--item N]",
    "Finds the items of FILE as \"probe\" does (or loads the playlist LIST.zpl)\n"
    "and plays item N (from 1; default 1) through the system's default sound\n"
    "device. Ends when the item has been played; exits 1 when there is no sound\n"
    "device or it refuses the format.",
    &Run};

namespace {

// Output buffer for each Decode call; a plug-in that reports more than this is treated as a
// decoding failure.
constexpr uint32_t kBlockSize = 64000;

// Makes sure CloseAfterPlayback runs on every return after the stream is opened, including when
// the output cannot be opened or fails.
struct Decoder {
  NodeStream* stream;
  ~Decoder() { kvl::host::CloseAfterPlayback(stream); }
};

bool PlayStream(PlaylistNode* node, NodeStream* stream, kvl::platform::PcmOutput& output) {
  std::vector<BYTE> block(kBlockSize);
  for (;;) {
    LONG position = 0;
    // The position value that Decode writes is not used.
    DWORD produced = node->AudioPlugin->Decode(stream, block.data(), kBlockSize, &position);
    // A result of 0 bytes ends the item.
    if (produced == 0) break;
    if (produced > kBlockSize) {
      std::fprintf(stderr, "Failure decoding %s data.\n", node->AudioType);
      return false;
    }
    if (!output.Write(block.data(), produced)) {
      std::fprintf(stderr, "Cannot play: %s\n", output.Error().c_str());
      return false;
    }
  }
  // Drain is called only after the last block, before playback is reported as successful.
  output.Drain();
  return true;
}

int Run(const Args& args) {
  std::optional<OneItemArgs> one = ParseOneItemArgs(kPlayCommand, args);
  // An argument error gives exit status 2, unlike a playback failure, which gives 1.
  if (!one) return 2;
  CliHost host;
  ItemList items;
  PlaylistNode* node = host.FindItem(one->path, one->item, items);
  if (node == nullptr) return 1;
  DWORD rate = 0;
  WORD channels = 0, bits = 0;
  // OpenForPlayback fills in rate, channels and bits, and the sound device is then opened with
  // exactly that format.
  NodeStream* stream = kvl::host::OpenForPlayback(nullptr, nullptr, node, &rate, &channels, &bits);
  if (stream == nullptr) return 1;
  Decoder decoder{stream};
  std::string error;
  // On failure, error holds the reason, which is printed with the file name.
  std::unique_ptr<kvl::platform::PcmOutput> output = kvl::platform::OpenPcmOutput(rate, channels, bits, error);
  if (output == nullptr) {
    std::fprintf(stderr, "Cannot play %s: %s\n", one->path.c_str(), error.c_str());
    return 1;
  }
  return PlayStream(node, stream, *output) ? 0 : 1;
}

}  // namespace

}  // namespace kvlcli
