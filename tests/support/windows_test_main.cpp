// The main of the Windows test programs. Once the tests have run and their
// report is written, the process ends at once with their result instead of
// going through the usual process exit: under Wine on a loaded machine a
// test program that had created windows sometimes never finished that exit
// (seen with the progress window and audio dialog tests: every test passed,
// "[  PASSED  ]" printed, then the process hung until CTest's limit). The
// programs' own exits are checked where they matter, in separate processes
// (the release check, make_run_demo, kvlcli's tests).
#include <windows.h>

#include <cstdio>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::fflush(stdout);
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
  return result;
}
