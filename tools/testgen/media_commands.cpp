/*
 * Handles the voc, mve and fst commands. RunMediaCommand checks argv[1] and parses the flags after
 * OUT into MediaOptions. It then builds the bytes for that kind from the test signal and writes
 * them to argv[2]. It returns -1 for other kinds so the caller can try its other commands, 2 after
 * printing usage, and 1 when the write fails.
 */
#include "tools/testgen/media_commands.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/testgen/fst_file.h"
#include "tools/testgen/mve_file.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/test_signal.h"
#include "tools/testgen/voc_file.h"

namespace kvl::testgen {

namespace {

struct MediaOptions {
  uint32_t rate = 22050;
  uint16_t channels = 1;
  uint16_t bits = 16;
  // One second at the default rate.
  uint32_t frames = 22050;
  uint32_t frame_rate = 10;
  uint32_t lead_in = 0;
  bool every_block = false;
  bool compressed = false;
};

bool Parse(int argc, char** argv, MediaOptions& o) {
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    // Flags without a value are matched first. Any other flag takes the next argument, so such a
    // flag in last place fails the parse.
    if (a == "--every-block") { o.every_block = true; continue; }
    if (a == "--compressed") { o.compressed = true; continue; }
    if (i + 1 >= argc) return false;
    // strtoul reads text that is not a number as 0, and each field's cast narrows the value. A
    // zero rate or frame rate is then rejected below.
    unsigned long v = std::strtoul(argv[++i], nullptr, 10);
    if (a == "--rate") o.rate = uint32_t(v);
    else if (a == "--channels") o.channels = uint16_t(v);
    else if (a == "--bits") o.bits = uint16_t(v);
    else if (a == "--frames") o.frames = uint32_t(v);
    else if (a == "--frame-rate") o.frame_rate = uint32_t(v);
    else if (a == "--lead-in") o.lead_in = uint32_t(v);
    else return false;
  }
  return o.rate != 0 && o.frame_rate != 0 && (o.channels == 1 || o.channels == 2) && (o.bits == 8 || o.bits == 16);
}

std::vector<uint8_t> Voc(const MediaOptions& o) {
  if (o.every_block) return MakeEveryBlockVoc(o.frames);
  auto pcm = PcmBytes(MakeTestSignal(o.frames, o.channels, o.rate), o.bits);
  VocFileWriter voc;
  // Only mono 8-bit goes through Sound, with a time constant derived from the rate. Every other
  // layout goes through NewSound, which takes rate, bits and channels directly.
  if (o.channels == 1 && o.bits == 8) {
    voc.Sound(VocTimeConstant(o.rate), 0, pcm);
  } else {
    voc.NewSound(o.rate, uint8_t(o.bits), uint8_t(o.channels), pcm);
  }
  return voc.Terminator().Bytes();
}

std::vector<uint8_t> Mve(const MediaOptions& o) {
  MveMovieSpec wanted;
  wanted.rate = o.rate;
  wanted.channels = o.channels;
  // Compressed audio is always declared 16-bit, whatever --bits says.
  wanted.bits = o.compressed ? 16 : o.bits;
  wanted.compressed = o.compressed;
  // Audio frames per chunk; at 22050 Hz this is 1470.
  wanted.frames_per_chunk = o.rate / 15;
  return MakeMveMovie(wanted, MakeTestSignal(o.frames, o.channels, o.rate));
}

std::vector<uint8_t> Fst(const MediaOptions& o) {
  FstHeaderSpec header;
  header.rate = o.rate;
  header.bits = o.bits;
  header.frame_rate = o.frame_rate;
  // The soundtrack is built mono, whatever --channels says.
  return MakeFstVideo(header, PcmBytes(MakeTestSignal(o.frames, 1, o.rate), o.bits), o.lead_in);
}

}  // namespace

int RunMediaCommand(int argc, char** argv) {
  if (argc < 2) return -1;
  std::string kind = argv[1];
  if (kind != "voc" && kind != "mve" && kind != "fst") return -1;
  MediaOptions o;
  if (argc < 3 || !Parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: kvl-testgen voc OUT [--rate N] [--channels N] [--bits 8|16] [--frames N] [--every-block]\n"
                 "       kvl-testgen mve OUT [--rate N] [--channels 1|2] [--bits 8|16] [--frames N] [--compressed]\n"
                 "       kvl-testgen fst OUT [--rate N] [--bits 8|16] [--frames N] [--frame-rate N] [--lead-in N]\n");
    return 2;
  }
  std::vector<uint8_t> file = kind == "voc" ? Voc(o) : kind == "mve" ? Mve(o) : Fst(o);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  if (!out) {
    std::fprintf(stderr, "kvl-testgen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

}  // namespace kvl::testgen
