// "kvlcli dcl" drives dclpack.dll from the shell: files round-trip, output that
// would not fit ends the program with the library's message and leaves no
// output file, and wrong words are usage errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/dclpack/testdata/sample_data.h"
#include "tests/support/windows_test_support.h"

namespace {

using kvl::test::RunProcess;

// kvlcli.exe is looked for in the same distribution directory the DLL tests load dclpack.dll from.
std::string Kvlcli() { return kvl::test::DistDir() + "kvlcli.exe"; }

class DclCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!kvl::test::FileExists(Kvlcli())) GTEST_SKIP() << "kvlcli.exe is not built";
  }
  kvl::test::ProcessResult Dcl(const std::string& words) {
    // The program path is quoted so a directory containing spaces stays one argument.
    return RunProcess("\"" + Kvlcli() + "\" dcl " + words);
  }
  std::string Quoted(const std::string& name) { return "\"" + dir_.File(name) + "\""; }

  kvl::test::TempDir dir_;
};

TEST_F(DclCommandTest, CompressedFileDecompressesToTheOriginal) {
  auto plain = kvl::dcl::sample::GameData(50000);
  kvl::test::WriteFileBytes(dir_.File("in.bin"), plain);
  auto packed = Dcl("c " + Quoted("in.bin") + " " + Quoted("in.dcl"));
  ASSERT_EQ(packed.exitCode, 0u) << packed.err;
  EXPECT_LT(kvl::test::ReadFileBytes(dir_.File("in.dcl")).size(), plain.size());
  auto unpacked = Dcl("d " + Quoted("in.dcl") + " " + Quoted("out.bin"));
  ASSERT_EQ(unpacked.exitCode, 0u) << unpacked.err;
  // Compares the restored file byte for byte with the 50000-byte input.
  EXPECT_TRUE(kvl::test::ReadFileBytes(dir_.File("out.bin")) == plain);
}

// Random noise grows beyond its own size, which is the capacity Compress allows. The 3000 bytes of
// text need 3000 bytes of output, one more than --capacity 2999.
TEST_F(DclCommandTest, OverflowEndsWithMessageAndNoOutput) {
  kvl::test::WriteFileBytes(dir_.File("noise.bin"), kvl::dcl::sample::Random(3000));
  kvl::test::WriteFileBytes(dir_.File("text.bin"), kvl::dcl::sample::Text(3000));
  // This is an assertion because the second case reads text.dcl.
  ASSERT_EQ(Dcl("c " + Quoted("text.bin") + " " + Quoted("text.dcl")).exitCode, 0u);
  const std::string cases[] = {
      "c " + Quoted("noise.bin") + " " + Quoted("out"),
      "d " + Quoted("text.dcl") + " " + Quoted("out") + " --capacity 2999",
  };
  for (const auto& words : cases) {
    auto r = Dcl(words);
    EXPECT_EQ(r.exitCode, 1u) << words;
    // The message is looked for on standard output, not standard error.
    EXPECT_NE(r.out.find("Compressed data will overflow buffer. Increase size of buffer!"), std::string::npos)
        << words;
    EXPECT_FALSE(kvl::test::FileExists(dir_.File("out"))) << words;
  }
}

TEST_F(DclCommandTest, WrongWordsAreUsageErrors) {
  // In order: no words, an unknown command, a missing output path, --capacity given with c, and a
  // zero capacity.
  const std::string cases[] = {"", "x a b", "c a", "c a b --capacity 10", "d a b --capacity 0"};
  for (const auto& words : cases) EXPECT_EQ(Dcl(words).exitCode, 2u) << words;
}

}  // namespace
