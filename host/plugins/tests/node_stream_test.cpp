#include <gtest/gtest.h>

#include <vector>

#include "host/plugins/node_stream.h"
#include "tests/support/plugin_test_host.h"

namespace kvl::test {
namespace {

// An in-process resource plug-in over a memory buffer that remembers where
// its last Read wrote.
struct MemoryResource {
  static std::vector<uint8_t> bytes;
  static void* lastReadBuffer;
  struct Handle {
    ResourceFilePlugin* Plugin;
    DWORD Position;
  };
  static Handle* H(ResourceHandle* h) { return reinterpret_cast<Handle*>(h); }

  static ResourceHandle* WINAPI Open(const char*, const char*) {
    return reinterpret_cast<ResourceHandle*>(new Handle{&descriptor, 0});
  }
  static BOOL WINAPI Close(ResourceHandle* h) { return delete H(h), TRUE; }
  static DWORD WINAPI GetSize(ResourceHandle*) { return static_cast<DWORD>(bytes.size()); }
  static DWORD WINAPI Tell(ResourceHandle* h) { return H(h)->Position; }
  static BOOL WINAPI IsEof(ResourceHandle* h) { return H(h)->Position >= bytes.size(); }
  static DWORD WINAPI Seek(ResourceHandle* h, LONG offset, DWORD origin) {
    if (origin > 2) return 0xFFFFFFFF;
    LONG base = origin == 0 ? 0 : origin == 1 ? static_cast<LONG>(H(h)->Position) : static_cast<LONG>(bytes.size());
    return H(h)->Position = static_cast<DWORD>(base + offset);
  }
  static BOOL WINAPI Read(ResourceHandle* h, void* buffer, DWORD count, DWORD* got) {
    lastReadBuffer = buffer;
    DWORD pos = H(h)->Position;
    DWORD n = pos >= bytes.size() ? 0 : std::min<DWORD>(count, static_cast<DWORD>(bytes.size()) - pos);
    if (n > 0) memcpy(buffer, bytes.data() + pos, n);
    H(h)->Position += n;
    *got = n;
    return TRUE;
  }
  static ArchiveEntry* WINAPI List(const char*) { return nullptr; }
  static BOOL WINAPI Free(ArchiveEntry*) { return TRUE; }
  static ResourceFilePlugin descriptor;
};
std::vector<uint8_t> MemoryResource::bytes;
void* MemoryResource::lastReadBuffer = nullptr;
ResourceFilePlugin MemoryResource::descriptor = {
    KVL_INTERFACE_VERSION, 0, nullptr, nullptr, nullptr, "mem", "v0", nullptr, "MEM",
    nullptr, nullptr, nullptr, nullptr, List, Free, Open, Close, GetSize, Tell, IsEof, Seek, Read};

class NodeStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryResource::bytes.resize(1000);
    for (size_t i = 0; i < 1000; ++i) MemoryResource::bytes[i] = static_cast<uint8_t>(i * 7);
  }
  NodeStream* Open(DWORD start, DWORD length) {
    return host::OpenWindow(&MemoryResource::descriptor, "mem", "", start, length);
  }
};

TEST_F(NodeStreamTest, WindowSizeAndPositions) {
  NodeStream* s = Open(100, 0xFFFFFFFF);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Length, 1000u);  // clipped to the entry, not to the entry minus Start
  EXPECT_EQ(host::StreamGetSize(s), 900u);
  EXPECT_EQ(host::StreamSeek(s, 0, KVL_SEEK_BEGIN), 100u);  // entry-relative result
  EXPECT_EQ(host::StreamTell(s), 0u);
  EXPECT_EQ(MemoryResource::Tell(s->Resource), 100u);
  EXPECT_EQ(host::StreamSeek(s, -4, KVL_SEEK_END), 996u);  // 4 bytes before the window end
  EXPECT_EQ(host::StreamTell(s), 896u);
  EXPECT_FALSE(host::StreamIsEof(s));
  EXPECT_EQ(host::StreamSeek(s, 10, KVL_SEEK_CURRENT), 1006u);
  EXPECT_TRUE(host::StreamIsEof(s));
  EXPECT_EQ(host::StreamSeek(s, 0, 3), 0xFFFFFFFFu);
  EXPECT_TRUE(host::StreamClose(s));
}

TEST_F(NodeStreamTest, ReadsStopAtTheWindowEndStraightIntoTheCallersBuffer) {
  NodeStream* s = Open(10, 50);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(host::StreamGetSize(s), 50u);
  host::StreamSeek(s, 40, KVL_SEEK_BEGIN);
  std::vector<uint8_t> buffer(100, 0xEE);
  DWORD got = 1234;
  EXPECT_TRUE(host::StreamRead(s, buffer.data(), 100, &got));
  EXPECT_EQ(got, 10u);
  EXPECT_EQ(MemoryResource::lastReadBuffer, buffer.data());
  EXPECT_EQ(buffer[0], MemoryResource::bytes[50]);
  EXPECT_EQ(buffer[10], 0xEE);
  got = 1234;
  EXPECT_TRUE(host::StreamRead(s, buffer.data(), 100, &got));  // at the end: success, 0 bytes
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(host::StreamIsEof(s));
  // Past the window end (moved there through the handle) nothing is read.
  host::StreamSeek(s, 20, KVL_SEEK_CURRENT);
  EXPECT_TRUE(host::StreamRead(s, buffer.data(), 100, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(host::StreamClose(s));
}

TEST_F(NodeStreamTest, NullStreamsGiveFailureValues) {
  NodeStream empty{};
  ResourceHandle noPlugin{nullptr};
  NodeStream orphan{&noPlugin, 0, 10, nullptr, nullptr};
  for (NodeStream* s : {static_cast<NodeStream*>(nullptr), &empty, &orphan}) {
    DWORD got = 77;
    char b[4];
    EXPECT_EQ(host::StreamGetSize(s), 0xFFFFFFFFu);
    EXPECT_EQ(host::StreamTell(s), 0xFFFFFFFFu);
    EXPECT_TRUE(host::StreamIsEof(s));
    EXPECT_EQ(host::StreamSeek(s, 0, 0), 0xFFFFFFFFu);
    EXPECT_FALSE(host::StreamRead(s, b, 4, &got));
    EXPECT_EQ(got, 0u);
  }
  EXPECT_TRUE(host::StreamClose(nullptr));
  EXPECT_FALSE(host::StreamClose(&empty));
  EXPECT_EQ(host::StreamOpenNode(nullptr), nullptr);
  PlaylistNode node{};
  EXPECT_EQ(host::StreamOpenNode(&node), nullptr);  // no resource plug-in
  EXPECT_EQ(host::OpenWindow(nullptr, "x", "", 0, 1), nullptr);
}

TEST_F(NodeStreamTest, OpenNodeUsesTheNodesWindowAndLeavesThePosition) {
  PlaylistNode node{};
  node.ResourcePlugin = &MemoryResource::descriptor;
  node.Start = 900;
  node.Length = 500;
  NodeStream* s = host::StreamOpenNode(&node);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Node, &node);
  EXPECT_EQ(s->DecoderState, nullptr);
  EXPECT_EQ(host::StreamGetSize(s), 100u);
  EXPECT_EQ(MemoryResource::Tell(s->Resource), 0u);  // not moved by opening
  EXPECT_EQ(&host::HostStreams(), &host::HostStreams());
  EXPECT_EQ(host::HostStreams().Read, &host::StreamRead);
  EXPECT_TRUE(host::StreamClose(s));
}

}  // namespace
}  // namespace kvl::test
