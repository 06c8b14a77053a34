/*
 * Builds the demonstration clips in memory. Each helper takes a seeded melody from MakeMelody and
 * turns it into one format's bytes through a testgen writer. WaveClips, FormatClips and MemberClip
 * then wrap those bytes in Clip records with a name, a plug-in type and a title. Tune sets the
 * length: seconds times rate frames, with a separate seed per clip so every clip sounds different.
 * The functions share no state and can be called in any order.
 */
#include "tools/demo/demo_clips.h"

#include <span>

#include "tools/testgen/apc_file.h"
#include "tools/testgen/bnk_file.h"
#include "tools/testgen/clu_adpcm_encoder.h"
#include "tools/testgen/cmp_file.h"
#include "tools/testgen/compressed_wave.h"
#include "tools/testgen/fst_file.h"
#include "tools/testgen/mgi_file.h"
#include "tools/testgen/mve_file.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/test_signal.h"
#include "tools/testgen/voc_file.h"
#include "tools/testgen/xa_file.h"

namespace kvl::demo {
namespace {

using testgen::MakeMelody;

// The frame count is the product truncated to an integer; at 22050 Hz the default 4 seconds gives
// 88200 frames.
std::vector<int16_t> Tune(uint32_t rate, unsigned channels, uint32_t seed, double seconds = kClipSeconds) {
  return MakeMelody(size_t(seconds * rate), channels, rate, seed);
}

std::vector<uint8_t> PcmWave(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t seed) {
  testgen::PcmWaveSpec form;
  form.channels = channels;
  form.bits = bits;
  form.sample_rate = rate;
  return testgen::MakePcmWave(form, testgen::PcmBytes(Tune(rate, channels, seed), bits));
}

// 8-bit mono sound in blocks of most kinds: sound, marker, text, silence,
// continuation, a repeated phrase, and a closing new-style sound block,
// all at one rate.
std::vector<uint8_t> VocBlocks(uint32_t seed) {
  // The tune is made at the rate the time constant actually encodes, not at 11025, so the sample
  // data, the Silence length and the NewSound block all agree with the rate a reader derives from
  // the constant.
  const uint8_t time_constant = testgen::VocTimeConstant(11025);
  const uint32_t rate = 1000000 / (256 - time_constant);
  auto pcm = testgen::PcmBytes(Tune(rate, 1, seed, 3.0), 8);
  std::span<const uint8_t> all(pcm);
  // The first quarter goes to the opening sound block, the second to a continuation, and half of
  // the third quarter to the repeated phrase. The new-style block takes everything from the fourth
  // quarter on, including the remainder of the division.
  size_t part = all.size() / 4;
  testgen::VocFileWriter voc;
  voc.Sound(time_constant, 0, all.first(part))
      .Marker(1)
      .Text("Kavrel demo")
      .Continue(all.subspan(part, part))
      .Silence(rate / 8, time_constant)
      .Repeat(1)
      .Continue(all.subspan(2 * part, part / 2))
      .EndRepeat()
      .NewSound(rate, 8, 1, all.subspan(3 * part))
      .Terminator();
  return voc.Bytes();
}

std::vector<uint8_t> XaFile(uint16_t channels, uint32_t seed) {
  return testgen::EncodeXaFile({true, channels, 22050, std::nullopt}, Tune(22050, channels, seed));
}

std::vector<uint8_t> CmpFile(uint32_t seed) { return testgen::EncodeCmpFile({22050, 16}, Tune(22050, 1, seed)); }

std::vector<uint8_t> ApcFile(uint16_t channels, uint32_t seed) {
  testgen::ApcFileSpec form;
  form.channels = channels;
  return testgen::EncodeApcFile(form, Tune(22050, channels, seed));
}

std::vector<uint8_t> MveFile(uint32_t seed) {
  testgen::MveMovieSpec form;
  form.channels = 2;
  form.compressed = true;
  // One fifteenth of a second of audio per chunk; at 22050 Hz that is 1470 frames.
  form.frames_per_chunk = form.rate / 15;
  return testgen::MakeMveMovie(form, Tune(form.rate, 2, seed));
}

std::vector<uint8_t> FstFile(uint32_t seed) {
  testgen::FstHeaderSpec header;
  // The tune uses the header's own rate, so the 16-bit mono data plays at the pitch it was made
  // at.
  return testgen::MakeFstVideo(header, testgen::PcmBytes(Tune(header.rate, 1, seed), 16), 0);
}

// A WAD sound lump: format 3, the rate, a 32-bit sample count, then 8-bit
// unsigned samples.
std::vector<uint8_t> WadSoundLump(uint32_t seed) {
  // The rate must fit the 16-bit field below; 11025 is 0x2B11, stored as 0x11, 0x2B.
  const uint32_t rate = 11025;
  std::vector<uint8_t> samples = testgen::PcmBytes(Tune(rate, 1, seed, 2.0), 8);
  // One byte per 8-bit sample, so the count equals the byte size. Two seconds at 11025 Hz is 22050
  // samples, stored as 0x22, 0x56, 0, 0.
  const auto count = static_cast<uint32_t>(samples.size());
  std::vector<uint8_t> lump = {3, 0, uint8_t(rate), uint8_t(rate >> 8),
                               uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
  lump.insert(lump.end(), samples.begin(), samples.end());
  return lump;
}

}  // namespace

// Seeds 1 to 6 and these rates are repeated in the sox test's table, so changing one here means
// changing it there. IMA uses 512-byte blocks and Microsoft ADPCM 1024-byte blocks.
std::vector<Clip> WaveClips() {
  return {
      {"PCM16_Stereo.wav", "WAV", "Wave PCM 16-bit stereo", PcmWave(22050, 2, 16, 1)},
      {"PCM8_Mono.wav", "WAV", "Wave PCM 8-bit mono", PcmWave(11025, 1, 8, 2)},
      {"IMA_ADPCM.wav", "WAV", "Wave IMA ADPCM", testgen::MakeImaAdpcmWave(Tune(22050, 1, 3), 1, 22050, 512)},
      {"MS_ADPCM.wav", "WAV", "Wave Microsoft ADPCM stereo", testgen::MakeMsAdpcmWave(Tune(22050, 2, 4), 2, 22050, 1024)},
      {"ALaw.wav", "WAV", "Wave G711 A-law", testgen::MakeG711Wave(Tune(8000, 1, 5), 1, 8000, true)},
      {"MuLaw.wav", "WAV", "Wave G711 mu-law", testgen::MakeG711Wave(Tune(8000, 1, 6), 1, 8000, false)},
  };
}

std::vector<Clip> FormatClips() {
  testgen::PtSoundSpec single{1, 22050, 7, Tune(22050, 1, 9)};
  return {
      {"Maxis.xa", "XA", "Maxis XA stereo", XaFile(2, 7)},
      {"Origin.mgi", "MGI", "Origin MGI", testgen::MakeMgiFromStereo(Tune(22050, 2, 8))},
      {"Single.eas", "BNK", "EA single sound", testgen::MakeEasFile(single)},
      {"FutureVision.cmp", "CMP", "FutureVision CMP", CmpFile(13)},
      {"Cryo.apc", "APC", "Cryo APC stereo", ApcFile(2, 14)},
      {"Creative.voc", "VOC", "Creative Voice blocks", VocBlocks(15)},
      {"Interplay.mve", "MVE", "Interplay movie soundtrack", MveFile(16)},
      {"FutureVision.fst", "FST", "FutureVision video soundtrack", FstFile(17)},
  };
}

// Kinds are matched exactly. Any other text, "wav8" included, falls through to an 8-bit mono WAVE
// at 11025 Hz. Titles stay empty because archive items take their names from the frame. XA and APC
// members are mono, and the CLU sound is 2 seconds at 22050 Hz, which CluSoundDecodesToItsTune
// checks.
Clip MemberClip(const std::string& kind, const std::string& name, uint32_t seed) {
  if (kind == "voc") return {name, "VOC", "", VocBlocks(seed)};
  if (kind == "cmp") return {name, "CMP", "", CmpFile(seed)};
  if (kind == "xa") return {name, "XA", "", XaFile(1, seed)};
  if (kind == "apc") return {name, "APC", "", ApcFile(1, seed)};
  if (kind == "wadsfx") return {name, "WADSFX", "", WadSoundLump(seed)};
  if (kind == "clusfx") return {name, "CLUSFX", "", testgen::EncodeCluAdpcm(Tune(22050, 1, seed, 2.0))};
  return {name, "WAV", "", PcmWave(11025, 1, 8, seed)};
}

}  // namespace kvl::demo
