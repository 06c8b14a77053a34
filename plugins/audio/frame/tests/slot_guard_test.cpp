// The frame's last-resort guard: a format whose code throws (out of memory
// on a size taken from a file, or any other exception) never lets the
// exception reach the host; each slot returns its failure value, Open sets
// a system error code and frees the state it had allocated.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "host/plugins/node_stream.h"
#include "plugins/audio/frame/audio_plugin.h"
#include "plugins/audio/frame/tests/audio_item.h"
#include "tests/support/plugin_test_host.h"

namespace kvl::test {
namespace {

int g_released = 0;

struct ThrowingFormat {
  struct State {
    uint32_t value;
  };
  static const audio::PluginTable& Table() {
    static const IdStringEntry ids[] = {{4, reinterpret_cast<const BYTE*>("THRW")}};
    static const audio::PluginTable table = {"OWZ THROW Audio File Plug-In", "v0.01", "Throw (*.thr)\0*.thr\0",
                                             "THROW", ids, "Verifying...", "Correct."};
    return table;
  }
  static unsigned Open(audio::OpenCall<State>& call) {
    call.NewState();
    throw std::bad_alloc();
  }
  static bool Release(State&) {
    ++g_released;
    return true;
  }
  static uint32_t Decode(State&, audio::ByteSource&, uint8_t*, uint32_t) { throw std::runtime_error("decode"); }
  static void Seek(State&, audio::ByteSource&, uint32_t) { throw std::length_error("seek"); }
  static uint32_t TimeMs(audio::ByteSource&) { throw std::bad_alloc(); }
  static bool Accepts(audio::ByteSource&) { throw std::out_of_range("accepts"); }
  static std::optional<uint32_t> ProbeLength(audio::ProbeCall&, DWORD, DWORD) { throw std::bad_alloc(); }
  static std::optional<audio::InfoBoxTexts> Describe(audio::ByteSource&) { throw std::bad_alloc(); }
};

using Throwing = audio::AudioPlugin<ThrowingFormat>;

TEST(AudioSlotGuard, ExceptionsBecomeEachSlotsFailureValue) {
  PluginTestHost host({"rawfile.dll"});
  AudioFilePlugin& plugin = Throwing::Descriptor();
  plugin.HostStreams = &host::HostStreams();
  std::string path = host.File("item.thr", std::vector<uint8_t>(64, 7));
  NodePtr node(static_cast<PlaylistNode*>(GlobalAlloc(GPTR, sizeof(PlaylistNode))));
  node->AudioPlugin = &plugin;
  node->ResourcePlugin = &host.Plain();
  std::strcpy(node->ResourceName, path.c_str());
  node->Length = 0xFFFFFFFF;
  node->Time = -1;

  NodeStream* stream = host::StreamOpenNode(node.get());
  ASSERT_NE(stream, nullptr);
  DWORD rate = 1;
  WORD channels = 1, bits = 1;
  SetLastError(0);
  EXPECT_EQ(plugin.Open(stream, &rate, &channels, &bits), FALSE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(stream->DecoderState, nullptr);
  EXPECT_EQ(g_released, 1);

  // A state as a successful Open leaves it.
  stream->DecoderState = GlobalAlloc(GPTR, sizeof(ThrowingFormat::State));
  BYTE buffer[16];
  LONG position = 5;
  EXPECT_EQ(plugin.Decode(stream, buffer, sizeof buffer, &position), 0u);
  EXPECT_EQ(position, -1);
  ASSERT_NE(plugin.SeekTime, nullptr);
  plugin.SeekTime(stream, 100);
  EXPECT_EQ(plugin.Close(stream), TRUE);
  EXPECT_EQ(plugin.ProbeFile(stream, path.c_str(), ""), nullptr);
  EXPECT_EQ(host::StreamClose(stream), TRUE);

  EXPECT_EQ(plugin.GetTime(node.get()), -1);
  auto probed = host.ProbeAt(plugin, path, 0, 0);
  EXPECT_EQ(probed.node, nullptr);
  plugin.InfoBox(node.get(), nullptr);  // no dialog: the exception came first
  // Every stream opened by the slots was closed: the file can be deleted.
  EXPECT_TRUE(DeleteFileA(path.c_str()));
}

}  // namespace
}  // namespace kvl::test
