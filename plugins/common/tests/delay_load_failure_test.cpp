// A DLL or function loaded at its first call that turns out to be missing
// is named on standard error and ends the program with exit code 1.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/windows_test_support.h"

namespace {

struct MissingImportCase {
  const char* program;
  const char* message;
};

class DelayLoadFailureTest : public ::testing::TestWithParam<MissingImportCase> {};

TEST_P(DelayLoadFailureTest, NamesTheLibraryAndFunctionAndEndsCleanly) {
  const MissingImportCase& c = GetParam();
  kvl::test::ProcessResult run =
      kvl::test::RunProcess("\"" + kvl::test::TestProgramDir() + c.program + "\"");
  EXPECT_EQ(run.exitCode, 1u);
  EXPECT_EQ(run.out, "before the first call\n");
  EXPECT_EQ(run.err, std::string(c.message) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayLoadFailureTest,
    ::testing::Values(
        MissingImportCase{"missing_dll_probe.exe",
                          "Cannot load the system library kvlnowhere.dll (needed for KvlNowhereAtAll)."},
        MissingImportCase{"missing_function_probe.exe",
                          "The system library kernel32.dll has no function KvlNoSuchFunction."}));

}  // namespace
