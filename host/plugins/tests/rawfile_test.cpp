/*
 * Loads rawfile.dll directly, without the host's plug-in manager, and checks its resource
 * descriptor and handle functions. The tests cover the fixed descriptor fields, the single unnamed
 * entry it lists for any path, reads and seeks on real files, the values returned for null
 * handles, the About dialog and one string-table message. Before each test the fixture takes the
 * descriptor from the library's export, sets its Instance and calls Init; after each test it frees
 * the library. Test files are written into a temporary directory.
 */
#include <gtest/gtest.h>

#include <thread>

#include "host/plugins/reporting.h"
#include "tests/support/plugin_test_host.h"

namespace kvl::test {
namespace {

class RawfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryA((DistDir() + "Plugins\\rawfile.dll").c_str());
    ASSERT_NE(module_, nullptr);
    auto get = reinterpret_cast<GetResourceFilePluginFn>(
        reinterpret_cast<void*>(GetProcAddress(module_, KVL_RESOURCE_EXPORT_NAME)));
    ASSERT_NE(get, nullptr);
    d_ = get();
    // The module handle goes into Instance before Init is called; About and the string-table
    // lookup further down use this same module.
    d_->Instance = module_;
    d_->Init();
  }
  void TearDown() override { FreeLibrary(module_); }

  ResourceHandle* OpenFile(const std::vector<uint8_t>& bytes) {
    std::string path = dir_.File("f.bin");
    WriteFileBytes(path, bytes);
    // Each call rewrites the same f.bin, and TwoHandlesOnOneFile opens that path a second time.
    // The second argument varies between "ignored" and "" with the same results.
    return d_->Open(path.c_str(), "ignored");
  }

  HMODULE module_ = nullptr;
  ResourceFilePlugin* d_ = nullptr;
  TempDir dir_;
};

TEST_F(RawfileTest, Descriptor) {
  EXPECT_EQ(d_->Version, 0x100u);
  EXPECT_EQ(d_->Flags, 0u);
  EXPECT_STREQ(d_->Description, "OWZ Plain Resource File Plug-In");
  EXPECT_STREQ(d_->VersionText, "v1.01");
  EXPECT_STREQ(d_->TypeName, "PLAIN");
  EXPECT_EQ(d_->Filter, nullptr);
  EXPECT_EQ(d_->Config, nullptr);
  EXPECT_EQ(d_->Shutdown, nullptr);
  EXPECT_NE(d_->About, nullptr);
}

TEST_F(RawfileTest, ListsOneUnnamedEntryForAnyPath) {
  // An empty path and a path that does not exist both still give one entry with an empty name and
  // no Next.
  for (const char* path : {"C:\\does\\not\\exist.grp", ""}) {
    ArchiveEntry* list = d_->ListEntries(path);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Next, nullptr);
    EXPECT_STREQ(list->Name, "");
    EXPECT_TRUE(d_->FreeEntries(list));
  }
  // Freeing a null list is also expected to report success.
  EXPECT_TRUE(d_->FreeEntries(nullptr));
}

TEST_F(RawfileTest, MissingFileLeavesTheSystemError) {
  SetLastError(0);
  EXPECT_EQ(d_->Open(dir_.File("missing.bin").c_str(), ""), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(RawfileTest, EmptyFile) {
  ResourceHandle* h = OpenFile({});
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->Plugin, d_);
  EXPECT_EQ(d_->GetSize(h), 0u);
  EXPECT_TRUE(d_->IsEof(h));
  char b[8];
  DWORD got = 5;
  // A read at the end of the file succeeds and sets got to 0, overwriting the 5 stored first.
  EXPECT_TRUE(d_->Read(h, b, sizeof b, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(d_->Close(h));
}

TEST_F(RawfileTest, SeekOrigins) {
  ResourceHandle* h = OpenFile(std::vector<uint8_t>(100, 1));
  ASSERT_NE(h, nullptr);
  struct Case {
    LONG offset;
    DWORD origin;
    DWORD result;
    bool eof;
  } cases[] = {
      {10, 0, 10, false}, {5, 1, 15, false}, {0, 2, 100, true},  {-4, 2, 96, false},
      {200, 0, 200, true}, {0, 3, 0xFFFFFFFF, true},  // a bad origin leaves the position
  };
  // Origins 0, 1 and 2 count from the start, the current position and the end. The cases trace as
  // 10, then 10 + 5 = 15, then 100 + 0 = 100 at the end, then 100 − 4 = 96. Next, 200 from the
  // start lies past the 100 bytes and reads as end of file. Finally origin 3 returns 0xFFFFFFFF
  // and leaves the position at 200, so end of file still holds.
  for (const auto& c : cases) {
    EXPECT_EQ(d_->Seek(h, c.offset, c.origin), c.result) << c.offset << "/" << c.origin;
    EXPECT_EQ(!!d_->IsEof(h), c.eof) << c.offset << "/" << c.origin;
  }
  EXPECT_TRUE(d_->Close(h));
}

TEST_F(RawfileTest, NullHandles) {
  char b[4];
  DWORD got = 9;
  EXPECT_TRUE(d_->Close(nullptr));
  EXPECT_EQ(d_->GetSize(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(d_->Tell(nullptr), 0xFFFFFFFFu);
  EXPECT_TRUE(d_->IsEof(nullptr));
  EXPECT_EQ(d_->Seek(nullptr, 0, 0), 0xFFFFFFFFu);
  EXPECT_FALSE(d_->Read(nullptr, b, 4, &got));
  // got is cleared even though the read fails.
  EXPECT_EQ(got, 0u);
}

TEST_F(RawfileTest, TwoHandlesOnOneFileKeepTheirOwnPositions) {
  ResourceHandle* a = OpenFile({1, 2, 3, 4});
  ResourceHandle* b = d_->Open(dir_.File("f.bin").c_str(), "");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  d_->Seek(a, 3, 0);
  uint8_t x = 0;
  DWORD got = 0;
  // b reads from its own position 0, although a was moved to 3 on the same file.
  EXPECT_TRUE(d_->Read(b, &x, 1, &got));
  EXPECT_EQ(x, 1);
  EXPECT_EQ(d_->Tell(a), 3u);
  d_->Close(a);
  d_->Close(b);
}

// Finds a visible top-level window of this process by its caption: a
// dialog is shown only after its initialisation, and other test programs
// share the desktop.
HWND WaitForWindow(const char* caption) {
  HWND found = nullptr;
  WaitFor([&] {
    HWND w = nullptr;
    while ((w = FindWindowExA(nullptr, w, nullptr, caption)) != nullptr) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      // Only a visible window of this process counts. Since w is non-null, (found = w) != nullptr
      // stores the window and ends the wait in one step.
      if (pid == GetCurrentProcessId() && IsWindowVisible(w)) return (found = w) != nullptr;
    }
    return false;
  }, 25);
  return found;
}

TEST_F(RawfileTest, AboutDialogShowsCreditsAndClosesWithOk) {
  std::thread closer([] {
    HWND about = WaitForWindow("About OWZ Plain Plug-In");
    ASSERT_NE(about, nullptr);
    char text[256] = {};
    GetDlgItemTextA(about, 1001, text, sizeof text);
    // rfind starting at position 0 can only match at the front, so this checks that the text
    // begins with the description, the version and a CRLF.
    EXPECT_EQ(std::string(text).rfind("OWZ Plain Resource File Plug-In v1.01\r\n", 0), 0u) << text;
    PostMessageA(about, WM_COMMAND, IDOK, 0);
  });
  // About stays in its dialog until the closer thread posts IDOK, and it is expected to return
  // that value.
  EXPECT_EQ(d_->About(nullptr), IDOK);
  closer.join();
}

TEST_F(RawfileTest, OutOfMemoryMessageIsInTheStringTable) {
  // The message for KVL_PLUGIN_ERROR(1) is looked up in the plug-in module's own string table.
  EXPECT_EQ(host::ErrorText(KVL_PLUGIN_ERROR(1), module_), "Failed to allocate memory for handle.");
}

}  // namespace
}  // namespace kvl::test
