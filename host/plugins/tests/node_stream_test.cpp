#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "host/plugins/node_stream.h"
#include "tests/support/plugin_test_host.h"

namespace kvl::test {
namespace {

// An in-process resource plug-in over a memory buffer that remembers where
// its last Read wrote and counts the calls made to it. It can misbehave: a
// byte it cannot read (a Read over it fails, delivering the bytes before it
// or nothing), or a Read that reports more bytes than were asked.
struct MemoryResource {
  static constexpr DWORD kNoBadByte = 0xFFFFFFFF;
  static std::vector<uint8_t> bytes;
  static void* lastReadBuffer;
  static int calls;
  static DWORD badByte;
  static bool deliversBeforeBadByte;
  static DWORD overReport;  // added to the count a Read reports
  static void Behave() {
    badByte = kNoBadByte;
    deliversBeforeBadByte = true;
    overReport = 0;
  }
  struct Handle {
    ResourceFilePlugin* Plugin;
    DWORD Position;
  };
  static Handle* H(ResourceHandle* h) { return reinterpret_cast<Handle*>(h); }

  static ResourceHandle* WINAPI Open(const char*, const char*) {
    return reinterpret_cast<ResourceHandle*>(new Handle{&descriptor, 0});
  }
  static BOOL WINAPI Close(ResourceHandle* h) { return delete H(h), TRUE; }
  static DWORD WINAPI GetSize(ResourceHandle*) { return ++calls, static_cast<DWORD>(bytes.size()); }
  static DWORD WINAPI Tell(ResourceHandle* h) { return ++calls, H(h)->Position; }
  static BOOL WINAPI IsEof(ResourceHandle* h) { return ++calls, H(h)->Position >= bytes.size(); }
  static DWORD WINAPI Seek(ResourceHandle* h, LONG offset, DWORD origin) {
    ++calls;
    if (origin > 2) return 0xFFFFFFFF;
    LONG base = origin == 0 ? 0 : origin == 1 ? static_cast<LONG>(H(h)->Position) : static_cast<LONG>(bytes.size());
    return H(h)->Position = static_cast<DWORD>(base + offset);
  }
  static BOOL WINAPI Read(ResourceHandle* h, void* buffer, DWORD count, DWORD* got) {
    ++calls;
    lastReadBuffer = buffer;
    DWORD pos = H(h)->Position;
    DWORD n = pos >= bytes.size() ? 0 : std::min<DWORD>(count, static_cast<DWORD>(bytes.size()) - pos);
    bool fails = badByte - pos < n;
    if (fails) n = deliversBeforeBadByte ? badByte - pos : 0;
    if (n > 0) memcpy(buffer, bytes.data() + pos, n);
    H(h)->Position += n;
    *got = n + overReport;
    if (fails) SetLastError(ERROR_CRC);
    return !fails;
  }
  static ArchiveEntry* WINAPI List(const char*) { return nullptr; }
  static BOOL WINAPI Free(ArchiveEntry*) { return TRUE; }
  static ResourceFilePlugin descriptor;
};
std::vector<uint8_t> MemoryResource::bytes;
void* MemoryResource::lastReadBuffer = nullptr;
int MemoryResource::calls = 0;
DWORD MemoryResource::badByte = MemoryResource::kNoBadByte;
bool MemoryResource::deliversBeforeBadByte = true;
DWORD MemoryResource::overReport = 0;
ResourceFilePlugin MemoryResource::descriptor = {
    KVL_INTERFACE_VERSION, 0, nullptr, nullptr, nullptr, "mem", "v0", nullptr, "MEM",
    nullptr, nullptr, nullptr, nullptr, List, Free, Open, Close, GetSize, Tell, IsEof, Seek, Read};

class NodeStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryResource::Behave();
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

TEST_F(NodeStreamTest, ReadsStopAtTheWindowEnd) {
  NodeStream* s = Open(10, 50);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(host::StreamGetSize(s), 50u);
  host::StreamSeek(s, 40, KVL_SEEK_BEGIN);
  std::vector<uint8_t> buffer(100, 0xEE);
  DWORD got = 1234;
  EXPECT_TRUE(host::StreamRead(s, buffer.data(), 100, &got));
  EXPECT_EQ(got, 10u);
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

// The host's streams read ahead in blocks and answer positions from memory;
// a stream that a plug-in builds around a handle of its own goes to the
// resource plug-in for everything, exactly as the contract reads. Both must
// give the same answers to any sequence of calls.
class RememberedStreamTest : public NodeStreamTest {
 protected:
  void SetUp() override {
    MemoryResource::Behave();
    MemoryResource::bytes.resize(300000);
    for (size_t i = 0; i < MemoryResource::bytes.size(); ++i) {
      MemoryResource::bytes[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    }
  }
  // The plain reading of the contract: a stream record around a handle.
  static NodeStream Direct(DWORD start, DWORD length) {
    ResourceHandle* handle = MemoryResource::Open("mem", "");
    DWORD size = MemoryResource::GetSize(handle);
    return NodeStream{handle, start, std::min(length, size), nullptr, nullptr};
  }
  static std::vector<uint8_t> ReadAll(NodeStream* s, DWORD chunk) {
    std::vector<uint8_t> all, buffer(chunk);
    DWORD got = 0;
    while (!host::StreamIsEof(s) && host::StreamRead(s, buffer.data(), chunk, &got) && got != 0) {
      all.insert(all.end(), buffer.begin(), buffer.begin() + got);
    }
    return all;
  }
};

// Also when the resource cannot read one byte and a Read over it delivers
// the bytes before it and fails, as a file read does.
TEST_F(RememberedStreamTest, AnySequenceOfCallsAnswersAsTheResourceWould) {
  struct Window {
    DWORD start, length;
    DWORD badByte = MemoryResource::kNoBadByte;
  };
  // Whole entry, a window ending inside the entry, one clipped by the
  // entry's end, one starting past the entry's end, and two holding a bad
  // byte.
  const Window windows[] = {{0, 0xFFFFFFFF},       {1000, 150000},         {250000, 0xFFFFFFFF},
                            {310000, 10},          {0, 0xFFFFFFFF, 140500}, {1000, 150000, 140500}};
  const DWORD counts[] = {0, 1, 4, 26, 4092, 16383, 16384, 65535, 65536, 70000};
  const LONG nearEdges[] = {0, 1, -1, 4, -4, 65535, 65536, 65537, -65536, 131072, 200000, -300000};
  std::mt19937 random(2026);
  for (const Window& w : windows) {
    SCOPED_TRACE(testing::Message() << "window " << w.start << "+" << w.length << ", bad byte " << w.badByte);
    MemoryResource::badByte = w.badByte;
    NodeStream* remembered = Open(w.start, w.length);
    ASSERT_NE(remembered, nullptr);
    NodeStream direct = Direct(w.start, w.length);
    std::vector<uint8_t> a(70000), b(70000);
    for (int step = 0; step < 4000; ++step) {
      SCOPED_TRACE(step);
      switch (random() % 5) {
        case 0: {
          DWORD origin = random() % 4;
          LONG offset = nearEdges[random() % std::size(nearEdges)] + static_cast<LONG>(random() % 9) - 4;
          ASSERT_EQ(host::StreamSeek(remembered, offset, origin), host::StreamSeek(&direct, offset, origin));
          break;
        }
        case 1:
        case 2: {
          DWORD count = counts[random() % std::size(counts)];
          DWORD gotA = 7, gotB = 9;
          ASSERT_EQ(host::StreamRead(remembered, a.data(), count, &gotA),
                    host::StreamRead(&direct, b.data(), count, &gotB));
          ASSERT_EQ(gotA, gotB);
          ASSERT_TRUE(std::equal(a.begin(), a.begin() + gotA, b.begin()));
          break;
        }
        case 3: ASSERT_EQ(host::StreamTell(remembered), host::StreamTell(&direct)); break;
        default:
          ASSERT_EQ(host::StreamIsEof(remembered), host::StreamIsEof(&direct));
          ASSERT_EQ(host::StreamGetSize(remembered), host::StreamGetSize(&direct));
      }
    }
    EXPECT_TRUE(host::StreamClose(remembered));
    MemoryResource::Close(direct.Resource);
  }
}

TEST_F(RememberedStreamTest, ReadsAcrossTheBlockEdgeSeeksInsideAndOutsideAndTheWindowEnd) {
  const std::vector<uint8_t>& bytes = MemoryResource::bytes;
  NodeStream* s = Open(100, 200000);
  ASSERT_NE(s, nullptr);
  std::vector<uint8_t> buffer(100);
  DWORD got = 0;
  // The first small read fills a block from the window's start; small reads
  // up to its last bytes, then one across its edge.
  ASSERT_TRUE(host::StreamRead(s, buffer.data(), 4, &got));
  EXPECT_EQ(host::StreamSeek(s, 65530, KVL_SEEK_BEGIN), 100u + 65530u);
  ASSERT_TRUE(host::StreamRead(s, buffer.data(), 4, &got));
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 4, bytes.begin() + 100 + 65530));
  ASSERT_TRUE(host::StreamRead(s, buffer.data(), 10, &got));
  ASSERT_EQ(got, 10u);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 10, bytes.begin() + 100 + 65534));
  EXPECT_EQ(host::StreamTell(s), 65544u);
  // A seek back inside the new block and reads there cost no resource call.
  int before = MemoryResource::calls;
  EXPECT_EQ(host::StreamSeek(s, -6, KVL_SEEK_CURRENT), 100u + 65538u);
  ASSERT_TRUE(host::StreamRead(s, buffer.data(), 20, &got));
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 20, bytes.begin() + 100 + 65538));
  EXPECT_FALSE(host::StreamIsEof(s));
  EXPECT_EQ(host::StreamTell(s), 65558u);
  EXPECT_EQ(MemoryResource::calls, before);
  // A seek outside it goes to the resource plug-in, and so does the next read.
  EXPECT_EQ(host::StreamSeek(s, 150000, KVL_SEEK_BEGIN), 150100u);
  EXPECT_GT(MemoryResource::calls, before);
  EXPECT_EQ(MemoryResource::Tell(s->Resource), 150100u);
  ASSERT_TRUE(host::StreamRead(s, buffer.data(), 8, &got));
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 8, bytes.begin() + 150100));
  // The window's end: the read ahead stops there, the last bytes come whole,
  // and after them a read succeeds with nothing.
  EXPECT_EQ(host::StreamSeek(s, -3, KVL_SEEK_END), 200097u);
  ASSERT_TRUE(host::StreamRead(s, buffer.data(), 100, &got));
  EXPECT_EQ(got, 3u);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 3, bytes.begin() + 200097));
  EXPECT_TRUE(host::StreamIsEof(s));
  ASSERT_TRUE(host::StreamRead(s, buffer.data(), 100, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_LE(MemoryResource::Tell(s->Resource), 200100u);
  EXPECT_TRUE(host::StreamClose(s));
}

TEST_F(RememberedStreamTest, LargeReadsGoStraightIntoTheCallersBuffer) {
  NodeStream* s = Open(0, 0xFFFFFFFF);
  ASSERT_NE(s, nullptr);
  std::vector<uint8_t> buffer(100000);
  DWORD got = 0;
  ASSERT_TRUE(host::StreamRead(s, buffer.data(), 10, &got));  // fills a block
  ASSERT_TRUE(host::StreamRead(s, buffer.data(), 100000, &got));
  EXPECT_EQ(got, 100000u);
  // The block's rest was copied first, the remainder read in place.
  EXPECT_EQ(MemoryResource::lastReadBuffer, buffer.data() + (65536 - 10));
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), MemoryResource::bytes.begin() + 10));
  EXPECT_TRUE(host::StreamClose(s));
}

// A byte the resource cannot read, 1000 bytes into the window: the small
// reads before it succeed although the block read ahead would reach it, a
// read over it fails, and the stream stands behind the bytes it delivered.
TEST_F(RememberedStreamTest, AReadErrorAheadOfTheCallerIsNotTheCallersError) {
  const std::vector<uint8_t>& bytes = MemoryResource::bytes;
  for (bool deliversBefore : {true, false}) {
    SCOPED_TRACE(deliversBefore ? "a failing read delivers the bytes before the bad one" : "it delivers nothing");
    MemoryResource::badByte = 100 + 1000;
    MemoryResource::deliversBeforeBadByte = deliversBefore;
    NodeStream* s = Open(100, 200000);
    ASSERT_NE(s, nullptr);
    host::StreamSeek(s, 0, KVL_SEEK_BEGIN);
    std::vector<uint8_t> buffer(16);
    DWORD got = 0;
    for (DWORD at = 0; at < 992; at += 16) {
      ASSERT_TRUE(host::StreamRead(s, buffer.data(), 16, &got)) << at;
      ASSERT_EQ(got, 16u) << at;
      ASSERT_TRUE(std::equal(buffer.begin(), buffer.end(), bytes.begin() + 100 + at)) << at;
    }
    const DWORD delivered = deliversBefore ? 8 : 0;
    EXPECT_FALSE(host::StreamRead(s, buffer.data(), 16, &got));
    EXPECT_EQ(got, delivered);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + got, bytes.begin() + 100 + 992));
    EXPECT_EQ(host::StreamTell(s), 992 + delivered);
    EXPECT_FALSE(host::StreamIsEof(s));
    // The bytes up to the bad one stay readable; behind it reading goes on.
    EXPECT_EQ(host::StreamSeek(s, 992, KVL_SEEK_BEGIN), 100u + 992u);
    ASSERT_TRUE(host::StreamRead(s, buffer.data(), 8, &got));
    EXPECT_EQ(got, 8u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 8, bytes.begin() + 100 + 992));
    EXPECT_FALSE(host::StreamRead(s, buffer.data(), 16, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(host::StreamTell(s), 1000u);
    EXPECT_EQ(host::StreamSeek(s, 1, KVL_SEEK_CURRENT), 100u + 1001u);
    ASSERT_TRUE(host::StreamRead(s, buffer.data(), 16, &got));
    EXPECT_EQ(got, 16u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), bytes.begin() + 100 + 1001));
    EXPECT_EQ(host::StreamTell(s), 1017u);
    EXPECT_TRUE(host::StreamClose(s));
  }
}

// A resource plug-in that reports more bytes than were asked has failed:
// the read delivers nothing, through the block or straight into the
// caller's buffer, and the stream stays where it was.
TEST_F(RememberedStreamTest, AReadReportingMoreBytesThanAskedFails) {
  for (DWORD count : {0u, 16u, 20000u}) {
    SCOPED_TRACE(count);
    NodeStream* s = Open(100, 0xFFFFFFFF);
    ASSERT_NE(s, nullptr);
    NodeStream direct = Direct(100, 0xFFFFFFFF);
    host::StreamSeek(s, 0, KVL_SEEK_BEGIN);
    host::StreamSeek(&direct, 0, KVL_SEEK_BEGIN);
    std::vector<uint8_t> buffer(count + 1);
    MemoryResource::overReport = 0x01000000;
    for (NodeStream* stream : {s, &direct}) {
      DWORD got = 7;
      SetLastError(ERROR_SUCCESS);
      EXPECT_FALSE(host::StreamRead(stream, buffer.data(), count, &got));
      EXPECT_EQ(got, 0u);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    }
    EXPECT_EQ(host::StreamTell(s), 0u);
    MemoryResource::overReport = 0;
    DWORD got = 0;
    ASSERT_TRUE(host::StreamRead(s, buffer.data(), count, &got));
    EXPECT_EQ(got, count);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + count, MemoryResource::bytes.begin() + 100));
    EXPECT_TRUE(host::StreamClose(s));
    MemoryResource::Close(direct.Resource);
  }
}

// Small reads cost about one resource call per block instead of several per
// read; the figure beside it is the plain contract's.
TEST_F(RememberedStreamTest, SmallReadsCostAFewResourceCallsPerBlock) {
  auto callsFor = [](NodeStream* s) {
    MemoryResource::calls = 0;
    std::vector<uint8_t> all = ReadAll(s, 4);
    EXPECT_EQ(all.size(), 300000u);
    EXPECT_TRUE(std::equal(all.begin(), all.end(), MemoryResource::bytes.begin()));
    return MemoryResource::calls;
  };
  NodeStream* s = Open(0, 0xFFFFFFFF);
  ASSERT_NE(s, nullptr);
  NodeStream direct = Direct(0, 0xFFFFFFFF);
  EXPECT_LE(callsFor(s), 20);          // 5 blocks
  EXPECT_GE(callsFor(&direct), 75000 * 6);  // 6 calls for each 4-byte read
  EXPECT_TRUE(host::StreamClose(s));
  MemoryResource::Close(direct.Resource);
}

}  // namespace
}  // namespace kvl::test
