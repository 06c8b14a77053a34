// A program whose first call into a DLL loaded at its first call cannot be
// served: the function named by KVL_MISSING_FUNCTION, from an import library
// made for the test (a DLL that does not exist, or a function that kernel32
// does not have).
#include <cstdio>

extern "C" __declspec(dllimport) int KVL_MISSING_FUNCTION(void);

int main() {
  std::fputs("before the first call\n", stdout);
  std::fflush(stdout);
  return KVL_MISSING_FUNCTION() == 12345 ? 0 : 2;
}
