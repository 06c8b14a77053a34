// kvl-testgen: writes test files for the audio plug-ins.
//   kvl-testgen wav OUT [--rate N] [--channels N] [--bits 8|16] [--frames N | --seconds S]
//                       [--chunk-before-fmt ID:SIZE] [--chunk-before-data ID:SIZE] [--chunk-after-data ID:SIZE]
//                       [--codec pcm|ima|msadpcm|alaw|mulaw [--block-align N]] [--tune]
//   kvl-testgen xa OUT [--rate N] [--channels 1|2] [--frames N | --seconds S] [--music]
//                      [--pcm FILE] [--output-size N]
//   kvl-testgen cmp|apc OUT ...        (tools/testgen/ima_commands.h)
//   kvl-testgen mgi|eas|bnk|viv OUT [--rate N] [--channels 1|2] [--frames N | --seconds S] [--pcm FILE]
//   kvl-testgen archive wad|grp|dsnd|pig|clu OUT [--member NAME=FILE]... [--numbered COUNT SIZE]
// The audio is a fixed test signal (with --tune a short tune), or for xa
// and the EA ADPCM kinds the 16-bit little-endian interleaved samples of
// --pcm FILE. mgi: 22050 Hz
// stereo in sections of one second (EA ADPCM, then a little PCM); eas: one
// sound; bnk: a bank of three sounds (slices of the audio) with an empty
// slot; viv: a file holding two such banks and a loose sound. wav --codec
// writes IMA ADPCM, Microsoft ADPCM, A-law or mu-law instead of PCM
// (--bits and the extra chunks apply to PCM only). An archive
// holds the named files as members, then COUNT numbered members of SIZE
// bytes each. The voc, mve and fst commands are in media_commands.h.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/testgen/archive_builder.h"
#include "tools/testgen/media_commands.h"
#include "tools/testgen/bnk_file.h"
#include "tools/testgen/compressed_wave.h"
#include "tools/testgen/mgi_file.h"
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
  bool tune = false;
  std::string codec = "pcm";
  std::string pcm_file;
  long output_size = -1;
  kvl::testgen::PcmWaveSpec wave;
  uint16_t block_align = 0;
};

int Usage() {
  std::fprintf(stderr,
               "usage: kvl-testgen wav OUT [--rate N] [--channels N] [--bits 8|16] [--frames N | --seconds S]\n"
               "                   [--chunk-before-fmt ID:SIZE] [--chunk-before-data ID:SIZE] [--chunk-after-data ID:SIZE]\n"
               "                   [--codec pcm|ima|msadpcm|alaw|mulaw [--block-align N]] [--tune]\n"
               "       kvl-testgen xa OUT [--rate N] [--channels 1|2] [--frames N | --seconds S] [--music]\n"
               "                   [--pcm FILE] [--output-size N]\n"
               "       kvl-testgen mgi|eas|bnk|viv OUT [--rate N] [--channels 1|2] [--frames N | --seconds S]\n"
               "                   [--pcm FILE]\n"
               "       kvl-testgen archive wad|grp|dsnd|pig|clu OUT [--member NAME=FILE]... [--numbered COUNT SIZE]\n");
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
    if (a == "--tune") { o.tune = true; continue; }
    if (v == nullptr) return false;
    ++i;
    if (a == "--rate") o.rate = uint32_t(std::strtoul(v, nullptr, 10));
    else if (a == "--channels") o.channels = uint16_t(std::strtoul(v, nullptr, 10));
    else if (a == "--bits") o.bits = uint16_t(std::strtoul(v, nullptr, 10));
    else if (a == "--seconds") o.seconds = std::strtod(v, nullptr);
    else if (a == "--frames") o.frames = std::strtol(v, nullptr, 10);
    else if (a == "--pcm") o.pcm_file = v;
    else if (a == "--codec") o.codec = v;
    else if (a == "--block-align") o.block_align = uint16_t(std::strtoul(v, nullptr, 10));
    else if (a == "--output-size") o.output_size = std::strtol(v, nullptr, 10);
    else if (a == "--chunk-before-fmt" && ParseChunk(v, chunk)) o.wave.before_fmt.push_back(chunk);
    else if (a == "--chunk-before-data" && ParseChunk(v, chunk)) o.wave.before_data.push_back(chunk);
    else if (a == "--chunk-after-data" && ParseChunk(v, chunk)) o.wave.after_data.push_back(chunk);
    else return false;
  }
  return o.channels != 0 && o.rate != 0 && (o.bits == 8 || o.bits == 16);
}

// A WAVE file of the samples in the chosen codec; empty for an unknown
// codec or a channel count it cannot take.
std::vector<uint8_t> WaveFile(Options& o, const std::vector<int16_t>& samples) {
  if (o.codec == "pcm") {
    o.wave.channels = o.channels;
    o.wave.bits = o.bits;
    o.wave.sample_rate = o.rate;
    return kvl::testgen::MakePcmWave(o.wave, kvl::testgen::PcmBytes(samples, o.bits));
  }
  const uint16_t align = o.block_align != 0 ? o.block_align : uint16_t(512 * o.channels);
  if (align < 8u * o.channels) return {};  // not even a header and one group of codes per channel
  if (o.codec == "ima" && o.channels <= 2) return kvl::testgen::MakeImaAdpcmWave(samples, o.channels, o.rate, align);
  if (o.codec == "msadpcm" && o.channels <= 2) return kvl::testgen::MakeMsAdpcmWave(samples, o.channels, o.rate, align);
  if (o.codec == "alaw" || o.codec == "mulaw") {
    return kvl::testgen::MakeG711Wave(samples, o.channels, o.rate, o.codec == "alaw");
  }
  return {};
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

// A bank of three slices of the audio with an empty slot.
std::vector<uint8_t> BankFromSamples(const Options& o, const std::vector<int16_t>& samples) {
  size_t third = samples.size() / o.channels / 3 * o.channels;
  std::vector<std::optional<kvl::testgen::PtSoundSpec>> slots;
  for (size_t i = 0; i < 3; ++i) {
    if (i == 1) slots.push_back(std::nullopt);
    auto begin = samples.begin() + std::ptrdiff_t(i * third);
    slots.push_back(kvl::testgen::PtSoundSpec{o.channels, o.rate, 7, std::vector<int16_t>(begin, begin + std::ptrdiff_t(third))});
  }
  return kvl::testgen::MakeBank(slots).bytes;
}

std::vector<uint8_t> EaFile(const Options& o, const std::vector<int16_t>& samples) {
  if (o.kind == "mgi") {
    std::vector<int16_t> stereo = samples;
    if (o.channels == 1) {
      stereo.clear();
      for (int16_t s : samples) stereo.insert(stereo.end(), {s, s});
    }
    return kvl::testgen::MakeMgiFromStereo(stereo);
  }
  kvl::testgen::PtSoundSpec sound{o.channels, o.rate, 7, samples};
  if (o.kind == "eas") return kvl::testgen::MakeEasFile(sound);
  if (o.kind == "bnk") return BankFromSamples(o, samples);
  std::vector<kvl::testgen::HeldMember> members = {
      {0, BankFromSamples(o, samples)}, {0, kvl::testgen::MakeEasFile(sound)}, {0, BankFromSamples(o, samples)}};
  return kvl::testgen::MakeBankHolder(members);
}

bool IsEaKind(const std::string& kind) { return kind == "mgi" || kind == "eas" || kind == "bnk" || kind == "viv"; }

}  // namespace

std::vector<uint8_t> ReadBytes(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = bool(in);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int WriteArchive(int argc, char** argv) {
  kvl::testgen::ArchiveKind kind;
  if (argc < 4 || !kvl::testgen::ParseArchiveKind(argv[2], kind)) return Usage();
  std::vector<kvl::testgen::ArchiveMember> members;
  for (int i = 4; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--member" && i + 1 < argc) {
      std::string form = argv[++i];
      size_t eq = form.find('=');
      if (eq == std::string::npos) return Usage();
      bool ok = false;
      members.push_back({form.substr(0, eq), ReadBytes(form.substr(eq + 1), ok)});
      if (!ok) {
        std::fprintf(stderr, "kvl-testgen: cannot read %s\n", form.c_str() + eq + 1);
        return 1;
      }
    } else if (a == "--numbered" && i + 2 < argc) {
      auto more = kvl::testgen::NumberedMembers(uint32_t(std::strtoul(argv[i + 1], nullptr, 10)),
                                                uint32_t(std::strtoul(argv[i + 2], nullptr, 10)));
      members.insert(members.end(), more.begin(), more.end());
      i += 2;
    } else {
      return Usage();
    }
  }
  if (!WriteFile(argv[3], kvl::testgen::BuildArchive(kind, members))) {
    std::fprintf(stderr, "kvl-testgen: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "archive") return WriteArchive(argc, argv);
  if (int rc = kvl::testgen::RunMediaCommand(argc, argv); rc >= 0) return rc;
  if (argc >= 2 && kvl::testgen::IsImaCommand(argv[1])) return kvl::testgen::RunImaCommand(argc, argv);
  Options o;
  if (!ParseOptions(argc, argv, o) || (o.kind != "wav" && o.kind != "xa" && !IsEaKind(o.kind))) return Usage();
  size_t frames = o.frames >= 0 ? size_t(o.frames) : size_t(o.seconds * o.rate);
  std::vector<int16_t> samples;
  if (!o.pcm_file.empty()) {
    if (!ReadSamples(o.pcm_file, samples)) {
      std::fprintf(stderr, "kvl-testgen: cannot read %s\n", o.pcm_file.c_str());
      return 1;
    }
  } else if (o.tune) {
    samples = kvl::testgen::MakeMelody(frames, o.channels, o.rate);
  } else {
    samples = kvl::testgen::MakeTestSignal(frames, o.channels, o.rate);
  }

  std::vector<uint8_t> file;
  if (o.kind == "wav") {
    file = WaveFile(o, samples);
    if (file.empty()) {
      std::fprintf(stderr, "kvl-testgen: no %s codec for %u channels\n", o.codec.c_str(), unsigned(o.channels));
      return 1;
    }
  } else if (o.channels > 2) {
    std::fprintf(stderr, "kvl-testgen: EA ADPCM files have 1 or 2 channels\n");
    return 1;
  } else if (IsEaKind(o.kind)) {
    file = EaFile(o, samples);
  } else {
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
