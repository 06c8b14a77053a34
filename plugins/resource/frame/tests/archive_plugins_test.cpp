// The four archive plug-in DLLs through their descriptors: listing, member
// windows, Open's errors and the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "plugins/resource/frame/tests/archive_dll.h"
#include "plugins/resource/frame/tests/dup_beyond_4gb.h"
#include "tools/testgen/archive_builder.h"

namespace kvl::test {
namespace {

using testgen::ArchiveKind;
using testgen::ArchiveMember;

struct Format {
  const char* dll;
  ArchiveKind kind;
  const char* section;
  const char* type;
  const char* version;
  const char* filter;  // first pattern
};

const Format kFormats[] = {
    {"wadarc.dll", ArchiveKind::Wad, "OWZ WAD Resource File Plug-In", "WAD", "v0.91", "*.wad"},
    {"dsndarc.dll", ArchiveKind::Dsnd, "OWZ DSND Resource File Plug-In", "DSND", "v0.91", "*.s11;*.s22"},
    {"dsndarc.dll", ArchiveKind::Pig, "OWZ DSND Resource File Plug-In", "DSND", "v0.91", "*.s11;*.s22"},
    {"cluarc.dll", ArchiveKind::Clu, "OWZ CLU Resource File Plug-In", "CLU", "v0.80", "*.clu"},
    {"grparc.dll", ArchiveKind::Grp, "OWZ GRP Resource File Plug-In", "GRP", "v0.90", "*.grp"},
};

// Members with a name at each format's width limit, a duplicate and an
// empty member.
const std::vector<ArchiveMember> kMembers = {
    {"SOUND1", {1, 2, 3, 4, 5}}, {"EIGHTCH8", {6, 7}}, {"SOUND1", {8}}, {"EMPTY", {}}, {"TWELVECHARS1", {9, 9, 9}}};

// The member names an independent reading of the formats gives.
std::vector<std::string> ExpectedNames(ArchiveKind kind, bool addIndex) {
  std::vector<std::string> names;
  for (size_t i = 0; i < kMembers.size(); ++i) {
    std::string name = kMembers[i].name;
    if (kind == ArchiveKind::Clu) {
      char text[32];
      wsprintfA(text, "%08lX.CLUSFX", static_cast<unsigned long>(i));
      names.push_back(text);
      continue;
    }
    if (kind != ArchiveKind::Grp) name = name.substr(0, 8);
    if (kind == ArchiveKind::Dsnd || kind == ArchiveKind::Pig) name += ".raw";
    bool prefix = addIndex || i == 2;  // the second SOUND1 opens only with its index
    names.push_back(prefix ? std::to_string(i) + "/" + name : name);
  }
  return names;
}

class ArchivePlugins : public ::testing::TestWithParam<Format> {
 protected:
  std::string Write(const std::vector<ArchiveMember>& members, const TempDir& dir) {
    std::string path = dir.File("archive.bin");
    WriteFileBytes(path, testgen::BuildArchive(GetParam().kind, members));
    return path;
  }
};

TEST_P(ArchivePlugins, Descriptor) {
  ArchiveDll d(GetParam().dll, "");
  EXPECT_EQ(d->Version, 0x100u);
  EXPECT_EQ(d->Flags, 1u);
  EXPECT_STREQ(d->Description, GetParam().section);
  EXPECT_STREQ(d->TypeName, GetParam().type);
  EXPECT_STREQ(d->VersionText, GetParam().version);
  EXPECT_STREQ(d->Filter + strlen(d->Filter) + 1, GetParam().filter);
  for (auto slot : {reinterpret_cast<void*>(d->Config), reinterpret_cast<void*>(d->About),
                    reinterpret_cast<void*>(d->Init), reinterpret_cast<void*>(d->Shutdown)}) {
    EXPECT_NE(slot, nullptr);
  }
}

TEST_P(ArchivePlugins, ListsEveryMemberAndReadsItsBytesWithAndWithoutTheIndex) {
  for (bool addIndex : {true, false}) {
    ArchiveDll d(GetParam().dll, ArchiveIni(GetParam().section, false, addIndex));
    std::string path = Write(kMembers, d.Dir());
    std::vector<std::string> names = d.List(path);
    ASSERT_EQ(names, ExpectedNames(GetParam().kind, addIndex)) << addIndex;
    for (size_t i = 0; i < names.size(); ++i) {
      bool opened = false;
      EXPECT_EQ(d.ReadMember(path, names[i], &opened), kMembers[i].data) << names[i];
      EXPECT_TRUE(opened) << names[i];
    }
  }
}

TEST_P(ArchivePlugins, ManyMembersAllOpen) {
  ArchiveDll d(GetParam().dll, ArchiveIni(GetParam().section, false, true));
  std::vector<ArchiveMember> members = testgen::NumberedMembers(3000, 7);
  std::string path = Write(members, d.Dir());
  std::vector<std::string> names = d.List(path);
  ASSERT_EQ(names.size(), members.size());
  for (size_t i : {size_t{0}, size_t{1234}, size_t{2999}}) EXPECT_EQ(d.ReadMember(path, names[i]), members[i].data);
}

// A listing keeps its archive open until its list is freed, and members
// opened meanwhile read that one file: each keeps its own position, also
// while another reads on a second thread. Once the list is freed and the
// members are closed nothing holds the file.
TEST_P(ArchivePlugins, MembersOfAHeldListKeepTheirOwnPositions) {
  ArchiveDll d(GetParam().dll, ArchiveIni(GetParam().section, false, false));
  std::vector<ArchiveMember> members = testgen::NumberedMembers(6, 1000);
  std::string path = Write(members, d.Dir());
  ArchiveEntry* list = d->ListEntries(path.c_str());
  ASSERT_NE(list, nullptr);
  std::vector<std::string> names;
  for (ArchiveEntry* e = list; e != nullptr; e = e->Next) names.push_back(e->Name);
  ASSERT_EQ(names.size(), members.size());
  ResourceHandle* a = d->Open(path.c_str(), names[1].c_str());
  ResourceHandle* b = d->Open(path.c_str(), names[4].c_str());
  ASSERT_TRUE(a != nullptr && b != nullptr);
  auto read = [&](ResourceHandle* h, DWORD count) {
    std::vector<uint8_t> bytes(count);
    DWORD got = 0;
    EXPECT_TRUE(d->Read(h, bytes.data(), count, &got));
    bytes.resize(got);
    return bytes;
  };
  auto part = [&](size_t member, size_t from, size_t count) {
    const std::vector<uint8_t>& data = members[member].data;
    return std::vector<uint8_t>(data.begin() + from, data.begin() + std::min(data.size(), from + count));
  };
  EXPECT_EQ(read(a, 10), part(1, 0, 10));
  EXPECT_EQ(d->Seek(b, 500, 0), 500u);
  EXPECT_EQ(read(b, 10), part(4, 500, 10));
  EXPECT_EQ(read(a, 10), part(1, 10, 10));
  EXPECT_EQ(d->Tell(a), 20u);
  EXPECT_EQ(d->Tell(b), 510u);
  EXPECT_EQ(read(b, 5000), part(4, 510, 490));
  EXPECT_TRUE(d->IsEof(b));
  EXPECT_FALSE(d->IsEof(a));

  // Both members read whole, in 7-byte pieces, on two threads at once.
  d->Seek(a, 0, 0);
  d->Seek(b, 0, 0);
  auto whole = [&](ResourceHandle* h) {
    std::vector<uint8_t> bytes, piece;
    while (!(piece = read(h, 7)).empty()) bytes.insert(bytes.end(), piece.begin(), piece.end());
    return bytes;
  };
  std::vector<uint8_t> fromA;
  std::thread other([&] { fromA = whole(a); });
  std::vector<uint8_t> fromB = whole(b);
  other.join();
  EXPECT_EQ(fromA, members[1].data);
  EXPECT_EQ(fromB, members[4].data);

  EXPECT_TRUE(d->FreeEntries(list));
  EXPECT_EQ(d->Seek(a, 990, 0), 990u);
  EXPECT_EQ(read(a, 100), part(1, 990, 10));  // the member outlives the list
  EXPECT_TRUE(d->Close(a));
  EXPECT_TRUE(d->Close(b));
  EXPECT_TRUE(DeleteFileA(path.c_str()));
}

TEST_P(ArchivePlugins, MemberWindowSlots) {
  ArchiveDll d(GetParam().dll, ArchiveIni(GetParam().section, false, true));
  std::string path = Write(kMembers, d.Dir());
  std::string name = d.List(path)[1];
  ResourceHandle* h = d->Open(path.c_str(), name.c_str());
  ASSERT_NE(h, nullptr);
  uint8_t buffer[16] = {};
  DWORD got = 99;
  EXPECT_EQ(d->GetSize(h), 2u);
  EXPECT_EQ(d->Seek(h, 0, 2), 2u);
  EXPECT_TRUE(d->IsEof(h));
  EXPECT_TRUE(d->Read(h, buffer, sizeof buffer, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(d->Seek(h, 10, 0), 10u);
  EXPECT_TRUE(d->Read(h, buffer, sizeof buffer, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(d->Seek(h, -1, 0), 0xFFFFFFFFu);  // before the member: the file position lies before it
  EXPECT_TRUE(d->IsEof(h));
  EXPECT_TRUE(d->Read(h, buffer, sizeof buffer, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(d->Seek(h, 1, 1), 0u);
  EXPECT_FALSE(d->IsEof(h));
  EXPECT_EQ(d->Seek(h, 1, 1), 1u);
  EXPECT_EQ(d->Tell(h), 1u);
  EXPECT_TRUE(d->Read(h, buffer, sizeof buffer, &got));
  EXPECT_EQ(got, 1u);
  EXPECT_EQ(buffer[0], 7);
  EXPECT_EQ(d->Seek(h, -1, 2), 1u);
  EXPECT_EQ(d->Seek(h, 0, 3), 0xFFFFFFFFu);
  EXPECT_EQ(d->Tell(h), 1u);
  EXPECT_TRUE(d->Close(h));
  // Null handles.
  EXPECT_TRUE(d->Close(nullptr));
  EXPECT_EQ(d->GetSize(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(d->Tell(nullptr), 0xFFFFFFFFu);
  EXPECT_TRUE(d->IsEof(nullptr));
  EXPECT_EQ(d->Seek(nullptr, 0, 0), 0xFFFFFFFFu);
  got = 5;
  EXPECT_FALSE(d->Read(nullptr, buffer, 1, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(d->FreeEntries(nullptr));
}

TEST_P(ArchivePlugins, LastMemberEndsAtItsSizeAndSeekBeforeTheFileIsRefused) {
  ArchiveDll d(GetParam().dll, ArchiveIni(GetParam().section, false, true));
  std::vector<ArchiveMember> members = {{"FIRST", {1, 2, 3}}, {"LAST", {4, 5, 6, 7}}};
  std::string path = Write(members, d.Dir());
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  bytes.insert(bytes.end(), {0xEE, 0xEE});  // bytes after the last member are not part of it
  WriteFileBytes(path, bytes);
  std::vector<std::string> names = d.List(path);
  if (GetParam().kind == ArchiveKind::Pig) {
    EXPECT_TRUE(names.empty());  // a PIG must end with its last sound
    return;
  }
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(d.ReadMember(path, names[1]), members[1].data);
}

TEST_P(ArchivePlugins, OpenErrors) {
  ArchiveDll d(GetParam().dll, ArchiveIni(GetParam().section, false, true));
  std::string path = Write(kMembers, d.Dir());
  std::string other = d.Dir().File("other.bin");
  WriteFileBytes(other, std::vector<uint8_t>(64, 'x'));
  struct Case {
    std::string path;
    std::string name;
    DWORD error;
  } cases[] = {
      {other, "0/SOUND1", 0x20000002},
      {path, "FFFF/SOUND1", 0x20000003},
      {path, "99999999", 0x20000003},
      {d.Dir().File("missing.bin"), "SOUND1", ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    bool opened = true;
    DWORD error = 0;
    d.ReadMember(c.path, c.name, &opened, &error);
    EXPECT_FALSE(opened) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  bool listed = true;
  d.List(other, &listed);
  EXPECT_FALSE(listed);
  if (GetParam().kind != ArchiveKind::Clu) {
    bool opened = true;
    DWORD error = 0;
    d.ReadMember(path, "NOSUCH", &opened, &error);
    EXPECT_EQ(error, 0x20000003u);
  }
  // Every failure closed the archive: it can be replaced at once.
  EXPECT_TRUE(DeleteFileA(path.c_str()));
}

TEST_P(ArchivePlugins, SettingsComeFromTheIniAndGoBackAtShutdown) {
  ArchiveDll d(GetParam().dll, ArchiveIni(GetParam().section, false, false));
  d->Shutdown();
  char text[16] = {};
  GetPrivateProfileStringA(GetParam().section, "AskSelect", "", text, sizeof text, d.IniPath().c_str());
  EXPECT_STREQ(text, "off");
  GetPrivateProfileStringA(GetParam().section, "AddIndex", "", text, sizeof text, d.IniPath().c_str());
  EXPECT_STREQ(text, GetParam().kind == ArchiveKind::Clu ? "Off" : "off");  // cluarc has no AddIndex: left as it was
}

INSTANTIATE_TEST_SUITE_P(Formats, ArchivePlugins, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.type) + std::to_string(info.index); });

}  // namespace
}  // namespace kvl::test

namespace kvl::test {
namespace {

TEST(WadPlugin, LumpPastTheFileEndOpensAndReadsNothing) {
  ArchiveDll d("wadarc.dll", ArchiveIni("OWZ WAD Resource File Plug-In", false, true));
  std::vector<uint8_t> wad = testgen::BuildArchive(ArchiveKind::Wad, {{"A", {1, 2}}, {"FAR", {3, 4, 5}}});
  testgen::PutLe32(wad, wad.size() - 16, 0x7FFFFF00);  // the second lump's data offset
  std::string path = d.Dir().File("far.wad");
  WriteFileBytes(path, wad);
  for (const char* name : {"1/FAR", "FAR"}) {
    ResourceHandle* h = d->Open(path.c_str(), name);
    ASSERT_NE(h, nullptr) << name;
    EXPECT_EQ(d->GetSize(h), 3u);
    uint8_t buffer[8];
    DWORD got = 9;
    EXPECT_TRUE(d->Read(h, buffer, sizeof buffer, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(d->Close(h));
  }
}

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
}

// Seeks from the member's start, then what the member window shows there:
// a position before the member or at or after its end is its end, also
// 4 GB away from it, where a 32-bit difference would land inside again.
TEST(WadPlugin, MemberWindowComparesWholeFilePositions) {
  ArchiveDll d("wadarc.dll", ArchiveIni("OWZ WAD Resource File Plug-In", false, true));
  const std::vector<uint8_t> member = {1, 2, 3, 4};
  std::vector<uint8_t> wad = testgen::BuildArchive(ArchiveKind::Wad, {{"A", std::vector<uint8_t>(16, 9)}, {"B", member}});
  const uint32_t start = Le32(wad, Le32(wad, 8) + 16);
  using Seeks = std::vector<std::pair<LONG, DWORD>>;
  const LONG kMax = 0x7FFFFFFF;
  struct Case {
    const char* what;
    Seeks seeks;
    DWORD tell;
    bool eof;
    std::vector<uint8_t> read;
  } cases[] = {
      {"start", {}, 0, false, member},
      {"inside", {{2, 0}}, 2, false, {3, 4}},
      {"end", {{0, 2}}, 4, true, {}},
      {"past the end", {{10, 0}}, 10, true, {}},
      {"before", {{-1, 0}}, 0xFFFFFFFF, true, {}},
      {"start + 4 GB", {{kMax, 0}, {kMax, 1}, {2, 1}}, 0, true, {}},
      {"start + 4 GB + 2", {{kMax, 0}, {kMax, 1}, {4, 1}}, 2, true, {}},
      {"end + 4 GB", {{0, 2}, {kMax, 1}, {kMax, 1}, {2, 1}}, 4, true, {}},
      {"back from 4 GB", {{kMax, 0}, {kMax, 1}, {3, 1}, {-kMax, 1}, {-kMax, 1}, {-2, 1}}, 1, false, {2, 3, 4}},
  };
  for (bool big : {false, true}) {
    std::string path = d.Dir().File(big ? "big.wad" : "small.wad");
    WriteFileBytes(path, wad);
    // Bytes 4 GB after the member's start, in a sparse file of a few KB on disk.
    if (big) WriteBytesAt(path, start + (uint64_t{1} << 32) - 4, std::vector<uint8_t>(16, 0xEE));
    for (const Case& c : cases) {
      ResourceHandle* h = d->Open(path.c_str(), "1/B");
      ASSERT_NE(h, nullptr);
      for (auto [offset, origin] : c.seeks) d->Seek(h, offset, origin);
      EXPECT_EQ(d->Tell(h), c.tell) << c.what << (big ? " (big)" : "");
      EXPECT_EQ(d->IsEof(h) != FALSE, c.eof) << c.what << (big ? " (big)" : "");
      uint8_t buffer[8] = {};
      DWORD got = 99;
      EXPECT_TRUE(d->Read(h, buffer, sizeof buffer, &got)) << c.what;
      EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + got), c.read) << c.what << (big ? " (big)" : "");
      EXPECT_TRUE(d->Close(h));
    }
  }
}

// Every name a listing gives opens, with and without the index: the DUP
// that starts beyond 4 GB is neither listed nor found by name.
TEST(DsndPlugin, EveryListedNameOpensPastASoundBeyond4Gb) {
  for (bool addIndex : {true, false}) {
    ArchiveDll d("dsndarc.dll", ArchiveIni("OWZ DSND Resource File Plug-In", false, addIndex));
    std::string path = d.Dir().File("dup.s11");
    WriteFileBytes(path, archive::test::DupBeyond4Gb());
    std::vector<std::string> names = d.List(path);
    EXPECT_EQ(names, std::vector<std::string>{addIndex ? "1/DUP.raw" : "DUP.raw"});
    for (const std::string& name : names) {
      bool opened = false;
      EXPECT_EQ(d.ReadMember(path, name, &opened), archive::test::kSecondDup) << name;
      EXPECT_TRUE(opened) << name;
    }
  }
}

// A damaged directory whose sizes add up beyond 4 GB: the members that
// would start there cannot be opened, so they are not listed either.
TEST(GrpPlugin, MembersStartingBeyond4GbAreNotListed) {
  ArchiveDll d("grparc.dll", ArchiveIni("OWZ GRP Resource File Plug-In", false, true));
  std::vector<uint8_t> grp = testgen::BuildArchive(ArchiveKind::Grp, {{"A", {1, 2}}, {"B", {3}}, {"C", {4}}});
  testgen::PutLe32(grp, 16 * 2 + 12, 0xFFFFFFF0);  // B's size: C would start beyond 4 GB
  std::string path = d.Dir().File("far.grp");
  WriteFileBytes(path, grp);
  EXPECT_EQ(d.List(path), (std::vector<std::string>{"0/A", "1/B"}));
  for (const std::string& name : d.List(path)) {
    ResourceHandle* h = d->Open(path.c_str(), name.c_str());
    ASSERT_NE(h, nullptr) << name;
    EXPECT_TRUE(d->Close(h));
  }
}

// The four plug-ins loaded together, each offered the same files in turn
// as a scan or an added file offers them.
class ArchivePluginsTogether : public ::testing::Test {
 protected:
  ArchivePluginsTogether() {
    for (const char* dll : {"grparc.dll", "wadarc.dll", "dsndarc.dll", "cluarc.dll"}) {
      const Format& f = *std::find_if(std::begin(kFormats), std::end(kFormats),
                                      [&](const Format& k) { return std::string(k.dll) == dll; });
      dlls_.push_back(std::make_unique<ArchiveDll>(dll, ArchiveIni(f.section, false, true)));
    }
  }
  std::vector<std::unique_ptr<ArchiveDll>> dlls_;
  TempDir dir_;
};

// Whichever plug-in looked at a file first, each lists its own archives in
// full and nothing of the others'.
TEST_F(ArchivePluginsTogether, EachListsItsOwnArchivesAfterTheOthersLookedAtThem) {
  for (const Format& f : kFormats) {
    std::string path = dir_.File("archive.bin");
    WriteFileBytes(path, testgen::BuildArchive(f.kind, kMembers));
    for (bool reversed : {false, true}) {
      for (size_t k = 0; k < dlls_.size(); ++k) {
        const ArchiveDll& d = *dlls_[reversed ? dlls_.size() - 1 - k : k];
        bool owner = std::string(d->TypeName) == f.type;
        EXPECT_EQ(d.List(path), owner ? ExpectedNames(f.kind, true) : std::vector<std::string>{})
            << d->TypeName << " on " << f.type << (reversed ? ", reversed" : "");
      }
    }
  }
}

// A file that is no archive is opened by the first plug-in only: the
// others tell from the header it read. Held open by nobody else, the file
// would open for them; held with no sharing, an attempt would fail with a
// sharing violation. A changed file is read again.
TEST_F(ArchivePluginsTogether, AFileThatIsNoArchiveIsOpenedOnceForAllOfThem) {
  std::string path = dir_.File("data.bin");
  WriteFileBytes(path, std::vector<uint8_t>(5000, 0x5A));
  EXPECT_TRUE(dlls_[0]->List(path).empty());
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  for (size_t k = 1; k < dlls_.size(); ++k) {
    SetLastError(0);
    EXPECT_TRUE(dlls_[k]->List(path).empty()) << (*dlls_[k])->TypeName;
    EXPECT_EQ(GetLastError(), 0u) << (*dlls_[k])->TypeName << " opened the file";
  }
  CloseHandle(held);
  WriteFileBytes(path, testgen::BuildArchive(ArchiveKind::Wad, kMembers));
  EXPECT_TRUE(dlls_[0]->List(path).empty());
  EXPECT_EQ(dlls_[1]->List(path), ExpectedNames(ArchiveKind::Wad, true));
}

}  // namespace
}  // namespace kvl::test
