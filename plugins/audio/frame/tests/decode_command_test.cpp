// "kvlcli decode" with the WAV and XA plug-ins loaded from a temporary
// plug-in directory: PCM passes through byte for byte, compressed WAVE data
// comes out as the ACM decodes it, and XA files as the portable decoder
// decodes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/frame/tests/acm_fixtures.h"
#include "plugins/audio/frame/tests/audio_item.h"
#include "plugins/audio/xadec/xa_decoder.h"
#include "tests/support/decode_to_end.h"
#include "tests/support/plugin_test_host.h"
#include "tests/support/windows_test_support.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/test_signal.h"
#include "tools/testgen/xa_file.h"

namespace kvl::test {
namespace {

// kvlcli is taken from the built distribution directory.
std::string Kvlcli() { return DistDir() + "kvlcli.exe"; }

class DecodeCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    // The whole fixture is skipped when the tool has not been built.
    if (!FileExists(Kvlcli())) GTEST_SKIP() << "kvlcli.exe is not built";
    std::string plugins = dir_.Subdir("plugins");
    // Only these three plug-ins are copied into the temporary directory, and the ini written below
    // points both plug-in kinds at it.
    CopyFiles(DistDir() + "Plugins\\", plugins, {"rawfile.dll", "wavdec.dll", "xadec.dll"});
    ini_ = dir_.File("kvl.ini");
    WriteFileText(ini_, "[PluginDirectories]\r\nAFPlugins=" + plugins + "\r\nRFPlugins=" + plugins + "\r\n");
  }

  // Decodes the file through kvlcli; the output WAVE's contents.
  WaveContents Decode(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string in = dir_.File(name);
    std::string out = dir_.File(name + ".out.wav");
    WriteFileBytes(in, bytes);
    // Paths are quoted because the temporary directory may contain spaces; --ini makes kvlcli use
    // the ini written in SetUp.
    ProcessResult r = RunProcess("\"" + Kvlcli() + "\" --ini \"" + ini_ + "\" decode \"" + in + "\" -o \"" + out + "\"");
    EXPECT_EQ(r.exitCode, 0u) << name << ": " << r.err;
    // Output that is not a RIFF file reads back with zero fields and no data, so the field checks
    // then fail as well.
    return ReadWaveContents(ReadFileBytes(out));
  }

  TempDir dir_;
  std::string ini_;
};

TEST_F(DecodeCommandTest, PcmWavesPassThroughUnchanged) {
  // Cases cover mono and stereo, 8 and 16 bits, and extra chunks before fmt, before data and after
  // data, with odd sizes that need a pad byte.
  const struct {
    const char* name;
    uint16_t channels, bits;
    uint32_t rate, frames;
    std::vector<testgen::ExtraChunk> before_fmt, before_data, after_data;
  } cases[] = {
      {"m8.wav", 1, 8, 11025, 5001, {}, {}, {}},
      {"s8.wav", 2, 8, 22050, 4000, {}, {}, {}},
      {"m16.wav", 1, 16, 44100, 3333, {}, {}, {}},
      {"s16.wav", 2, 16, 22050, 70000, {}, {}, {}},
      {"chunks.wav", 2, 16, 8000, 1234,
       {testgen::FillerChunk("LIST", 33)},
       {testgen::FillerChunk("fact", 4), testgen::FillerChunk("odd ", 7)},
       {testgen::FillerChunk("cue ", 5)}},
      {"odd8.wav", 1, 8, 8000, 999, {testgen::FillerChunk("JUNK", 1)}, {testgen::FillerChunk("xtra", 3)}, {}},
  };
  for (const auto& c : cases) {
    // The expected data is the generated PCM itself, since PCM must pass through unchanged.
    auto samples = testgen::MakeTestSignal(c.frames, c.channels, c.rate);
    auto pcm = testgen::PcmBytes(samples, c.bits);
    testgen::PcmWaveSpec wanted{c.channels, c.bits, c.rate, c.before_fmt, c.before_data, c.after_data};
    WaveContents out = Decode(c.name, testgen::MakePcmWave(wanted, pcm));
    // Tag 1 is WAVE_FORMAT_PCM.
    EXPECT_EQ(out.tag, 1) << c.name;
    EXPECT_EQ(out.channels, c.channels) << c.name;
    EXPECT_EQ(out.bits, c.bits) << c.name;
    EXPECT_EQ(out.rate, c.rate) << c.name;
    EXPECT_TRUE(out.data == pcm) << c.name << ": " << out.data.size() << " bytes, expected " << pcm.size();
  }
}

TEST_F(DecodeCommandTest, CompressedWavesDecodeAsTheAcmDoes) {
  const struct {
    const char* name;
    uint16_t tag, channels;
    uint32_t rate;
  } cases[] = {
      {"ima.wav", 0x11, 1, 22050}, {"ima2.wav", 0x11, 2, 22050}, {"msadpcm.wav", 0x02, 2, 22050},
      {"alaw.wav", 0x06, 1, 8000}, {"mulaw.wav", 0x07, 2, 8000},
  };
  // Tags are IMA ADPCM, Microsoft ADPCM, A-law and mu-law.
  for (const auto& c : cases) {
    auto samples = testgen::MakeTestSignal(30000, c.channels, c.rate);
    auto wave = AcmEncode(c.tag, samples, c.channels, c.rate);
    // The case stops the test when the system has no encoder for the tag.
    ASSERT_TRUE(wave) << c.name << ": the system has no codec for the tag";
    // The expectation is what the system codec decodes from the encoded data, not the original
    // signal, so the plug-in is measured against the ACM.
    auto expected = AcmDecode(wave->format, wave->data);
    // More bytes than one per sample shows the ACM decoded a real stream.
    ASSERT_GT(expected.size(), 30000u * c.channels) << c.name;
    WaveContents out = Decode(c.name, AcmWaveFile(*wave, true));
    EXPECT_EQ(out.channels, c.channels) << c.name;
    EXPECT_EQ(out.rate, c.rate) << c.name;
    EXPECT_TRUE(out.data == expected) << c.name << ": " << out.data.size() << " bytes, expected " << expected.size();
  }
}

// Decodes an XA file with the xadec functions directly: header with default checks, a buffer sized
// for the channel count, then 64000-byte calls to the end.
std::vector<uint8_t> PortableXaDecode(const std::vector<uint8_t>& file) {
  audio::MemoryByteSource source(file);
  auto header = xadec::ReadXaHeader(source, xadec::XaChecks{});
  // A header that fails to read gives empty output, which the later non-empty check also reports.
  EXPECT_TRUE(header);
  if (!header) return {};
  std::vector<uint8_t> buffer(xadec::XaDataBufferSize(header->channels));
  xadec::XaDecodeState state{};
  xadec::StartXaDecode(state, *header, buffer.data());
  return DecodeToEnd(64000, [&](uint8_t* out, uint32_t size) { return xadec::DecodeXa(state, source, out, size, true); });
}

TEST_F(DecodeCommandTest, XaFilesDecodeAsThePortableDecoderDoes) {
  const struct {
    const char* name;
    bool music;
    uint16_t channels;
    uint32_t rate, frames;
  } cases[] = {
      {"sound1.xa", false, 1, 22050, 20000},
      {"sound2.xa", false, 2, 11025, 9001},
      {"music1.xa", true, 1, 44100, 100000},
      {"music2.xa", true, 2, 22050, 150000},
  };
  for (const auto& c : cases) {
    auto samples = testgen::MakeTestSignal(c.frames, c.channels, c.rate, 7);
    testgen::XaFileSpec wanted;
    wanted.music = c.music;
    wanted.channels = c.channels;
    wanted.sample_rate = c.rate;
    auto file = testgen::EncodeXaFile(wanted, samples);
    auto expected = PortableXaDecode(file);
    WaveContents out = Decode(c.name, file);
    EXPECT_EQ(out.bits, 16) << c.name;
    EXPECT_EQ(out.channels, c.channels) << c.name;
    EXPECT_EQ(out.rate, c.rate) << c.name;
    // Without this check an empty expectation would match a kvlcli run that wrote no data.
    EXPECT_FALSE(expected.empty()) << c.name;
    EXPECT_TRUE(out.data == expected) << c.name << ": " << out.data.size() << " bytes, expected " << expected.size();
  }
}

}  // namespace
}  // namespace kvl::test
