// kvl-testgen: writes test files for the audio plug-ins.
//   kvl-testgen wav OUT [--rate N] [--channels N] [--bits 8|16] [--frames N | --seconds S]
//                       [--chunk-before-fmt ID:SIZE] [--chunk-before-data ID:SIZE] [--chunk-after-data ID:SIZE]
//   kvl-testgen xa OUT [--rate N] [--channels 1|2] [--frames N | --seconds S] [--music]
//                      [--pcm FILE] [--output-size N]
//   kvl-testgen cmp|apc OUT ...        (tools/testgen/ima_commands.h)
// The audio is a fixed test signal, or for xa the 16-bit little-endian
// interleaved samples of --pcm FILE.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/testgen/ima_commands.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/test_signal.h"
#include "tools/testgen/xa_file.h"

namespace {

using kvl::testgen::ExtraChunk;

struct Options {
  std::string kind;
  std::string out;
  uint32_t rate = 22050;
  uint16_t channels = 1;
  uint16_t bits = 16;
  double seconds = 1.0;
  long frames = -1;
  bool music = false;
  std::string pcm_file;
  long output_size = -1;
  kvl::testgen::PcmWaveSpec wave;
};

int Usage() {
  std::fprintf(stderr,
               "usage: kvl-testgen wav OUT [--rate N] [--channels N] [--bits 8|16] [--frames N | --seconds S]\n"
               "                   [--chunk-before-fmt ID:SIZE] [--chunk-before-data ID:SIZE] [--chunk-after-data ID:SIZE]\n"
               "       kvl-testgen xa OUT [--rate N] [--channels 1|2] [--frames N | --seconds S] [--music]\n"
               "                   [--pcm FILE] [--output-size N]\n");
  return 2;
}

bool ParseChunk(const char* text, ExtraChunk& chunk) {
  const char* colon = std::strchr(text, ':');
  if (colon == nullptr || colon - text != 4) return false;
  chunk = kvl::testgen::FillerChunk(std::string(text, 4), uint32_t(std::strtoul(colon + 1, nullptr, 10)));
  return true;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  if (argc < 3) return false;
  o.kind = argv[1];
  o.out = argv[2];
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    ExtraChunk chunk;
    if (a == "--music") { o.music = true; continue; }
    if (v == nullptr) return false;
    ++i;
    if (a == "--rate") o.rate = uint32_t(std::strtoul(v, nullptr, 10));
    else if (a == "--channels") o.channels = uint16_t(std::strtoul(v, nullptr, 10));
    else if (a == "--bits") o.bits = uint16_t(std::strtoul(v, nullptr, 10));
    else if (a == "--seconds") o.seconds = std::strtod(v, nullptr);
    else if (a == "--frames") o.frames = std::strtol(v, nullptr, 10);
    else if (a == "--pcm") o.pcm_file = v;
    else if (a == "--output-size") o.output_size = std::strtol(v, nullptr, 10);
    else if (a == "--chunk-before-fmt" && ParseChunk(v, chunk)) o.wave.before_fmt.push_back(chunk);
    else if (a == "--chunk-before-data" && ParseChunk(v, chunk)) o.wave.before_data.push_back(chunk);
    else if (a == "--chunk-after-data" && ParseChunk(v, chunk)) o.wave.after_data.push_back(chunk);
    else return false;
  }
  return o.channels != 0 && o.rate != 0 && (o.bits == 8 || o.bits == 16);
}

bool ReadSamples(const std::string& path, std::vector<int16_t>& samples) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  samples.resize(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = int16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
  }
  return true;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && kvl::testgen::IsImaCommand(argv[1])) return kvl::testgen::RunImaCommand(argc, argv);
  Options o;
  if (!ParseOptions(argc, argv, o) || (o.kind != "wav" && o.kind != "xa")) return Usage();
  size_t frames = o.frames >= 0 ? size_t(o.frames) : size_t(o.seconds * o.rate);
  std::vector<int16_t> samples;
  if (!o.pcm_file.empty()) {
    if (!ReadSamples(o.pcm_file, samples)) {
      std::fprintf(stderr, "kvl-testgen: cannot read %s\n", o.pcm_file.c_str());
      return 1;
    }
  } else {
    samples = kvl::testgen::MakeTestSignal(frames, o.channels, o.rate);
  }

  std::vector<uint8_t> file;
  if (o.kind == "wav") {
    o.wave.channels = o.channels;
    o.wave.bits = o.bits;
    o.wave.sample_rate = o.rate;
    file = kvl::testgen::MakePcmWave(o.wave, kvl::testgen::PcmBytes(samples, o.bits));
  } else {
    if (o.channels > 2) {
      std::fprintf(stderr, "kvl-testgen: XA files have 1 or 2 channels\n");
      return 1;
    }
    kvl::testgen::XaFileSpec wanted{o.music, o.channels, o.rate, std::nullopt};
    if (o.output_size >= 0) wanted.output_size = uint32_t(o.output_size);
    file = kvl::testgen::EncodeXaFile(wanted, samples);
  }
  if (!WriteFile(o.out, file)) {
    std::fprintf(stderr, "kvl-testgen: cannot write %s\n", o.out.c_str());
    return 1;
  }
  return 0;
}
