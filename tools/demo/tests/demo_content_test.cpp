// The demonstration folder: every playlist line names a file of the folder
// and a window inside it and loads back as written; every archive member
// is listed under the name its plug-in gives; and the compressed WAVE
// clips decode with sox (an independent decoder) to the tune they were
// made from.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "plugins/audio/clusfxdec/clu_sound.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "tools/demo/demo_archives.h"
#include "tools/demo/demo_content.h"
#include "tools/testgen/peer_tools.h"
#include "tools/testgen/test_signal.h"

namespace {

using kvl::demo::DemoSet;

// The set is built once, on first use, and shared by every test in the process.
const DemoSet& Demo() {
  static const DemoSet demo = kvl::demo::BuildDemo();
  return demo;
}

// If two files had the same name, the later one's size would win.
std::map<std::string, size_t> FileSizes() {
  std::map<std::string, size_t> sizes;
  for (const auto& file : Demo().files) sizes[file.name] = file.bytes.size();
  return sizes;
}

TEST(DemoContent, EveryItemNamesAWindowOfAFileInTheFolder) {
  auto sizes = FileSizes();
  ASSERT_GE(Demo().items.size(), 30u);
  for (const auto& item : Demo().items) {
    SCOPED_TRACE(item.title);
    ASSERT_EQ(sizes.count(item.resourceName), 1u);
    EXPECT_EQ(item.resourceName.find_first_of("\\/:"), std::string::npos);  // relative to the folder
    // Widening to 64 bits keeps start plus length from wrapping before the compare.
    EXPECT_LE(uint64_t(item.start) + item.length, sizes[item.resourceName]);
    EXPECT_GT(item.length, 0u);
    EXPECT_FALSE(item.audioType.empty());
  }
  EXPECT_EQ(sizes.count(kvl::demo::kDataFileName), 1u);
  // DataFile puts 320 KiB of records before each of its 13 embedded clips and after the last one.
  // That is 14 × 327680 bytes, already above this 3 MiB floor.
  EXPECT_GE(sizes[kvl::demo::kDataFileName], 3u << 20);
}

TEST(DemoContent, PlaylistLinesLoadBackAsWritten) {
  std::string text = kvl::demo::PlaylistText(Demo());
  size_t at = 0;
  for (const auto& item : Demo().items) {
    // Each written line ends in CRLF. Items are matched in order, and the final check makes sure
    // no text follows the last line.
    size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(kvl::zpl::ParsePlaylistLine(std::string_view(text).substr(at, end - at), {}), item);
    at = end + 2;
  }
  EXPECT_EQ(at, text.size());
}

TEST(DemoContent, CoversEveryFormatAndArchiveType) {
  std::set<std::string> audio, resources;
  for (const auto& item : Demo().items) {
    audio.insert(item.audioType);
    resources.insert(item.resourceType);
  }
  // These are exact set compares, so a new audio or resource type must also be added here.
  EXPECT_EQ(audio, (std::set<std::string>{"WAV", "XA", "MGI", "BNK", "CMP", "APC", "VOC", "MVE", "FST", "WADSFX",
                                          "CLUSFX"}));
  EXPECT_EQ(resources, (std::set<std::string>{"PLAIN", "WAD", "GRP", "DSND", "CLU"}));
}

TEST(DemoContent, ArchiveMembersCarryTheirPluginsNames) {
  // CLU entries carry only an offset and a size, so their members are named by number rather than
  // by a stored name.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"Demo.wad", {"0/DSTUNE1", "1/DSTUNE2", "2/DSCHIME"}},
      {"Demo.grp", {"0/INTRO.VOC", "1/THEME.CMP", "2/SONG.XA"}},
      {"Demo.s22", {"0/CHIME.raw", "1/BELL.raw"}},
      {"Demo.pig", {"0/HORN.raw", "1/GONG.raw"}},
      {"Demo.clu", {"00000000.CLUSFX", "00000001.CLUSFX", "00000002.CLUSFX"}},
  };
  for (const auto& archive : kvl::demo::DemoArchives()) {
    SCOPED_TRACE(archive.file.name);
    std::vector<std::string> names;
    for (const auto& item : kvl::demo::ArchiveItems(archive)) {
      names.push_back(item.resourceDataString);
      EXPECT_EQ(item.resourceName, archive.file.name);
    }
    EXPECT_EQ(names, expected.at(archive.file.name));
  }
}

// Signal-to-noise ratio in dB of `decoded` against `wanted`.
double SnrDb(const std::vector<int16_t>& wanted, const std::vector<int16_t>& decoded) {
  // Only wanted.size() samples are compared, so `decoded` must be at least that long.
  double signal = 0, noise = 0;
  for (size_t i = 0; i < wanted.size(); ++i) {
    double d = double(decoded[i]) - wanted[i];
    signal += double(wanted[i]) * wanted[i];
    noise += d * d;
  }
  // Clamping the noise to at least 1 keeps an exact match finite. A signal energy of 1e12 with no
  // noise gives 120 dB.
  return 10 * std::log10(signal / std::max(noise, 1.0));
}

TEST(DemoContent, CompressedWavesDecodeWithSoxToTheirTune) {
  if (!kvl::testgen::HavePeer("sox")) GTEST_SKIP() << "sox is not installed";
  struct Case {
    const char* name;
    uint32_t rate;
    unsigned channels;
    uint32_t seed;
    double minSnr;
  };
  // Thresholds follow how lossy each codec is. Exact 16-bit PCM leaves no noise, so only the clamp
  // limits its figure.
  const Case cases[] = {
      {"PCM16_Stereo.wav", 22050, 2, 1, 90},  {"IMA_ADPCM.wav", 22050, 1, 3, 20},
      {"MS_ADPCM.wav", 22050, 2, 4, 15},      {"ALaw.wav", 8000, 1, 5, 30},
      {"MuLaw.wav", 8000, 1, 6, 30},
  };
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& file : Demo().files) files[file.name] = file.bytes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // sox writes headerless signed 16-bit little-endian samples, which the loop below reassembles.
    auto raw = kvl::testgen::RunPeer(files.at(c.name), std::string("kvl_demo_test_") + c.name,
                                     "sox {in} -t raw -e signed -b 16 -L {out} 2>/dev/null");
    // Only the tune's own frames are compared, and the size check is at least rather than equal,
    // because decoders may return the silent padding of a last block. At 22050 Hz that is 88200
    // frames.
    size_t frames = size_t(kvl::demo::kClipSeconds * c.rate);
    ASSERT_GE(raw.size(), frames * c.channels * 2);
    std::vector<int16_t> decoded(frames * c.channels);
    for (size_t i = 0; i < decoded.size(); ++i) decoded[i] = int16_t(raw[2 * i] | raw[2 * i + 1] << 8);
    EXPECT_GE(SnrDb(kvl::testgen::MakeMelody(frames, c.channels, c.rate, c.seed), decoded), c.minSnr);
  }
}

// The CLU sound of Demo.clu, decoded by the CLUSFX plug-in's decoder, is
// the tune it was encoded from.
TEST(DemoContent, CluSoundDecodesToItsTune) {
  const kvl::demo::Clip clip = kvl::demo::MemberClip("clusfx", "", 33);
  kvl::audio::MemoryByteSource source(clip.bytes);
  int16_t predictor = 0;
  ASSERT_TRUE(kvl::clusfxdec::ReadCluPredictor(source, predictor));
  std::vector<uint8_t> input(kvl::clusfxdec::kCluInputBufferSize), block(8192), pcm;
  kvl::clusfxdec::CluDecodeState state{};
  kvl::clusfxdec::StartCluDecode(state, predictor, input.data());
  // Decoding stops at the first call that returns no bytes.
  while (uint32_t n = kvl::clusfxdec::DecodeClu(state, source, block.data(), uint32_t(block.size()))) {
    pcm.insert(pcm.end(), block.begin(), block.begin() + n);
  }
  const size_t frames = 2 * 22050;
  // The exact size shows that the 2-second clip decodes to 44100 frames of 2 bytes, with no
  // padding.
  ASSERT_EQ(pcm.size(), frames * 2);
  std::vector<int16_t> decoded(frames);
  for (size_t i = 0; i < frames; ++i) decoded[i] = int16_t(pcm[2 * i] | pcm[2 * i + 1] << 8);
  EXPECT_GE(SnrDb(kvl::testgen::MakeMelody(frames, 1, 22050, 33), decoded), 30);
}

}  // namespace
