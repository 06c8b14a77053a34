// The frame's optional hooks, through a test plug-in built on it: options
// that are choices and numbers, the hook after the options change, ProbeAt
// with state and a whole result, ProbeFile's texts, the node's texts in
// Open and GetTime, a quiet Open failure, a plug-in without ProbeAt.
#include <gtest/gtest.h>

#include <cstring>

#include "host/plugins/node_stream.h"
#include "plugins/audio/frame/tests/audio_item.h"
#include "tests/support/plugin_test_host.h"

namespace kvl::test {
namespace {

constexpr const char* kSection = "OWZ HOOKS Audio File Decoder";

std::string ReadIni(const std::string& ini, const char* key) {
  char text[64] = {};
  GetPrivateProfileStringA(kSection, key, "<missing>", text, sizeof text, ini.c_str());
  return text;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(FrameHooksTest, ChoiceAndNumberOptionsAreReadWrittenAndApplied) {
  const struct {
    const char* ini;
    DWORD idCount;
    const char* start;
    const char* count;
  } cases[] = {
      {"", 2, "C", "5"},
      {"DisableSearch=on\r\nStart=A\r\nCount=9\r\n", 0, "A", "9"},
      {"DisableSearch=OFF\r\nStart=b\r\nCount=10\r\n", 2, "C", "5"},  // choices are case-sensitive; 10 is out of range
      {"Start=B\r\nCount= 1\r\n", 2, "B", "1"},
  };
  for (const auto& c : cases) {
    PluginTestHost host({"rawfile.dll", "hooks.dll"}, std::string("[") + kSection + "]\r\n" + c.ini);
    EXPECT_EQ(host.Audio("HOOKS").IdCount, c.idCount) << c.ini;
    host.Unload();
    EXPECT_EQ(ReadIni(host.IniPath(), "Start"), c.start) << c.ini;
    EXPECT_EQ(ReadIni(host.IniPath(), "Count"), c.count) << c.ini;
  }
}

TEST(FrameHooksTest, ProbeAtKeepsStateAndReportsAWholeResult) {
  PluginTestHost host({"rawfile.dll", "hooks.dll"});
  AudioFilePlugin& hooks = host.Audio("HOOKS");
  // Bank at 10, item at 30, in a file of 64 bytes.
  std::string content(64, '.');
  std::memcpy(&content[10], "HKB", 4);
  std::memcpy(&content[30], "HKI", 4);
  std::string path = host.File("bank.bin", Bytes(content));

  auto none = host.ProbeAt(hooks, path, 1, 30);  // no bank seen yet
  EXPECT_EQ(none.node, nullptr);
  auto bank = host.ProbeAt(hooks, path, 0, 10);
  EXPECT_EQ(bank.node, nullptr);
  EXPECT_EQ(bank.texts, std::vector<std::string>{"Verifying HOOKS file..."});
  auto item = host.ProbeAt(hooks, path, 1, 30);
  ASSERT_NE(item.node, nullptr);
  EXPECT_EQ(item.node->Start, 10u);  // before the ID string's offset
  EXPECT_EQ(item.node->Length, 54u);
  EXPECT_STREQ(item.node->AudioDataString, "14");
  EXPECT_EQ(item.next, 34u);
  EXPECT_EQ(item.texts, (std::vector<std::string>{"Verifying HOOKS file...", "HOOKS file correct."}));
}

TEST(FrameHooksTest, ProbeFileFillsTheNodesTexts) {
  PluginTestHost host({"rawfile.dll", "hooks.dll"});
  auto node = host.ProbeFile(host.Audio("HOOKS"), host.File("a.hk", Bytes("abc")));
  ASSERT_NE(node, nullptr);
  EXPECT_STREQ(node->AudioTitle, "PLAIN:");
  EXPECT_STREQ(node->AudioDataString, "whole");
  EXPECT_EQ(node->Length, 3u);
  EXPECT_EQ(host.ProbeFile(host.Audio("HOOKS"), host.File("empty.hk", {})), nullptr);
}

TEST(FrameHooksTest, OpenAndGetTimeSeeTheNode) {
  PluginTestHost host({"rawfile.dll", "hooks.dll"});
  AudioFilePlugin& hooks = host.Audio("HOOKS");
  std::string path = host.File("a.hk", Bytes("12345678"));
  auto node = host.Node("HOOKS", path);
  EXPECT_EQ(hooks.GetTime(node.get()), 1);  // 8 bytes at 8000 Hz, rounded
  std::strcpy(node->AudioDataString, "3E8");
  EXPECT_EQ(hooks.GetTime(node.get()), 1000);
  // Whatever the format computes, GetTime gives 0 ... 0x7FFFFFFF or -1.
  const struct {
    const char* computed;
    LONG time;
  } clamped[] = {{"7FFFFFFF", 0x7FFFFFFF}, {"80000000", 0x7FFFFFFF}, {"FFFFFFFE", 0x7FFFFFFF}, {"FFFFFFFF", -1}};
  for (const auto& c : clamped) {
    std::strcpy(node->AudioDataString, c.computed);
    EXPECT_EQ(hooks.GetTime(node.get()), c.time) << c.computed;
  }
  std::strcpy(node->AudioDataString, "3E8");

  OpenedItem item(hooks, node.get());
  ASSERT_TRUE(item.Ok());
  EXPECT_EQ(item.DecodeAll(), Bytes("12345678"));

  // A stream without a node fails without an error code.
  NodeStream* stream = host::OpenWindow(&host.Plain(), path.c_str(), "", 0, 0xFFFFFFFF);
  ASSERT_NE(stream, nullptr);
  SetLastError(12345);
  EXPECT_FALSE(hooks.Open(stream, nullptr, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), 12345u);
  EXPECT_EQ(stream->DecoderState, nullptr);
  host::StreamClose(stream);

  auto empty = host.Node("HOOKS", host.File("empty.hk", {}));
  OpenedItem refused(hooks, empty.get());
  EXPECT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Error(), KVL_PLUGIN_ERROR(1));
}

TEST(FrameHooksTest, APluginWithoutProbeAtHasNoSlotAndNoIdStrings) {
  PluginTestHost host({"rawfile.dll", "hooks_no_probe.dll"});
  AudioFilePlugin& hooks = host.Audio("HOOKS");
  EXPECT_EQ(hooks.ProbeAt, nullptr);
  EXPECT_EQ(hooks.IdCount, 0u);
  EXPECT_EQ(hooks.IdTable, nullptr);
  EXPECT_NE(hooks.ProbeFile, nullptr);
}

}  // namespace
}  // namespace kvl::test
