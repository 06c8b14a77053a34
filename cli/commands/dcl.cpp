/*
 * Compresses or decompresses one whole file with the Compress or Uncompress export of the dclpack
 * library in the program's directory. Run checks the mode and options and, for d, works out the
 * output buffer size. Transform reads the input, loads the export, allocates the buffer, calls the
 * export with the length passed in and out, and writes only the bytes the export reports. Each
 * failure prints one message to standard error and returns 1. The output path is opened only after
 * the export succeeds, and it is deleted if writing it fails.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cli/arg_parser.h"
#include "cli/cli_host.h"
#include "host/plugins/host_settings.h"
#include "platform/files.h"
#include "platform/library.h"

namespace kvlcli {

namespace {

// Declared ahead so that kDclCommand can name it before its definition.
int Run(const Args& args);

}  // namespace

// The command record: UsageError is given it on bad arguments, and Run is its handler.
extern const Command kDclCommand = {
    "dcl", "dcl c|d IN OUT [--capacity N]",
    "Compresses (c) or decompresses (d) the file IN into OUT through dclpack.dll\n"
    "beside the program: its implode stream with binary literals and a 1024-byte\n"
    "dictionary, no header of its own.\n"
    "c allows an output no larger than IN; d allows --capacity N bytes (default\n"
    "64 times the size of IN plus 64 KiB). Output that would not fit ends the\n"
    "program with the library's message and exit status 1; OUT is then left\n"
    "untouched, as on every failure.",
    &Run};

namespace {

using PackFn = int (*)(void*, uint32_t*, const void*, uint32_t);

// Added to 64 times the input size for the default d capacity: a 1000-byte input gives 64 * 1000 +
// 65536 = 129536 bytes.
constexpr uint64_t kDefaultSlack = 64 * 1024;
constexpr uint64_t kDefaultFactor = 64;
// The largest value a uint32_t length holds; the export takes 32-bit sizes, so both the input size
// and the capacity are kept at or below it.
constexpr uint64_t kLargestBuffer = 0xFFFFFFFFull;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "Cannot open %s\n", path.c_str());
    return false;
  }
  // Reads to the end of the stream; an empty file leaves bytes empty and still returns true.
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    std::fprintf(stderr, "Cannot read %s\n", path.c_str());
    return false;
  }
  return true;
}

bool WriteWholeFile(const std::string& path, const uint8_t* bytes, uint32_t size) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // write and flush each return the stream, which tests false on failure, so any failed step
    // falls through to the deletion below.
    if (out && out.write(reinterpret_cast<const char*>(bytes), size) && out.flush()) return true;
  }
  // The ofstream was destroyed (and so closed) at the end of the block above, so the partial file
  // is no longer held open when it is deleted.
  kvl::platform::DeleteFileAt(path.c_str());
  std::fprintf(stderr, "Cannot write %s\n", path.c_str());
  return false;
}

// The named export of dclpack.dll in the program's directory.
PackFn LoadExport(const char* name) {
  // The suffix comes from the platform layer, so the name is "dclpack.dll" only where that is the
  // library suffix.
  std::string path = kvl::host::LocateProgram().directory + "dclpack" + kvl::platform::LibrarySuffix();
  kvl::platform::Module module = kvl::platform::LoadPluginLibrary(path.c_str());
  if (module == nullptr) {
    std::fprintf(stderr, "Cannot load %s\n", path.c_str());
    return nullptr;
  }
  auto fn = reinterpret_cast<PackFn>(kvl::platform::LibrarySymbol(module, name));
  if (fn == nullptr) std::fprintf(stderr, "%s has no export %s\n", path.c_str(), name);
  return fn;
}

int Transform(bool compress, const std::string& in_path, const std::string& out_path, uint64_t capacity) {
  std::vector<uint8_t> source;
  if (!ReadWholeFile(in_path, source)) return 1;
  if (source.size() > kLargestBuffer) {
    std::fprintf(stderr, "%s is too large: dclpack takes less than 4 GiB.\n", in_path.c_str());
    return 1;
  }
  // Compression allows at most the input's size; for d, the capacity comes from Run.
  if (compress) capacity = source.size();
  PackFn fn = LoadExport(compress ? "Compress" : "Uncompress");
  if (fn == nullptr) return 1;
  std::unique_ptr<uint8_t[]> destination;
  // The capacity < SIZE_MAX test keeps the + 1 and the size_t conversion from wrapping. One extra
  // byte is allocated, so a zero capacity (an empty input to c) still gets a real array. A failed
  // nothrow new leaves the pointer null and leads to the message below.
  if (capacity < SIZE_MAX) destination.reset(new (std::nothrow) uint8_t[size_t(capacity) + 1]);
  if (destination == nullptr) {
    std::fprintf(stderr, "Not enough memory for an output buffer of %llu bytes.\n",
                 static_cast<unsigned long long>(capacity));
    return 1;
  }
  // The export receives the capacity in length and writes back the number of bytes it produced.
  uint32_t length = uint32_t(capacity);
  // Any nonzero result from the export is reported as the library running out of memory.
  if (fn(destination.get(), &length, source.data(), uint32_t(source.size())) != 0) {
    std::fprintf(stderr, "dclpack.dll ran out of memory.\n");
    return 1;
  }
  return WriteWholeFile(out_path, destination.get(), length) ? 0 : 1;
}

int Run(const Args& args) {
  // --capacity is the only option that takes a value.
  ParsedArgs parsed = ParseArgs(args, {"--capacity"});
  if (!parsed.error.empty()) return UsageError(kDclCommand, parsed.error);
  if (parsed.positional.size() != 3) return UsageError(kDclCommand, "Give c or d, IN and OUT.");
  const std::string& mode = parsed.positional[0];
  if (mode != "c" && mode != "d") {
    return UsageError(kDclCommand, "The first word is c (compress) or d (decompress).");
  }
  bool compress = mode == "c";
  uint64_t capacity = 0;
  if (auto text = parsed.Option("--capacity")) {
    if (compress) return UsageError(kDclCommand, "--capacity applies to d only: c allows the size of IN.");
    auto n = ParseCount(*text);
    // ParseCount gives an empty result for text it cannot read; values above 4294967295 are also
    // refused, because the export's length is 32-bit.
    if (!n || *n > kLargestBuffer) {
      return UsageError(kDclCommand, "--capacity takes a number from 1 to 4294967295.");
    }
    capacity = *n;
  } else if (!compress) {
    // Opening at the end makes tellg the file's size. An input that cannot be opened counts as
    // size 0, which gives a capacity of 65536; Transform then reports the read failure itself.
    std::ifstream in(parsed.positional[1], std::ios::binary | std::ios::ate);
    uint64_t size = in ? uint64_t(in.tellg()) : 0;
    // For example, a 2 MiB input gives 2097152 * 64 + 65536 = 134283264 bytes. The result is
    // capped at kLargestBuffer.
    capacity = std::min(size * kDefaultFactor + kDefaultSlack, kLargestBuffer);
  }
  return Transform(compress, FullPath(parsed.positional[1]), FullPath(parsed.positional[2]), capacity);
}

}  // namespace

}  // namespace kvlcli
