// The POSIX platform layer: files read at offsets and replaced through a
// temporary name, folder listings, the last error, texts as UTF-8 and a
// plug-in library's messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/library.h"
#include "platform/text.h"
#include "plugin/kvl_plugin.h"

namespace kvl::platform {
namespace {

// Gives each test a fresh folder under /tmp, made by mkdtemp and removed with rm -rf after the
// test.
class Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kvl-platform-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = dir_ + "/" + name;
    // The temporary ofstream closes at the end of the statement, so the bytes are in the file
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string dir_;
};

TEST_F(Folder, ReadsAtOffsetsWithoutMovingAnything) {
  FileHandle file = OpenForReading(Write("data", "0123456789").c_str());
  ASSERT_NE(file, kNoFile);
  char buffer[8] = {};
  uint32_t got = 0;
  // Asking 8 bytes at offset 6 of a 10-byte file gives the 4 that remain, and got becomes 4.
  EXPECT_TRUE(ReadAt(file, 6, buffer, 8, &got));
  EXPECT_EQ(std::string(buffer, got), "6789");
  // A read at an earlier offset still gets the right bytes, so nothing depends on a position left
  // by the read before.
  EXPECT_TRUE(ReadAt(file, 2, buffer, 3, &got));
  EXPECT_EQ(std::string(buffer, got), "234");
  EXPECT_TRUE(ReadAt(file, 10, buffer, 8, &got));  // the end is no failure
  EXPECT_EQ(got, 0u);
  // The size is all 10 bytes, whatever was read.
  EXPECT_EQ(FileSize(file), 10u);
  EXPECT_TRUE(CloseFile(file));
}

// An output file's last step: the name taken meanwhile is never replaced.
TEST_F(Folder, MovesWithoutReplacingOnlyOntoAFreeName) {
  std::string from = Write("from", "new"), taken = Write("taken", "old");
  // "taken" exists, so the move fails and leaves both files as they were.
  EXPECT_FALSE(MoveWithoutReplacing(from.c_str(), taken.c_str()));
  EXPECT_TRUE(AlreadyExists());
  EXPECT_EQ(KindOf(from.c_str()), PathKind::kFile);
  std::ifstream old(taken, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old");
  std::string free = dir_ + "/free";
  // Onto a free name the move succeeds and the old name is gone.
  EXPECT_TRUE(MoveWithoutReplacing(from.c_str(), free.c_str()));
  EXPECT_EQ(KindOf(from.c_str()), PathKind::kMissing);
  EXPECT_EQ(KindOf(free.c_str()), PathKind::kFile);
}

// Folders reached by two names are one folder.
TEST_F(Folder, AFolderHasOneIdentityWhateverTheName) {
  ASSERT_TRUE(MakeDirectory((dir_ + "/sub").c_str()));
  // sub/up is a symbolic link back to the test folder, so dir_/sub/up/ reaches dir_ itself.
  ASSERT_EQ(symlink(dir_.c_str(), (dir_ + "/sub/up").c_str()), 0);
  std::optional<VolumeIdentity> direct = IdentityOfPath(dir_.c_str());
  std::optional<VolumeIdentity> linked = IdentityOfPath((dir_ + "/sub/up/").c_str());
  std::optional<VolumeIdentity> sub = IdentityOfPath((dir_ + "/sub").c_str());
  ASSERT_TRUE(direct && linked && sub);
  EXPECT_TRUE(direct->volume == linked->volume && direct->index == linked->index);
  // sub is another folder on the same volume, so its index differs.
  EXPECT_NE(direct->index, sub->index);
  EXPECT_FALSE(IdentityOfPath((dir_ + "/missing").c_str()));
}

TEST_F(Folder, MissingFilesAndFoldersAreNotOpenedForReading) {
  EXPECT_EQ(OpenForReading((dir_ + "/missing").c_str()), kNoFile);
  // The failed open left ENOENT, and the text compared is the C library's message for that code.
  EXPECT_EQ(SystemErrorText(LastError()), "No such file or directory");
  FileHandle folder = OpenForReading(dir_.c_str());
  char byte = 0;
  uint32_t got = 0;
  // A folder either fails to open or opens and then fails its first read (EISDIR on POSIX); either
  // way no byte comes out.
  EXPECT_TRUE(folder == kNoFile || !ReadAt(folder, 0, &byte, 1, &got));
  if (folder != kNoFile) CloseFile(folder);
  EXPECT_EQ(KindOf(dir_.c_str()), PathKind::kDirectory);
  EXPECT_EQ(KindOf((dir_ + "/missing").c_str()), PathKind::kMissing);
}

TEST_F(Folder, ATemporaryFileReplacesItsTargetWithTheUsualPermissions) {
  std::string target = Write("target.wav", "old");
  // Made in the target's own folder, so the rename stays on one file system.
  std::string temporary = CreateTemporaryIn(dir_, "kvl");
  ASSERT_FALSE(temporary.empty());
  // Opening the name again truncates the empty file that CreateTemporaryIn made.
  FileHandle out = CreateForWriting(temporary.c_str());
  uint32_t written = 0;
  ASSERT_TRUE(WriteAll(out, "new bytes", 9, &written));
  ASSERT_TRUE(CloseFile(out));
  ASSERT_TRUE(MoveReplacing(temporary.c_str(), target.c_str(), Durably::kYes));
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new bytes");
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  // Reads the umask the way CreateTemporaryIn does: by setting it to 0 and putting it back.
  mode_t mask = umask(0);
  umask(mask);
  // The replaced file has the mode a new file gets, not the owner-only mode mkstemp gave it.
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  EXPECT_EQ(KindOf(temporary.c_str()), PathKind::kMissing);
}

TEST_F(Folder, CreateNewRefusesAnExistingName) {
  std::string path = Write("taken", "x");
  // An existing name makes the create fail, and AlreadyExists recognizes the error that it left.
  EXPECT_EQ(CreateNew(path.c_str()), kNoFile);
  EXPECT_TRUE(AlreadyExists());
}

TEST_F(Folder, ListingsAreInByteOrderWithFoldersWhenAsked) {
  Write("b.so", "");
  Write("A.SO", "");
  Write("c.txt", "");
  ASSERT_TRUE(MakeDirectory((dir_ + "/sub.so").c_str()));
  auto names = [](const std::vector<DirectoryItem>& items) {
    std::string all;
    for (const DirectoryItem& i : items) all += i.name + (i.directory ? "/ " : " ");
    return all;
  };
  // The suffix ignores case, sub.so is dropped because no folders were asked for, and "A.SO" sorts
  // first because uppercase bytes come before lowercase ones.
  EXPECT_EQ(names(ListDirectory(dir_, ".so", false)), "A.SO b.so ");
  // An empty suffix matches every file, and the one folder comes back marked as a folder.
  EXPECT_EQ(names(ListDirectory(dir_, "", true)), "A.SO b.so c.txt sub.so/ ");
}

TEST(LastError, CarriesPluginCodesAndNamesSystemCodes) {
  SetLastErrorCode(KVL_PLUGIN_ERROR(3));
  EXPECT_EQ(LastError(), KVL_PLUGIN_ERROR(3));
  {
    // As the check after the block shows, leaving this scope brings back the code set before it.
    KeepLastError keep;
    SetLastErrorCode(SystemError::kOutOfMemory);
    EXPECT_EQ(LastError(), uint32_t(ENOMEM));
  }
  EXPECT_EQ(LastError(), KVL_PLUGIN_ERROR(3));
  // The code for a full disk has a message from the system.
  EXPECT_FALSE(SystemErrorText(CodeOf(SystemError::kDiskFull)).empty());
}

TEST(Text, Utf8StaysAndOtherBytesAreReadAsLatin1) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},      // UTF-8 already
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},              // Latin-1 bytes
      {"\xC3", "\xC3\x83"},                            // a cut sequence
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},    // a surrogate is no UTF-8
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                // nor an overlong form
  };
  // Each failure prints its input, to tell the cases apart.
  for (const Case& c : cases) EXPECT_EQ(Utf8FromSystemText(c.in), c.out) << c.in;
}

// One wide character per character: code points of UTF-8, a byte of no
// valid sequence as its Latin-1 character.
TEST(Text, WideCharactersOfUtf8AndOfOtherBytes) {
  EXPECT_EQ(WideFromSystemText(""), L"");
  EXPECT_EQ(WideFromSystemText("a.wav"), L"a.wav");
  EXPECT_EQ(WideFromSystemText("\xC3\xA9t\xC3\xA9"), L"\u00e9t\u00e9");
  EXPECT_EQ(WideFromSystemText("\xE2\x82\xAC"), L"\u20ac");
  // A four-byte sequence gives one character above 0xFFFF.
  EXPECT_EQ(WideFromSystemText("\xF0\x9F\x8E\xB5"), std::wstring(1, wchar_t(0x1F3B5)));
  // Bytes of no valid sequence become their Latin-1 characters, one wide character each.
  EXPECT_EQ(WideFromSystemText("\xE9t\xE9"), L"\u00e9t\u00e9");
  // A lead byte cut off by the end is read as Latin-1 too.
  EXPECT_EQ(WideFromSystemText(std::string_view("\xC3", 1)), L"\u00c3");
}

TEST(Library, LoadsAPluginAndItsMessages) {
  // KVL_DIST names the built folder holding the plug-ins; the test fails when it is not set.
  const char* dist = std::getenv("KVL_DIST");
  ASSERT_NE(dist, nullptr);
  Module wad = LoadPluginLibrary((std::string(dist) + "/Plugins/wadarc.so").c_str());
  ASSERT_NE(wad, nullptr);
  // This plug-in exports the resource entry and not the audio one.
  EXPECT_NE(LibrarySymbol(wad, KVL_RESOURCE_EXPORT_NAME), nullptr);
  EXPECT_EQ(LibrarySymbol(wad, KVL_AUDIO_EXPORT_NAME), nullptr);
  // Message 2 from the plug-in's string table, in full; with a limit of 8, only its first 8
  // characters.
  EXPECT_EQ(LibraryMessage(wad, 2, 500), "The file is not a valid WAD resource file.");
  EXPECT_EQ(LibraryMessage(wad, 2, 8), "The file");
  // An id that is not in the table gives an empty string.
  EXPECT_EQ(LibraryMessage(wad, 77, 500), "");
  FreePluginLibrary(wad);
  // A library that is not there gives a null module.
  EXPECT_EQ(LoadPluginLibrary((std::string(dist) + "/Plugins/missing.so").c_str()), nullptr);
}

}  // namespace
}  // namespace kvl::platform
