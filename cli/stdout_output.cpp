#include "cli/stdout_output.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <vector>

#include "host/plugins/reporting.h"

namespace kvlcli {

namespace {

constexpr DWORD kCopyBlock = 64 * 1024;

bool WriteAll(HANDLE out, const BYTE* data, DWORD size) {
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(out, data, size, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

bool StandardOutputIsConsole() {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  return out != INVALID_HANDLE_VALUE && GetFileType(out) == FILE_TYPE_CHAR && GetConsoleMode(out, &mode);
}

}  // namespace

void BufferStandardOutput() {
  if (!StandardOutputIsConsole()) std::setvbuf(stdout, nullptr, _IOFBF, kCopyBlock);
}

void PrintLine(const std::string& text) {
  std::string line = text + '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

bool StandardOutputTakesBinary() {
  if (StandardOutputIsConsole()) {
    std::fprintf(stderr, "Standard output is a console; send it to a pipe or a file.\n");
    return false;
  }
  return true;
}

bool CopyToStandardOutput(const std::string& path) {
  HANDLE in = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (in == INVALID_HANDLE_VALUE) {
    kvl::host::ReportError(kvl::host::Format("Cannot open file: %s", path.c_str()), nullptr);
    return false;
  }
  // The bytes go straight to the handle; the C library's stream stays in
  // binary mode too, so that nothing it may write converts line ends.
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  std::vector<BYTE> block(kCopyBlock);
  bool ok = true;
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(in, block.data(), kCopyBlock, &read, nullptr)) {
      kvl::host::ReportError(kvl::host::Format("Cannot read file: %s", path.c_str()), nullptr);
      ok = false;
      break;
    }
    if (read == 0) break;
    if (!WriteAll(out, block.data(), read)) {
      kvl::host::ReportError("Cannot write to standard output.", nullptr);
      ok = false;
      break;
    }
  }
  CloseHandle(in);
  return ok;
}

}  // namespace kvlcli
