/*
 * Checks, through a test host that loads fake plug-ins and collects every warning and error, how a
 * playlist node is opened for playback and converted to WAVE. Each failure, whether a missing
 * plug-in, a missing file, a failing decoder or an unplayable PCM format, must give exactly one
 * report and no stream. Every case then deletes the item file to prove that no handle stayed open.
 * A final test checks the written WAVE layout byte by byte, and that a failed open leaves an
 * existing output file untouched.
 */
#include <gtest/gtest.h>

#include "host/plugins/node_opening.h"
#include "host/plugins/node_stream.h"
#include "host/saving/wav_converter.h"
#include "tests/fakes/fake_format.h"
#include "tests/support/plugin_test_host.h"

namespace kvl::test {
namespace {

// One table row: the type names put on the node, whether the item file is written, how the fake
// plug-in's open behaves, and the single expected warning or error.
struct OpenCase {
  const char* name;
  const char* audioType;
  const char* resourceType;
  bool fileExists;
  fake::OpenMode mode;
  const char* warning;  // expected, or null
  const char* error;    // expected, with "%s" for the file path, or null
};

class NodeOpeningTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(NodeOpeningTest, ReportsEachFailureOnceAndLeavesNothingOpen) {
  const OpenCase& c = GetParam();
  PluginTestHost host({"fake_audio.dll", "rawfile.dll"});
  std::string path = host.Dir().File("item.fak");
  if (c.fileExists) WriteFileBytes(path, fake::MakeAudioItem(8000, 1, 8, {1, 2, 3}, c.mode));
  // The node starts at 0 with length 0xFFFFFFFF, which the stream clips to the item's size.
  PlaylistNode* node = NewNode(c.audioType, c.resourceType, path, "", 0, 0xFFFFFFFF);
  host::BindNodePlugins(host.Plugins(), node);
  DWORD rate = 0;
  WORD channels = 0, bits = 0;
  NodeStream* s = host::OpenForPlayback(nullptr, nullptr, node, &rate, &channels, &bits);
  std::vector<std::string> warnings, errors;
  if (c.warning) warnings.push_back(c.warning);
  // The expected error has its "%s" replaced by the item's path.
  if (c.error) errors.push_back(host::Format(c.error, path.c_str()));
  EXPECT_EQ(host.Reports().Warnings(), warnings);
  EXPECT_EQ(host.Reports().Errors(), errors);
  // A stream comes back exactly when neither a warning nor an error was expected.
  EXPECT_EQ(s != nullptr, c.warning == nullptr && c.error == nullptr);
  if (s != nullptr) {
    EXPECT_EQ(rate, 8000u);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(bits, 8);
    EXPECT_NE(s->DecoderState, nullptr);
    // Closing releases both the decoder and the resource handle, so the DeleteFileA below can
    // succeed.
    host::CloseAfterPlayback(s);
  }
  // Nothing is left open: the file can be deleted at once.
  if (c.fileExists) EXPECT_TRUE(DeleteFileA(path.c_str()));
  GlobalFree(node);
}

const OpenCase kOpenCases[] = {
    {"Plays", "FAKE", "PLAIN", true, fake::kOpenOk, nullptr, nullptr},
    {"NoAudioPlugin", "VOC", "PLAIN", true, fake::kOpenOk, "No audio file plug-in for this VOC", nullptr},
    {"NoResourcePlugin", "FAKE", "GRP", true, fake::kOpenOk, "No resource file plug-in for this GRP", nullptr},
    // A playlist line without its type fields: the message does not end on
    // an empty name.
    {"NoAudioType", "", "PLAIN", true, fake::kOpenOk, "No audio file plug-in for this item: it names no audio type",
     nullptr},
    {"NoResourceType", "FAKE", "", true, fake::kOpenOk,
     "No resource file plug-in for this item: it names no resource type", nullptr},
    {"MissingFile", "FAKE", "PLAIN", false, fake::kOpenOk, nullptr, "Cannot open file: %s \nFile not found."},
    {"PluginMessage", "FAKE", "PLAIN", true, fake::kOpenFailKnownMessage, nullptr,
     "Cannot initialize playback for this FAKE\nFake plug-in cannot open this item."},
    {"MissingMessage", "FAKE", "PLAIN", true, fake::kOpenFailMissingMessage, nullptr,
     "Cannot initialize playback for this FAKE\nNo error message available."},
};
// Each instantiation is named after the case's name field, for example
// Cases/NodeOpeningTest.ReportsEachFailureOnceAndLeavesNothingOpen/Plays.
INSTANTIATE_TEST_SUITE_P(Cases, NodeOpeningTest, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A format the device and the WAVE writer cannot take is refused after the
// plug-in's Open, with its decoder closed again.
TEST(NodeOpening, RefusesPcmFormatsThatCannotBePlayed) {
  // A zero rate, channel count or sample size is refused, and so are 12- and 24-bit samples;
  // 16-bit stereo plays, as does an 8-bit mono item at 1 Hz.
  const struct {
    uint32_t rate;
    uint16_t channels, bits;
    bool plays;
  } cases[] = {
      {0, 1, 8, false}, {8000, 0, 8, false}, {8000, 1, 0, false},
      {8000, 2, 12, false}, {8000, 2, 24, false}, {8000, 2, 16, true}, {1, 1, 8, true},
  };
  for (const auto& c : cases) {
    // A fresh host per case keeps one case's reports out of the next case's check.
    PluginTestHost host({"fake_audio.dll", "rawfile.dll"});
    std::string path = host.Dir().File("item.fak");
    WriteFileBytes(path, fake::MakeAudioItem(c.rate, c.channels, c.bits, {1, 2, 3, 4}));
    PlaylistNode* node = NewNode("FAKE", "PLAIN", path, "", 0, 0xFFFFFFFF);
    host::BindNodePlugins(host.Plugins(), node);
    DWORD rate = 0;
    WORD channels = 0, bits = 0;
    NodeStream* s = host::OpenForPlayback(nullptr, nullptr, node, &rate, &channels, &bits);
    // The text matches the tail of the expected error, for example "8000 Hz, 2 channel(s), 12 bits
    // per sample."
    std::string format = std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channel(s), " +
                         std::to_string(c.bits) + " bits per sample.";
    if (c.plays) {
      EXPECT_NE(s, nullptr) << format;
      EXPECT_TRUE(host.Reports().Errors().empty()) << format;
      host::CloseAfterPlayback(s);
    } else {
      EXPECT_EQ(s, nullptr) << format;
      EXPECT_EQ(host.Reports().Errors(),
                std::vector<std::string>{"Cannot initialize playback for this FAKE\nThe plug-in reports a PCM "
                                         "format that cannot be played: " + format});
    }
    // Deleting the file proves that a refused format also closed the decoder and the handle.
    EXPECT_TRUE(DeleteFileA(path.c_str())) << format;
    GlobalFree(node);
  }
}

TEST(NodeOpening, ArchiveEntryNamedInParentheses) {
  PluginTestHost host({"fake_audio.dll", "fake_resource_fails.dll", "rawfile.dll"});
  std::string path = host.Dir().File("a.fkr");
  PlaylistNode* node = NewNode("FAKE", "FAKERES", path, "member.fak", 0, 10);
  host::BindNodePlugins(host.Plugins(), node);
  DWORD rate;
  WORD channels, bits;
  EXPECT_EQ(host::OpenForPlayback(nullptr, nullptr, node, &rate, &channels, &bits), nullptr);
  // The archive path is followed by the entry name in parentheses, then by the plug-in's own
  // message.
  EXPECT_EQ(host.Reports().Errors(),
            std::vector<std::string>{"Cannot open file: " + path +
                                     " (member.fak)\nFake plug-in cannot open this item."});
  GlobalFree(node);
}

TEST(ConvertNodeToWav, WritesTheFortySixByteLayoutWithPadByte) {
  PluginTestHost host({"fake_audio.dll", "rawfile.dll"});
  std::string path = host.Dir().File("item.fak");
  // An odd count of 70001 bytes forces a pad byte after the data chunk; the i*13 pattern makes a
  // shifted copy fail the comparison.
  std::vector<uint8_t> pcm(70001);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(i * 13);
  WriteFileBytes(path, fake::MakeAudioItem(11025, 1, 8, pcm));
  PlaylistNode* node = NewNode("FAKE", "PLAIN", path, "", 0, 0xFFFFFFFF);
  host::BindNodePlugins(host.Plugins(), node);
  std::string out = host.Dir().File("out.wav");
  ASSERT_EQ(saving::ConvertNodeToWav(nullptr, node, out, 1), saving::SaveOutcome::kSaved);
  auto wav = ReadFileBytes(out);
  // The header takes 46 bytes: 12 for RIFF and WAVE, 8 plus 18 for fmt, and 8 for the data chunk
  // header. That gives 46 + 70001 + 1 = 70048 bytes.
  ASSERT_EQ(wav.size(), 46u + pcm.size() + 1);
  // The RIFF size counts everything after its own 8 bytes: 70048 - 8 = 70040.
  EXPECT_EQ(fake::GetLe(&wav[4], 4), wav.size() - 8);
  EXPECT_EQ(fake::GetLe(&wav[16], 4), 18u);
  // The data size at offset 42 is 70001, which excludes the pad byte.
  EXPECT_EQ(fake::GetLe(&wav[42], 4), pcm.size());
  EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), wav.begin() + 46));
  EXPECT_EQ(wav.back(), 0);

  // A failed open leaves an existing output file as it was.
  WriteFileBytes(path, fake::MakeAudioItem(11025, 1, 8, pcm, fake::kOpenFailKnownMessage));
  EXPECT_EQ(saving::ConvertNodeToWav(nullptr, node, out, 1), saving::SaveOutcome::kFailed);
  // The output keeps its earlier size of 70048 bytes.
  EXPECT_EQ(ReadFileBytes(out).size(), wav.size());
  GlobalFree(node);
}

}  // namespace
}  // namespace kvl::test
