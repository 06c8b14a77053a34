// The slots of wavdec.dll as the host calls them: Open's errors and their
// messages, Close after a failed Open, GetTime, SeekTime with its per-Open
// switch, ProbeFile and ProbeAt inside a larger file, 24/32-bit integer
// and float samples played, shown and converted as 16-bit PCM; and the
// system's codecs still giving the PCM the native codecs' fixtures record.
#include <gtest/gtest.h>

#include <algorithm>

#include "plugins/common/little_endian.h"
#include "plugins/common/mul_div.h"
#include "plugins/audio/frame/tests/acm_fixtures.h"
#include "plugins/audio/frame/tests/audio_item.h"
#include "plugins/audio/frame/tests/info_box_reader.h"
#include "tests/support/plugin_test_host.h"
#include "tests/support/windows_test_support.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/riff_builder.h"
#include "tools/testgen/test_signal.h"

namespace kvl::test {
namespace {

using common::MulDivRound;

// Builds a WAV of the shared test signal. Channels, bits and rate always override `wanted`, so a
// caller passes only the extra chunks it wants. pcmOut receives the exact data chunk bytes, which
// tests slice to build their expected output.
std::vector<uint8_t> PcmWave(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t frames,
                             std::vector<uint8_t>* pcmOut = nullptr, testgen::PcmWaveSpec wanted = {}) {
  wanted.channels = channels;
  wanted.bits = bits;
  wanted.sample_rate = rate;
  auto pcm = testgen::PcmBytes(testgen::MakeTestSignal(frames, channels, rate), bits);
  if (pcmOut != nullptr) *pcmOut = pcm;
  return testgen::MakePcmWave(wanted, pcm);
}

// Throws when the system has no such encoder, which makes the calling test fail.
AcmWave ImaWave(uint16_t channels = 1, uint32_t frames = 40000) {
  auto wave = AcmEncode(0x11, testgen::MakeTestSignal(frames, channels, 22050), channels, 22050);
  if (!wave) throw std::runtime_error("no IMA ADPCM codec");
  return *wave;
}

// Deterministic filler, seed + 7i wrapped to a byte: seed 3 gives 3, 10, 17 and so on.
std::vector<uint8_t> Junk(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(seed + i * 7);
  return bytes;
}

// host_ is declared before wav_, so it exists when wav_'s initializer looks up the WAV plug-in in
// it.
class WavdecTest : public testing::Test {
 protected:
  PluginTestHost host_{{"rawfile.dll", "wavdec.dll"}};
  AudioFilePlugin& wav_ = host_.Audio("WAV");
};

TEST_F(WavdecTest, OpenRefusesWithTheLibrarysMessagesAndCloseFreesNothing) {
  std::vector<uint8_t> pcm16 = testgen::WaveFormatBody(1, 1, 8000, 16000, 2, 16);
  std::vector<uint8_t> zeroAlign = testgen::WaveFormatBody(1, 1, 8000, 16000, 0, 16);
  std::vector<uint8_t> unknownTag = testgen::WaveFormatBody(0x7777, 1, 8000, 4000, 1, 4, std::vector<uint8_t>{});
  std::vector<uint8_t> samples(100, 0x80);
  // Formats no host could play or convert (found by the robustness sweep).
  auto pcmAs = [&](uint16_t channels, uint32_t rate, uint16_t bits) {
    return testgen::RiffBuilder()
        .Chunk("fmt ", testgen::WaveFormatBody(1, channels, rate, 16000, 2, bits))
        .Chunk("data", samples)
        .Finish();
  };
  auto notRiff = PcmWave(1, 8, 8000, 100);
  // Overwrites the fourth byte of the opening chunk id, so the file no longer begins with RIFF.
  notRiff[3] = 'X';
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    // The message number Open is expected to report together with its text.
    DWORD id;
    const char* message;
  } cases[] = {
      {"not RIFF", notRiff, 1, "This file is not a valid WAV audio file."},
      {"no fmt", testgen::RiffBuilder().Chunk("data", samples).Finish(), 1, "This file is not a valid WAV audio file."},
      {"block align 0", testgen::RiffBuilder().Chunk("fmt ", zeroAlign).Chunk("data", samples).Finish(), 1,
       "This file is not a valid WAV audio file."},
      {"no codec", testgen::RiffBuilder().Chunk("fmt ", unknownTag).Chunk("data", samples).Finish(), 3,
       "Compression of this WAV is not supported."},
      {"PCM without data", testgen::RiffBuilder().Chunk("fmt ", pcm16).Finish(), 4, "No data chunk found."},
      {"PCM of 0 channels", pcmAs(0, 8000, 16), 1, "This file is not a valid WAV audio file."},
      {"PCM at 0 Hz", pcmAs(1, 0, 16), 1, "This file is not a valid WAV audio file."},
      {"PCM of 4 bits", pcmAs(1, 8000, 4), 1, "This file is not a valid WAV audio file."},
      {"PCM of 272 bits", pcmAs(1, 8000, 272), 1, "This file is not a valid WAV audio file."},
      {"IMA without data", testgen::RiffBuilder().Chunk("fmt ", ImaWave().format).Finish(), 4,
       "No data chunk found."},
  };
  // Even a refused Open leaves a stream behind. It must hold no decoder state, and Close on it
  // must still succeed.
  for (const auto& c : cases) {
    auto node = host_.Node("WAV", host_.File("bad.wav", c.bytes));
    OpenedItem item(wav_, node.get());
    ASSERT_NE(item.Stream(), nullptr) << c.name;
    SCOPED_TRACE(c.name);
    item.ExpectRefused(c.id, c.message);
    EXPECT_EQ(item.Stream()->DecoderState, nullptr) << c.name;
    EXPECT_EQ(item.Close(), TRUE) << c.name;
  }
  // Null arguments are refused by Open, while Close accepts a null stream.
  EXPECT_EQ(wav_.Open(nullptr, nullptr, nullptr, nullptr), FALSE);
  EXPECT_EQ(wav_.Close(nullptr), TRUE);
}

// The time of PCM and converted samples is the data chunk's whole frames
// (what Decode delivers): 44101 frames at 22050 Hz are 2000.05 ms.
TEST_F(WavdecTest, GetTimeCountsTheDataChunksFramesOrTheFactFrames) {
  testgen::PcmWaveSpec extras;
  extras.before_data = {testgen::FillerChunk("LIST", 301)};
  // 301 and 1001 are odd, so RIFF pads each of these chunks with one byte.
  extras.after_data = {testgen::FillerChunk("id3 ", 4000), testgen::FillerChunk("PAD ", 1001)};
  auto pcm = PcmWave(2, 16, 22050, 44101);
  auto pcmExtras = PcmWave(2, 16, 22050, 44101, nullptr, extras);
  // Offsets 28 and 32 are the byte rate and block align of the fmt body, which starts at 20.
  // Dividing the 176404 data bytes by a block align of 2 would give 4000 ms, so the 2000 expected
  // shows that channels and bits set the frame size.
  auto monoAlign = pcmExtras;  // a stereo header with a mono block align and byte rate
  common::StoreLe32(&monoAlign[28], 22050 * 2);
  common::StoreLe16(&monoAlign[32], 2);
  // 44101 stereo frames of 3-byte samples, followed by 20000 LIST bytes that must not count as
  // audio.
  auto wide = testgen::RiffBuilder()
                  .Chunk("fmt ", testgen::ExtensibleFormatBody(1, 2, 22050, 24, 24))
                  .Chunk("data", std::vector<uint8_t>(44101 * 6))
                  .Chunk("LIST", std::vector<uint8_t>(20000))
                  .Finish();
  AcmWave ima = ImaWave();
  auto notWav = Junk(500, 3);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    // -1 stands for a length that cannot be told.
    LONG ms;
  } cases[] = {
      {"PCM", pcm, 2000},
      {"PCM with LIST, id3 and PAD chunks", pcmExtras, 2000},
      {"PCM with a mono block align in a stereo header", monoAlign, 2000},
      {"24-bit extensible with a LIST chunk", wide, 2000},
      {"IMA with fact", AcmWaveFile(ima, true), LONG(MulDivRound(1000, ima.frames, 22050))},
      {"IMA without fact", AcmWaveFile(ima, false), -1},
      {"not a WAV", notWav, -1},
  };
  for (const auto& c : cases) {
    auto node = host_.Node("WAV", host_.File("t.wav", c.bytes));
    EXPECT_EQ(wav_.GetTime(node.get()), c.ms) << c.name;
  }
  // A missing file and a null node both give -1 rather than failing.
  EXPECT_EQ(wav_.GetTime(host_.Node("WAV", host_.Dir().File("missing.wav")).get()), -1);
  EXPECT_EQ(wav_.GetTime(nullptr), -1);
}

TEST_F(WavdecTest, PcmSeekStartsAtTheBlockBeforeAndRunsToTheEnd) {
  std::vector<uint8_t> pcm;
  auto node = host_.Node("WAV", host_.File("s.wav", PcmWave(2, 16, 11025, 20000, &pcm)));
  OpenedItem item(wav_, node.get());
  ASSERT_TRUE(item.Ok());
  ASSERT_NE(wav_.SeekTime, nullptr);
  for (DWORD ms : {5u, 333u, 0u}) {
    // A frame is 4 bytes (stereo 16-bit). For 333 ms that is 14685 bytes, cut to 14684, which is
    // frame 3671. For 5 ms, 220.5 rounds either way and is cut to 220. The 0 ms seek comes last,
    // so seeking back to the start is also covered.
    uint32_t offset = MulDivRound(ms, 11025 * 4, 1000);
    offset -= offset % 4;
    wav_.SeekTime(item.Stream(), ms);
    auto rest = item.DecodeAll(1000);
    EXPECT_TRUE(rest == std::vector<uint8_t>(pcm.begin() + offset, pcm.end())) << ms << " ms: " << rest.size();
  }
}

TEST_F(WavdecTest, CompressedSeekNeedsFactAndEachOpenSwitchesTheSlot) {
  AcmWave ima = ImaWave();
  auto withFact = host_.Node("WAV", host_.File("fact.wav", AcmWaveFile(ima, true)));
  auto withoutFact = host_.Node("WAV", host_.File("nofact.wav", AcmWaveFile(ima, false)));
  auto pcm = host_.Node("WAV", host_.File("pcm.wav", PcmWave(1, 8, 8000, 100)));
  {
    OpenedItem item(wav_, withoutFact.get());
    ASSERT_TRUE(item.Ok());
    // Opening a compressed file without a fact chunk empties the SeekTime slot, and the PCM Open
    // below fills it again; the slot follows the most recent Open.
    EXPECT_EQ(wav_.SeekTime, nullptr);
  }
  {
    OpenedItem item(wav_, pcm.get());
    ASSERT_TRUE(item.Ok());
    EXPECT_NE(wav_.SeekTime, nullptr);
  }
  OpenedItem item(wav_, withFact.get());
  ASSERT_TRUE(item.Ok());
  ASSERT_NE(wav_.SeekTime, nullptr);
  EXPECT_EQ(item.bits, 16);
  const uint32_t ms = 500;
  // 500 ms is 11025 frames. The byte offset is the same share of the data chunk, moved back to a
  // block boundary.
  uint32_t frames = MulDivRound(ms, 22050, 1000);
  uint32_t offset = MulDivRound(uint32_t(ima.data.size()), frames, ima.frames);
  offset -= offset % ima.block_align;
  // Decoding to the end first means the seek must also restart a codec that has run out.
  item.DecodeAll();
  wav_.SeekTime(item.Stream(), ms);
  // The expected output is the system codec decoding from that block onward.
  auto expected = AcmDecode(ima.format, std::span(ima.data).subspan(offset));
  EXPECT_TRUE(item.DecodeAll() == expected);
}

TEST_F(WavdecTest, ProbeFileTakesWholeWavesOnly) {
  auto wave = PcmWave(1, 16, 8000, 1000);
  // 30 bytes end inside the fmt body, which runs from byte 20 to byte 36.
  auto truncated = std::vector<uint8_t>(wave.begin(), wave.begin() + 30);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool accepted;
  } cases[] = {
      {"PCM", wave, true},
      {"IMA without fact", AcmWaveFile(ImaWave(), false), true},
      {"cut inside fmt", truncated, false},
      {"junk", Junk(100, 1), false},
  };
  for (const auto& c : cases) {
    // An accepted file becomes one node spanning the whole file, starting at 0 and with an empty
    // title.
    auto node = host_.ProbeFile(wav_, host_.File("p.wav", c.bytes));
    ASSERT_EQ(node != nullptr, c.accepted) << c.name;
    if (!node) continue;
    EXPECT_EQ(node->Start, 0u) << c.name;
    EXPECT_EQ(node->Length, c.bytes.size()) << c.name;
    EXPECT_STREQ(node->AudioTitle, "") << c.name;
  }
  // Null arguments give no node.
  EXPECT_EQ(wav_.ProbeFile(nullptr, "", ""), nullptr);
}

TEST_F(WavdecTest, ProbeAtFindsRiffItemsInsideLargerFiles) {
  auto wave = PcmWave(2, 8, 11025, 777);
  // 1000 junk bytes, then the wave, then 300 more junk bytes, so the RIFF item starts at 1000.
  std::vector<uint8_t> file = Junk(1000, 5);
  file.insert(file.end(), wave.begin(), wave.end());
  auto tail = Junk(300, 9);
  file.insert(file.end(), tail.begin(), tail.end());
  // A RIFF size beyond the file's end is taken as it stands; one that would
  // end beyond 4 GB is refused.
  auto beyond = file;
  // Byte 1004 is the embedded item's RIFF size field. 1000000 plus the 8-byte chunk header gives
  // the expected length of 1000008.
  common::StoreLe32(&beyond[1004], 1000000);
  auto huge = file;
  // 0xFFFFFFF0 + 8 + 1000 passes 2^32, so the item's end cannot be expressed.
  common::StoreLe32(&huge[1004], 0xFFFFFFF0u);
  // The first message appears whenever the scan tries this offset; the second appears only when
  // the item is taken.
  const std::vector<std::string> accepted = {"Verifying WAV file...", "WAV file correct."};
  const std::vector<std::string> rejected = {"Verifying WAV file..."};
  const struct {
    const char* name;
    const std::vector<uint8_t>& bytes;
    DWORD offset;
    DWORD length;  // 0: not accepted
  } cases[] = {
      {"embedded", file, 1000, DWORD(wave.size())},
      {"junk", file, 0, 0},
      {"RIFF size past the end", beyond, 1000, 1000008},
      {"RIFF size past 4 GB", huge, 1000, 0},
      {"12 bytes before the end", file, DWORD(file.size() - 11), 0},
  };
  for (const auto& c : cases) {
    auto r = host_.ProbeAt(wav_, host_.File("scan.bin", c.bytes), 0, c.offset);
    ASSERT_EQ(r.node != nullptr, c.length != 0) << c.name;
    EXPECT_EQ(r.texts, c.length != 0 ? accepted : rejected) << c.name;
    if (!r.node) continue;
    EXPECT_EQ(r.node->Start, c.offset) << c.name;
    EXPECT_EQ(r.node->Length, c.length) << c.name;
    // The scan resumes right after the accepted item.
    EXPECT_EQ(r.next, c.offset + c.length) << c.name;
  }
  EXPECT_EQ(wav_.ProbeAt(nullptr, nullptr, 0, 0, nullptr), nullptr);
}

// Damaged files still decode in whole frames of the format Open reports, on
// every call, so that no later sample is misaligned.
TEST_F(WavdecTest, DamagedFilesDecodeInWholeFrames) {
  auto pcm = PcmWave(2, 16, 22050, 30001);
  auto align3 = pcm;
  // Block aligns of 3 and 16384 contradict the 4-byte stereo 16-bit frame that Open reports.
  common::StoreLe16(&align3[32], 3);  // the fmt body starts at 20; block align at 32
  auto align16k = pcm;
  common::StoreLe16(&align16k[32], 16384);
  AcmWave ima = ImaWave(2, 30000);
  AcmWave truncated = ima;
  // Removes half a block plus 3 bytes, so the data ends inside a block.
  truncated.data.resize(truncated.data.size() - truncated.block_align / 2 - 3);
  auto imaAlign = AcmWaveFile(ima, true);
  // Byte 32 is the block align. Half a block plus one no longer matches the blocks written by the
  // encoder.
  common::StoreLe16(&imaAlign[32], uint16_t(ima.block_align / 2 + 1));
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    DWORD block;
  } cases[] = {
      {"PCM block align 3", align3, 65535},
      {"PCM block align 16384", align16k, 65535},
      {"PCM odd buffer", pcm, 1001},
      {"IMA cut inside a block", AcmWaveFile(truncated, true), 65535},
      {"IMA cut inside a block, small buffer", AcmWaveFile(truncated, true), 4099},
      {"IMA block align changed", imaAlign, 65535},
  };
  for (const auto& c : cases) {
    auto node = host_.Node("WAV", host_.File("damaged.wav", c.bytes));
    OpenedItem item(wav_, node.get());
    ASSERT_TRUE(item.Ok()) << c.name;
    // Whatever the header claims, the frame Open reports must be 4 bytes.
    DWORD frame = DWORD(item.bits / 8) * item.channels;
    ASSERT_EQ(frame, 4u) << c.name;
    // Buffer sizes of 1001 and 4099 are not multiples of 4, so each call must round down to whole
    // frames.
    std::vector<uint8_t> buffer(c.block);
    DWORD total = 0;
    // The cap ends the loop even for a decoder that never returns 0.
    for (int calls = 0; calls < 100000; ++calls) {
      LONG position = 0;
      DWORD n = wav_.Decode(item.Stream(), buffer.data(), c.block, &position);
      if (n == 0) break;
      EXPECT_EQ(n % frame, 0u) << c.name << ": call " << calls << " gave " << n;
      total += n;
    }
    EXPECT_GT(total, 0u) << c.name;
  }
}

struct WideWave {
  const char* name;
  std::vector<uint8_t> bytes;
};

// Stereo files whose samples are the test signal in other codings, chosen
// so that rounding to 16 bits gives the signal back: wide integers carry
// low bits below one half of a 16-bit step, floats the signal / 32768 and
// less than half a step more.
std::vector<WideWave> WideWaves(const std::vector<int16_t>& signal) {
  std::vector<int32_t> int24, int24Of20, int32;
  std::vector<double> floats, nearFloats;
  for (size_t i = 0; i < signal.size(); ++i) {
    // 256 times the sample plus 0 to 127 stays below half of a 16-bit step, which is 128. The
    // 20-bit variant adds only multiples of 16, up to 112.
    int24.push_back(signal[i] * 256 + int32_t(i * 37 % 128));
    int24Of20.push_back(signal[i] * 256 + int32_t(i * 16 % 128));  // 20 valid bits: the low 4 are 0
    // The added low bits stay below 32768, half of 65536.
    int32.push_back(signal[i] * 65536 + int32_t(i * 4099 % 32768));
    floats.push_back(signal[i] / 32768.0);
    // At most 6 × 0.07 = 0.42 of a step is added, which is still under one half.
    nearFloats.push_back((signal[i] + double(i % 7) * 0.07) / 32768.0);
  }
  auto wave = [](std::vector<uint8_t> fmt, std::vector<uint8_t> data) {
    return testgen::RiffBuilder().Chunk("fmt ", fmt).Chunk("data", data).Finish();
  };
  // Each file pairs a format body with data coded to match its sample width.
  return {
      {"PCM 24", wave(testgen::WaveFormatBody(1, 2, 22050, 22050 * 6, 6, 24), testgen::IntegerSampleBytes(int24, 3))},
      {"PCM 32", wave(testgen::WaveFormatBody(1, 2, 22050, 22050 * 8, 8, 32), testgen::IntegerSampleBytes(int32, 4))},
      {"float 32", wave(testgen::WaveFormatBody(3, 2, 22050, 22050 * 8, 8, 32, {}), testgen::FloatSampleBytes(floats, 4))},
      {"float 64",
       wave(testgen::WaveFormatBody(3, 2, 22050, 22050 * 16, 16, 64, {}), testgen::FloatSampleBytes(nearFloats, 8))},
      {"extensible PCM 24 of 20 bits",
       wave(testgen::ExtensibleFormatBody(1, 2, 22050, 24, 20), testgen::IntegerSampleBytes(int24Of20, 3))},
      {"extensible float 32", wave(testgen::ExtensibleFormatBody(3, 2, 22050, 32, 32), testgen::FloatSampleBytes(floats, 4))},
      {"extensible PCM 16", wave(testgen::ExtensibleFormatBody(1, 2, 22050, 16, 16), testgen::PcmBytes(signal, 16))},
  };
}

TEST_F(WavdecTest, WideIntegerAndFloatSamplesPlayAs16BitPcm) {
  const uint32_t frames = 30001;
  const std::vector<int16_t> signal = testgen::MakeTestSignal(frames, 2, 22050);
  const std::vector<uint8_t> expected = testgen::PcmBytes(signal, 16);
  // 500 ms is 11025 frames, which is 44100 bytes into the 16-bit stereo output.
  const uint32_t seekFrame = MulDivRound(500, 22050, 1000);
  for (const WideWave& w : WideWaves(signal)) {
    SCOPED_TRACE(w.name);
    auto node = host_.Node("WAV", host_.File("wide.wav", w.bytes));
    // 30001 frames at 22050 Hz is 1360.6 ms, rounded to 1361.
    EXPECT_EQ(wav_.GetTime(node.get()), LONG(MulDivRound(1000, frames, 22050)));
    OpenedItem item(wav_, node.get());
    ASSERT_TRUE(item.Ok());
    EXPECT_EQ(item.rate, 22050u);
    EXPECT_EQ(item.channels, 2);
    EXPECT_EQ(item.bits, 16);
    // A buffer of 1001 bytes makes the conversion stop mid-frame on each call.
    EXPECT_TRUE(item.DecodeAll(1001) == expected);
    ASSERT_NE(wav_.SeekTime, nullptr);
    wav_.SeekTime(item.Stream(), 500);
    EXPECT_TRUE(item.DecodeAll() == std::vector<uint8_t>(expected.begin() + seekFrame * 4, expected.end()));
  }
}

TEST_F(WavdecTest, WideSamplesShowTheirOutputAndConvertWithKvlcli) {
  const std::vector<int16_t> signal = testgen::MakeTestSignal(5000, 2, 22050);
  // front() is the PCM 24 file.
  const std::vector<uint8_t> bytes = WideWaves(signal).front().bytes;
  const std::string path = host_.File("wide24.wav", bytes);
  InfoBoxReader reader;
  wav_.InfoBox(host_.Node("WAV", path).get(), reader.Owner());
  std::vector<InfoBoxText> texts = reader.Take();
  ASSERT_EQ(texts.size(), 1u);
  // The text gives the source's 24-bit resolution and block align of 6 before the 16-bit output
  // format.
  EXPECT_NE(texts[0].text.find("Resolution: 24-bit\r\nBlock Align: 6\r\nOutput Format:\r\nFormat: PCM (1)\r\n"
                               "Channels: 2 (stereo)\r\nSample Rate: 22050 Hz\r\nResolution: 16-bit\r\n"),
            std::string::npos)
      << texts[0].text;
  // The converted file must come out as 16-bit stereo PCM at the source rate, holding the signal
  // exactly.
  WaveContents wave = KvlcliDecodedItem(host_, path, 1);
  EXPECT_EQ(wave.tag, 1);
  EXPECT_EQ(wave.channels, 2);
  EXPECT_EQ(wave.bits, 16);
  EXPECT_EQ(wave.rate, 22050u);
  EXPECT_TRUE(wave.data == testgen::PcmBytes(signal, 16));
}


// The fixtures of the native codecs (tests/fixtures) hold this build's PCM
// for each file as it was recorded; the native build must give the same.
TEST_F(WavdecTest, DecodesTheNativeCodecFixturesAsRecorded) {
  const std::string dir = KVL_WAV_CODEC_FIXTURES "\\";
  for (const char* name : {"ima_mono_partial", "ima_stereo_step_index", "msadpcm_mono_partial", "msadpcm_stereo",
                           "msadpcm_mono_wrap", "alaw_stereo_odd", "mulaw_mono", "gsm_partial", "gsm_noise"}) {
    SCOPED_TRACE(name);
    // Each fixture's .wav must decode to the bytes in the .wine.pcm file of the same name.
    auto node = host_.Node("WAV", host_.File("fixture.wav", ReadFileBytes(dir + name + ".wav")));
    OpenedItem item(wav_, node.get());
    ASSERT_TRUE(item.Ok());
    EXPECT_EQ(item.DecodeAll(), ReadFileBytes(dir + name + ".wine.pcm"));
  }
}

}  // namespace
}  // namespace kvl::test
