/*
 * Sets how standard output is buffered, writes whole lines in one block and copies finished files
 * to standard output for "-o -". The copy reads at explicit offsets in 64 KiB blocks and writes
 * each block straight to the binary output handle.
 */
#include "cli/stdout_output.h"

#include <cstdio>
#include <vector>

#include "host/plugins/reporting.h"
#include "platform/console.h"
#include "platform/files.h"

namespace kvlcli {

namespace {

constexpr uint32_t kCopyBlock = 64 * 1024;

}  // namespace

void BufferStandardOutput() {
  if (!kvl::platform::IsTerminal(kvl::platform::StandardStream::kOutput)) {
    // Full buffering with one copy block's size, only when output is not a terminal.
    std::setvbuf(stdout, nullptr, _IOFBF, kCopyBlock);
  }
}

void PrintLine(const std::string& text) {
  std::string line = text + '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

bool StandardOutputTakesBinary() {
  if (kvl::platform::IsTerminal(kvl::platform::StandardStream::kOutput)) {
    std::fprintf(stderr, "Standard output is a console; send it to a pipe or a file.\n");
    return false;
  }
  return true;
}

bool CopyToStandardOutput(const std::string& path) {
  kvl::platform::FileHandle in = kvl::platform::OpenForReading(path.c_str(), kvl::platform::OthersMayDelete::kYes);
  if (in == kvl::platform::kNoFile) {
    kvl::host::ReportError(kvl::host::Format("Cannot open file: %s", path.c_str()), nullptr);
    return false;
  }
  // The bytes go straight to the handle; the C library's stream stays in
  // binary mode too, so that nothing it may write converts line ends.
  kvl::platform::FileHandle out = kvl::platform::BinaryStandardOutput();
  std::vector<uint8_t> block(kCopyBlock);
  bool ok = true;
  // `at` advances by the bytes read; the loop ends at a zero-length read, which marks the end of
  // the file, or at the first read or write failure.
  for (uint64_t at = 0;;) {
    uint32_t read = 0;
    if (!kvl::platform::ReadAt(in, at, block.data(), kCopyBlock, &read)) {
      kvl::host::ReportError(kvl::host::Format("Cannot read file: %s", path.c_str()), nullptr);
      ok = false;
      break;
    }
    if (read == 0) break;
    at += read;
    uint32_t written = 0;
    if (!kvl::platform::WriteAll(out, block.data(), read, &written)) {
      kvl::host::ReportError("Cannot write to standard output.", nullptr);
      ok = false;
      break;
    }
  }
  // Only the input handle is closed here; the output handle is left as it is.
  kvl::platform::CloseFile(in);
  return ok;
}

}  // namespace kvlcli
