// The least a Windows program does to scan a folder: walk it as the scan
// does and open, read one 64000-byte block of, and close every file. Run
// under Wine beside `kvlcli scan DIR` by kvlcli_scan_many_files.sh, it shows
// how much of the folder scan is the system's cost per file.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

char g_block[64000];
unsigned long g_files = 0;

void Walk(const std::string& dir) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((dir + "*.*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    std::string path = dir + found.cFileName;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (found.cFileName[0] != '.') Walk(path + "\\");
      continue;
    }
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    DWORD got = 0;
    ReadFile(file, g_block, sizeof g_block, &got, nullptr);
    CloseHandle(file);
    ++g_files;
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  Walk(std::string(argv[1]) + "\\");
  std::printf("%lu files\n", g_files);
  return 0;
}
