/*
 * Runs the cmp and apc commands of kvl-testgen. Parse fills an ImaCommand from the arguments.
 * RunImaCommand takes samples from a raw PCM file or a generated test signal, encodes them with
 * EncodeCmpFile or EncodeApcFile, and writes the result. It returns 2 for bad arguments, 1 when
 * the input cannot be read or the output cannot be written, and 0 otherwise.
 */
#include "tools/testgen/ima_commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plugins/common/little_endian.h"
#include "tools/testgen/apc_file.h"
#include "tools/testgen/cmp_file.h"
#include "tools/testgen/test_signal.h"

namespace kvl::testgen {
namespace {

struct ImaCommand {
  std::string kind, out, pcm;
  uint32_t rate = 22050;
  uint16_t channels = 1;
  uint16_t bits = 16;
  // -1 means no --frames was given, so the length comes from seconds.
  long frames = -1;
  double seconds = 1.0;
  int32_t initial[2] = {0, 0};
};

int Usage() {
  std::fprintf(stderr,
               "usage: kvl-testgen cmp OUT [--rate N] [--bits 8|16] [--frames N | --seconds S] [--pcm FILE]\n"
               "       kvl-testgen apc OUT [--rate N] [--channels 1|2] [--frames N | --seconds S] [--pcm FILE]\n"
               "                   [--initial LEFT,RIGHT]\n");
  return 2;
}

bool Parse(int argc, char** argv, ImaCommand& c) {
  if (argc < 3) return false;
  c.kind = argv[1];
  c.out = argv[2];
  // Options come in name-value pairs after the kind and the output path; a value that does not
  // parse as a number reads as 0.
  for (int i = 3; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    const char* v = argv[i + 1];
    if (a == "--rate") c.rate = uint32_t(std::strtoul(v, nullptr, 10));
    else if (a == "--channels") c.channels = uint16_t(std::strtoul(v, nullptr, 10));
    else if (a == "--bits") c.bits = uint16_t(std::strtoul(v, nullptr, 10));
    else if (a == "--frames") c.frames = std::strtol(v, nullptr, 10);
    else if (a == "--seconds") c.seconds = std::strtod(v, nullptr);
    else if (a == "--pcm") c.pcm = v;
    else if (a == "--initial" && std::sscanf(v, "%d,%d", &c.initial[0], &c.initial[1]) == 2) continue;
    else return false;
  }
  // A trailing option without a value is skipped by the loop and rejected here.
  if ((argc - 3) % 2 != 0) return false;
  // CMP is mono only; APC takes one or two channels.
  bool channels_ok = c.kind == "apc" ? (c.channels == 1 || c.channels == 2) : c.channels == 1;
  return channels_ok && c.rate != 0 && (c.bits == 8 || c.bits == 16);
}

// The samples of a raw 16-bit little-endian file; false when unreadable.
bool LoadPcm(const std::string& path, std::vector<int16_t>& samples) {
  std::error_code error;
  auto size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || !in) return false;
  // An odd last byte is dropped.
  std::vector<uint8_t> raw(size_t(size / 2 * 2));
  in.read(reinterpret_cast<char*>(raw.data()), std::streamsize(raw.size()));
  samples.clear();
  for (size_t at = 0; at < raw.size(); at += 2) samples.push_back(int16_t(common::LoadLe16(&raw[at])));
  // A short read leaves the stream failed, so the result is false.
  return bool(in);
}

}  // namespace

bool IsImaCommand(const char* kind) { return std::strcmp(kind, "cmp") == 0 || std::strcmp(kind, "apc") == 0; }

int RunImaCommand(int argc, char** argv) {
  ImaCommand c;
  if (!Parse(argc, argv, c)) return Usage();
  std::vector<int16_t> samples;
  if (!c.pcm.empty()) {
    if (!LoadPcm(c.pcm, samples)) {
      std::fprintf(stderr, "kvl-testgen: cannot read %s\n", c.pcm.c_str());
      return 1;
    }
    // Cuts a partial last frame so that stereo input holds whole frames.
    samples.resize(samples.size() / c.channels * c.channels);
  } else {
    // One second at 22050 Hz gives 22050 frames; any fraction is truncated.
    size_t frames = c.frames >= 0 ? size_t(c.frames) : size_t(c.seconds * c.rate);
    samples = MakeTestSignal(frames, c.channels, c.rate);
  }
  std::vector<uint8_t> file;
  if (c.kind == "cmp") {
    file = EncodeCmpFile({c.rate, c.bits}, samples);
  } else {
    ApcFileSpec form;
    form.channels = c.channels;
    form.sample_rate = c.rate;
    form.initial[0] = c.initial[0];
    form.initial[1] = c.initial[1];
    file = EncodeApcFile(form, samples);
  }
  std::ofstream out(c.out, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  if (!out) {
    std::fprintf(stderr, "kvl-testgen: cannot write %s\n", c.out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace kvl::testgen
