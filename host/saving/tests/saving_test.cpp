// Converting and saving items through the fake plug-ins: the files written,
// and what is left after a skip, a cancel or a failure.
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "host/commands/save_files.h"
#include "host/plugins/node_opening.h"
#include "host/plugins/reporting.h"
#include "host/saving/file_name_key.h"
#include "host/saving/output_file.h"
#include "host/saving/raw_saving.h"
#include "host/saving/wav_converter.h"
#include "host/ui/progress.h"
#include "tests/fakes/fake_format.h"
#include "tests/support/plugin_test_host.h"

namespace kvl::test {
namespace {

using saving::SaveOutcome;

// Reads the `size`-byte field at offset `at` through fake::GetLe; the tests read RIFF header
// fields with it, e.g. Le(wav, 4) is the RIFF size.
uint32_t Le(const std::vector<uint8_t>& bytes, size_t at, int size = 4) { return fake::GetLe(&bytes[at], size); }

// Builds interleaved 16-bit PCM, low byte first; i / channels is the frame index, so each frame's
// channels share one sine value, and the amplitude 12000 stays inside int16.
std::vector<uint8_t> Signal16(size_t frames, uint16_t channels) {
  std::vector<uint8_t> pcm;
  for (size_t i = 0; i < frames * channels; ++i) {
    auto v = static_cast<int16_t>(12000 * std::sin(static_cast<double>(i / channels) * 0.05));
    pcm.push_back(static_cast<uint8_t>(v & 0xFF));
    pcm.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  }
  return pcm;
}

// Whether an installed codec opens a stream from 16-bit mono PCM to the
// tag (Wine's MS ADPCM codec only decodes).
bool CanEncode(uint32_t tag) {
  // 22050 Hz mono 16-bit: block align 2 and 44100 bytes per second, with no extra format bytes.
  WAVEFORMATEX source{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
  // Room for the suggested format, since compressed formats can be longer than WAVEFORMATEX by
  // their extra bytes.
  std::vector<uint8_t> target(1024);
  auto* format = reinterpret_cast<WAVEFORMATEX*>(target.data());
  format->wFormatTag = static_cast<WORD>(tag);
  // Only the tag is fixed; a nonzero result means no installed driver gives a format for it.
  if (acmFormatSuggest(nullptr, &source, format, DWORD(target.size()), ACM_FORMATSUGGESTF_WFORMATTAG) != 0) {
    return false;
  }
  HACMSTREAM stream = nullptr;
  // A format can be suggested yet not open as an encoding stream, so a stream is opened and closed
  // at once as the real check.
  if (acmStreamOpen(&stream, nullptr, &source, format, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != 0) return false;
  acmStreamClose(stream, 0);
  return true;
}

class SavingTest : public ::testing::Test {
 protected:
  // Routes the saving code's missing-directory question to Answer, so a test sets `answer` and
  // reads back `asked`.
  SavingTest() { saving::SetDirectoryQuestion([this](const std::string& d) { return Answer(d); }); }
  ~SavingTest() override {
    // The progress dialog and the question handler are set through free functions outside the
    // fixture, so both are cleared here or they would carry into the next test.
    ui::CloseProgress();
    saving::SetDirectoryQuestion(nullptr);
  }
  saving::DirectoryAnswer Answer(const std::string& directory) {
    asked.push_back(directory);
    return answer;
  }
  // A node over a fake audio file holding `item`.
  PlaylistNode* Item(const std::string& name, const std::vector<uint8_t>& item) {
    // Each call writes the bytes to a file in the host's temporary directory; a second item of the
    // same name overwrites it.
    std::string path = host.Dir().File(name);
    WriteFileBytes(path, item);
    PlaylistNode* node = NewNode("FAKE", "PLAIN", path, "", 0, 0xFFFFFFFF);
    // Plug-ins are bound before any saving call, which decodes or copies the node through them.
    host::BindNodePlugins(host.Plugins(), node);
    // Nodes are freed with GlobalFree when the fixture ends, so the returned pointer stays valid
    // for the whole test.
    nodes.emplace_back(node, &GlobalFree);
    return node;
  }

  PluginTestHost host{{"fake_audio.dll", "rawfile.dll", "fake_resource.dll"}};
  // `out` ends in a separator, since paths below are built as out + name.
  std::string out = host.Dir().Subdir("out");
  // Missing directories are created unless a test sets another answer.
  saving::DirectoryAnswer answer = saving::DirectoryAnswer::kCreate;
  std::vector<std::string> asked;
  std::vector<std::unique_ptr<PlaylistNode, decltype(&GlobalFree)>> nodes;
};

TEST_F(SavingTest, PcmFilesHoldTheDecodedBytes) {
  const struct {
    uint32_t rate;
    uint16_t channels, bits;
    size_t bytes;
  } cases[] = {{8000, 1, 8, 0}, {11025, 1, 8, 3}, {22050, 2, 16, 64000 * 3 + 4}, {44100, 2, 16, 64000}};
  for (const auto& c : cases) {
    std::vector<uint8_t> pcm(c.bytes);
    // The i / 251 term shifts the pattern every 251 bytes, so dropped or repeated bytes change the
    // comparison.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(i * 7 + i / 251);
    PlaylistNode* node = Item("in.fak", fake::MakeAudioItem(c.rate, c.channels, c.bits, pcm));
    std::string path = out + "pcm.wav";
    ASSERT_EQ(saving::ConvertNodeToWav(nullptr, node, path, 1), SaveOutcome::kSaved) << c.bytes;
    auto wav = ReadFileBytes(path);
    // RIFF chunks are word-aligned: an odd data size is followed by one pad byte not counted in
    // the data size.
    const size_t pad = c.bytes & 1;
    // 46 = 12 for RIFF and WAVE, 8 + 18 for the fmt chunk with cbSize, and 8 for the data header;
    // e.g. 3 data bytes give 46 + 3 + 1 = 50.
    ASSERT_EQ(wav.size(), 46 + c.bytes + pad);
    const uint16_t align = static_cast<uint16_t>(c.channels * c.bits / 8);
    // Offsets: 4 RIFF size, 16 fmt size, 20 tag, 22 channels, 24 rate, 28 bytes per second, 32
    // block align, 34 bits, 36 cbSize, 42 data size.
    const std::vector<uint32_t> fields = {Le(wav, 4), Le(wav, 16), Le(wav, 20, 2), Le(wav, 22, 2), Le(wav, 24),
                                          Le(wav, 28), Le(wav, 32, 2), Le(wav, 34, 2), Le(wav, 36, 2), Le(wav, 42)};
    const std::vector<uint32_t> expected = {static_cast<uint32_t>(wav.size() - 8), 18, 1, c.channels, c.rate,
                                            c.rate * align, align, c.bits, 0, static_cast<uint32_t>(c.bytes)};
    EXPECT_EQ(fields, expected) << c.bytes;
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4) + std::string(wav.begin() + 8, wav.begin() + 16) +
                  std::string(wav.begin() + 38, wav.begin() + 42),
              "RIFFWAVEfmt data");
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), wav.begin() + 46));
    // Only the target remains in `out`: no temporary file is left beside it.
    EXPECT_EQ(FilesIn(out), std::vector<std::string>{"pcm.wav"});
  }
  EXPECT_TRUE(host.Reports().Errors().empty());
}

TEST_F(SavingTest, CompressedTagsWriteFmtFactAndData) {
  const size_t frames = 30001;
  PlaylistNode* node = Item("in.fak", fake::MakeAudioItem(22050, 1, 16, Signal16(frames, 1)));
  // Every frame is converted and counted, the tail shorter than a codec
  // block included (padded for the codec, not counted).
  const struct {
    uint32_t tag;
  } cases[] = {{WAVE_FORMAT_IMA_ADPCM}, {WAVE_FORMAT_ADPCM}, {WAVE_FORMAT_ALAW}, {WAVE_FORMAT_MULAW},
               {WAVE_FORMAT_GSM610}};
  for (const auto& c : cases) {
    ACMFORMATTAGDETAILSA details{};
    details.cbStruct = sizeof details;
    details.dwFormatTag = c.tag;
    // Tags with no driver, or whose driver only decodes, are reported and passed over rather than
    // counted as failures.
    if (acmFormatTagDetailsA(nullptr, &details, ACM_FORMATTAGDETAILSF_FORMATTAG) != 0 || !CanEncode(c.tag)) {
      std::printf("No installed codec encodes wave format tag %u.\n", static_cast<unsigned>(c.tag));
      continue;
    }
    std::string path = out + "c.wav";
    ASSERT_EQ(saving::ConvertNodeToWav(nullptr, node, path, c.tag), SaveOutcome::kSaved)
        << c.tag << (host.Reports().Errors().empty() ? "" : host.Reports().Errors().back());
    auto wav = ReadFileBytes(path);
    const uint32_t f = Le(wav, 16);
    // The fmt chunk is at least 18 bytes, the size of WAVEFORMATEX with cbSize, even when a tag's
    // declared format size is smaller.
    EXPECT_EQ(f, std::max<DWORD>(details.cbFormatSize, 18)) << c.tag;
    EXPECT_EQ(Le(wav, 20, 2), c.tag);
    // The fact chunk follows at 12 + 8 + f, plus a pad byte when f is odd; e.g. f = 20 puts it at
    // 40, f = 50 at 70.
    const size_t fact = 20 + f + (f & 1);
    ASSERT_EQ(std::string(wav.begin() + fact, wav.begin() + fact + 8), std::string("fact\4\0\0\0", 8));
    const uint32_t frameCount = Le(wav, fact + 8);
    // The fact chunk holds the frame count of the source, all 30001 frames.
    EXPECT_EQ(frameCount, frames) << c.tag;
    ASSERT_EQ(std::string(wav.begin() + fact + 12, wav.begin() + fact + 16), "data");
    const uint32_t dataSize = Le(wav, fact + 16);
    // The file ends right after the data chunk and its pad byte, and the RIFF size below agrees
    // with it.
    EXPECT_EQ(wav.size(), fact + 20 + dataSize + (dataSize & 1)) << c.tag;
    EXPECT_EQ(Le(wav, 4), wav.size() - 8);
  }
  EXPECT_TRUE(host.Reports().Errors().empty()) << host.Reports().Errors().front();
}

// Where the system's temporary names do not fit (a target directory close
// to the path limit), the output file makes a short unique name of its own.
TEST(OutputFileTemporary, ShortNamesOfItsOwnAreNewAndUnique) {
  TempDir dir;
  // Each call leaves an empty file, so after two calls the directory holds exactly two.
  std::string first = saving::CreateShortTemporary(dir.Path());
  std::string second = saving::CreateShortTemporary(dir.Path());
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  // rfind(prefix, 0) == 0 is a prefix test: the name lies in the given directory.
  EXPECT_EQ(first.rfind(dir.Path(), 0), 0u);
  EXPECT_LE(first.size(), dir.Path().size() + 4);  // "~" and three hex digits
  EXPECT_TRUE(ReadFileBytes(first).empty());
  EXPECT_EQ(FilesIn(dir.Path()).size(), 2u);
}

// Two names have one key exactly when the file system takes them as one
// file: a file made under the first is found under the second.
TEST(FileNameKey, NamesTheFileSystemTakesAsOneHaveOneKey) {
  TempDir dir;
  // Each case writes a file under `made` and asks for it under `other`; `same` is whether the file
  // system finds it.
  const struct {
    const wchar_t* made;
    const wchar_t* other;
    bool same;
  } cases[] = {
      {L"a.wav", L"A.WAV", true},           {L"\u00e9t\u00e9.RAW", L"\u00c9T\u00c9.RAW", true},
      {L"\u0153uf", L"\u0152UF", true},     {L"\u00ff", L"\u0178", true},
      {L"a.wav", L"b.wav", false},          {L"e.raw", L"\u00e9.raw", false},
      {L"stra\u00dfe", L"STRASSE", false},
  };
  for (const auto& c : cases) {
    // AnsiText gives the narrow text that the A functions and FileNameKey take.
    const std::string made = dir.File(AnsiText(c.made)), other = dir.File(AnsiText(c.other));
    WriteFileBytes(made, {1});
    // The file system's own answer is the reference the key is checked against on the next line.
    EXPECT_EQ(FileExists(other), c.same) << other;
    EXPECT_EQ(saving::FileNameKey(made) == saving::FileNameKey(other), c.same) << other;
    // Removed each time so a later case cannot find an earlier case's file.
    DeleteFileA(made.c_str());
  }
}

// Another run writing the same name between the choice of the name and the
// commit: without a next name the file replaces it; with one, the file
// never replaces it and takes the next free name.
TEST(OutputFileCommit, ATargetTakenMeanwhileGivesWayUnlessReplacing) {
  TempDir dir;
  const std::vector<uint8_t> ours = {'o', 'u', 'r', 's'}, theirs = {'t', 'h', 'e', 'i', 'r', 's'};
  const struct {
    const char* name;
    bool renaming;
    std::vector<std::string> takenMeanwhile;
    std::string written;
  } cases[] = {
      {"replacing", false, {"x.raw"}, "x.raw"},
      {"free", true, {}, "x.raw"},
      {"taken", true, {"x.raw"}, "x0001.raw"},
      {"taken twice", true, {"x.raw", "x0001.raw"}, "x0002.raw"},
  };
  for (const auto& c : cases) {
    // Each case has its own directory, so files from one case are not counted in another.
    const std::string out = dir.Subdir(c.name);
    saving::OutputFile file;
    // The cases below write x.raw after Create and still expect our bytes to end up under the
    // expected name, so the bytes reach their name only at Commit.
    ASSERT_TRUE(file.Create(out + "x.raw")) << c.name;
    ASSERT_TRUE(file.Write(ours.data(), static_cast<DWORD>(ours.size())));
    for (const std::string& name : c.takenMeanwhile) WriteFileBytes(out + name, theirs);
    int number = 0;
    // Gives x0001.raw, x0002.raw and so on, one per call, in the order Commit tries them.
    saving::NextName next = [&] { return out + "x" + host::Format("%04d", ++number) + ".raw"; };
    // An empty NextName replaces a taken target; a set one tries the next names instead of
    // replacing.
    ASSERT_TRUE(file.Commit(c.renaming ? next : saving::NextName())) << c.name;
    EXPECT_EQ(file.Target(), out + c.written) << c.name;
    EXPECT_EQ(ReadFileBytes(out + c.written), ours) << c.name;
    std::vector<std::string> files = c.takenMeanwhile;
    // When replacing, our file takes the taken name in place, so it is listed once.
    if (c.renaming || files.empty()) files.push_back(c.written);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(FilesIn(out), files) << c.name;
    for (const std::string& name : c.takenMeanwhile) {
      // Files written meanwhile keep the other writer's bytes unless ours replaced them.
      if (name != c.written) EXPECT_EQ(ReadFileBytes(out + name), theirs) << c.name;
    }
  }
}

TEST_F(SavingTest, FailuresLeaveNoFileAndKeepTheOldOne) {
  const std::vector<uint8_t> old = {'o', 'l', 'd'};
  const std::string target = out + "t.wav";
  auto good = fake::MakeAudioItem(8000, 1, 16, Signal16(75000, 1));
  const struct {
    const char* name;
    std::vector<uint8_t> item;
    uint32_t tag;
    bool skip;
    const char* error;  // the start of the one message expected
  } cases[] = {
      {"decode fails", fake::MakeAudioItem(8000, 1, 8, std::vector<uint8_t>(150000, 9), fake::kDecodeFailMidway), 1,
       false, "Failure decoding FAKE data.\nFake plug-in cannot open this item."},
      {"no codec", good, 0x7A5B, false, "Failed to get details for wave format tag: 0x7A5B\n"},
      {"open fails", fake::MakeAudioItem(8000, 1, 8, {1}, fake::kOpenFailKnownMessage), 1, false,
       "Cannot initialize playback for this FAKE\nFake plug-in cannot open this item."},
      {"skipped", good, 1, true, nullptr},
      {"skipped compressing", good, WAVE_FORMAT_IMA_ADPCM, true, nullptr},
  };
  for (const auto& c : cases) {
    // The target is refilled each case so every case checks that a failed or skipped conversion
    // keeps the old file.
    WriteFileBytes(target, old);
    // Cleared per case so exactly one expected message can be counted.
    host.Reports().Clear();
    PlaylistNode* node = Item("in.fak", c.item);
    HWND progress = ui::OpenProgress(nullptr, ui::kDoubleProgressDialog, "Converting Audio Files");
    ASSERT_NE(progress, nullptr);
    // The skip is requested before the call starts and must still end the conversion as kSkipped
    // through the open dialog.
    if (c.skip) ui::RequestSkip();
    SaveOutcome outcome = saving::ConvertNodeToWav(progress, node, target, c.tag);
    // Closed each case, since the next case opens a new progress dialog.
    ui::CloseProgress();
    EXPECT_EQ(outcome, c.skip ? SaveOutcome::kSkipped : SaveOutcome::kFailed) << c.name;
    EXPECT_EQ(ReadFileBytes(target), old) << c.name;
    EXPECT_EQ(FilesIn(out), std::vector<std::string>{"t.wav"}) << c.name;
    if (c.error) {
      ASSERT_EQ(host.Reports().Errors().size(), 1u) << c.name;
      // Only the start of the message is fixed: rfind(start, 0) == 0 is a prefix test.
      EXPECT_EQ(host.Reports().Errors()[0].rfind(c.error, 0), 0u) << host.Reports().Errors()[0];
    } else {
      EXPECT_TRUE(host.Reports().Errors().empty()) << c.name << host.Reports().Errors().front();
    }
  }
}

TEST_F(SavingTest, TargetsThatCannotBeWritten) {
  PlaylistNode* node = Item("in.fak", fake::MakeAudioItem(8000, 1, 8, {1, 2, 3}));
  // A directory of the target's name cannot be replaced: it stays as it was
  // and the new file is not left beside it.
  const std::string taken = host.Dir().Subdir("out\\taken.wav");
  WriteFileBytes(taken + "keep", {'x'});
  const std::string target = out + "taken.wav";
  // The WAV conversion and the raw save both fail on it, each with its own message.
  EXPECT_EQ(saving::ConvertNodeToWav(nullptr, node, target, 1), SaveOutcome::kFailed);
  EXPECT_EQ(saving::SaveNodeRaw(nullptr, node, target), SaveOutcome::kFailed);
  EXPECT_EQ(ReadFileBytes(taken + "keep"), std::vector<uint8_t>{'x'});
  EXPECT_EQ(FilesIn(out), std::vector<std::string>{"taken.wav"});
  // A directory part that is a file cannot be created.
  WriteFileBytes(out + "file", {'y'});
  const std::string under = out + "file\\x.wav";
  EXPECT_EQ(saving::ConvertNodeToWav(nullptr, node, under, 1), SaveOutcome::kFailed);
  // Messages arrive in call order; the third names the directory with its trailing separator.
  const std::vector<std::string> starts = {"Cannot open WAV file: " + target + "\n",
                                           "Cannot create/open file: " + target + "\n",
                                           "Cannot create directory: " + out + "file\\\n"};
  ASSERT_EQ(host.Reports().Errors().size(), starts.size());
  for (size_t i = 0; i < starts.size(); ++i) {
    EXPECT_EQ(host.Reports().Errors()[i].rfind(starts[i], 0), 0u) << host.Reports().Errors()[i];
  }
}

TEST_F(SavingTest, MissingDirectoriesAreCreatedOnlyWhenTheUserSaysYes) {
  PlaylistNode* node = Item("in.fak", fake::MakeAudioItem(8000, 1, 8, {1, 2, 3}));
  const std::string path = out + "a\\b\\c\\x.wav";
  // kSkip skips the item and creates nothing; the question is asked once, for the target's whole
  // directory.
  answer = saving::DirectoryAnswer::kSkip;
  EXPECT_EQ(saving::ConvertNodeToWav(nullptr, node, path, 1), SaveOutcome::kSkipped);
  EXPECT_EQ(asked, std::vector<std::string>{out + "a\\b\\c\\"});
  EXPECT_TRUE(FilesIn(out).empty());

  // kCancel is recorded as a cancel of the run through the open progress dialog, while the item
  // itself reports kSkipped.
  ui::OpenProgress(nullptr, ui::kDoubleProgressDialog, "Saving Audio Files");
  answer = saving::DirectoryAnswer::kCancel;
  EXPECT_EQ(saving::SaveNodeRaw(nullptr, node, path), SaveOutcome::kSkipped);
  EXPECT_TRUE(ui::CancelRequested());
  ui::CloseProgress();

  answer = saving::DirectoryAnswer::kCreate;
  EXPECT_EQ(saving::ConvertNodeToWav(nullptr, node, path, 1), SaveOutcome::kSaved);
  // 50 bytes: 46 header bytes, 3 data bytes and one pad byte.
  EXPECT_EQ(ReadFileBytes(path).size(), 50u);
  EXPECT_TRUE(host.Reports().Errors().empty());
}

TEST_F(SavingTest, RawSavingCopiesTheItemsByteWindow) {
  auto item = fake::MakeAudioItem(8000, 1, 8, std::vector<uint8_t>(200001, 0x5A));
  // Every 97th byte is changed so a copy taken from the wrong offset differs from the item.
  for (size_t i = 0; i < item.size(); i += 97) item[i] = static_cast<uint8_t>(i);
  std::string archive = host.Dir().File("pack.fkr");
  // The item follows another entry in the archive, so the copy must begin at the entry and not at
  // the archive's start.
  WriteFileBytes(archive, fake::MakeArchive({{"x.bin", {1, 2, 3, 4, 5}}, {"y.fak", item}}));
  PlaylistNode* node = NewNode("FAKE", "FAKERES", archive, "y.fak", 0, static_cast<DWORD>(item.size()));
  host::BindNodePlugins(host.Plugins(), node);
  nodes.emplace_back(node, &GlobalFree);
  ASSERT_EQ(saving::SaveNodeRaw(nullptr, node, out + "y.fak"), SaveOutcome::kSaved);
  EXPECT_EQ(ReadFileBytes(out + "y.fak"), item);

  // Start and Length are taken within the entry: bytes 10 to 109 of the item.
  node->Start = 10;
  node->Length = 100;
  ASSERT_EQ(saving::SaveNodeRaw(nullptr, node, out + "part.bin"), SaveOutcome::kSaved);
  EXPECT_EQ(ReadFileBytes(out + "part.bin"), std::vector<uint8_t>(item.begin() + 10, item.begin() + 110));

  ui::OpenProgress(nullptr, ui::kProgressDialog, "Saving Audio File");
  // A skip requested before the call ends the raw save without creating the file.
  ui::RequestSkip();
  EXPECT_EQ(saving::SaveNodeRaw(nullptr, node, out + "skipped.bin"), SaveOutcome::kSkipped);
  ui::CloseProgress();
  EXPECT_FALSE(FileExists(out + "skipped.bin"));

  // Pointing the node at a missing archive makes the open fail with one reported error.
  std::strcpy(node->ResourceName, (host.Dir().File("gone.fkr")).c_str());
  EXPECT_EQ(saving::SaveNodeRaw(nullptr, node, out + "gone.bin"), SaveOutcome::kFailed);
  ASSERT_EQ(host.Reports().Errors().size(), 1u);
  EXPECT_EQ(host.Reports().Errors()[0].rfind("Cannot open resource file: " + host.Dir().File("gone.fkr"), 0), 0u);
  // Neither the skipped nor the failed save leaves a file.
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"part.bin", "y.fak"}));
}

// Several rows with "use_template": the default template and tag, numbered
// names on collisions, relative directories below the program's directory.
TEST_F(SavingTest, MultiFileRunsUseTheDefaultTemplate) {
  std::vector<PlaylistNode*> rows;
  for (const char* title : {"a", "a", "b"}) {
    PlaylistNode* node = Item(std::string(title) + ".fak", fake::MakeAudioItem(8000, 1, 16, Signal16(500, 1)));
    std::strcpy(node->AudioTitle, title);
    rows.push_back(node);
  }
  // The working template differs from the defaults in every field, so the results show that
  // kUseTemplate takes the defaults.
  player::SaveTemplate working{".\\elsewhere\\", "track", ".x", WAVE_FORMAT_IMA_ADPCM};
  commands::SavingContext context;
  context.naming.multiSaveFileName = commands::kUseTemplate;
  // <AFTitle> takes each item's audio title; <Default> keeps the item's own extension when saving
  // and gives .wav when converting; the directory is relative.
  context.naming.defaults = {".\\Saved\\", "<AFTitle>", "<Default>", WAVE_FORMAT_ALAW};
  context.naming.working = &working;
  context.naming.programDir = out;
  char before[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, before);

  commands::SaveFiles(context, nullptr, rows);
  const std::string saved = out + "Saved\\";
  // The second "a" collides with the first and takes the run's first number, 0001; "b" keeps its
  // bare title.
  EXPECT_EQ(FilesIn(saved), (std::vector<std::string>{"a.fak", "a0001.fak", "b.fak"}));
  // The question quotes the template's directory as written and is asked once; later runs find it
  // already made.
  EXPECT_EQ(asked, std::vector<std::string>{".\\Saved\\"});

  commands::ConvertFiles(context, nullptr, rows);
  // Names are checked for collisions with .wav names only, so the .fak files do not push the
  // numbers on.
  EXPECT_EQ(FilesIn(saved), (std::vector<std::string>{"a.fak", "a.wav", "a0001.fak", "a0001.wav", "b.fak", "b.wav"}));
  EXPECT_EQ(Le(ReadFileBytes(saved + "b.wav"), 20, 2), WAVE_FORMAT_ALAW);

  // With a fixed title every name is numbered; the empty track0002.wav is taken, so the three rows
  // get 0001, 0003 and 0004.
  context.naming.defaults.fileTitle = "track";
  std::vector<PlaylistNode*> two(rows.begin(), rows.begin() + 2);
  WriteFileBytes(saved + "track0002.wav", {});
  commands::ConvertFiles(context, nullptr, rows);
  EXPECT_TRUE(FileExists(saved + "track0001.wav"));
  EXPECT_TRUE(FileExists(saved + "track0003.wav"));
  EXPECT_TRUE(FileExists(saved + "track0004.wav"));

  char after[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, after);
  // The run must restore the current directory it may have changed.
  EXPECT_STREQ(after, before);
  EXPECT_TRUE(host.Reports().Errors().empty());
}

// A name chosen from a template is taken by another program before the
// item is written (here while the run asks for the directory): the item
// takes the run's next number and the other file stays, for raw saving and
// for conversion alike.
TEST_F(SavingTest, TemplateNamesTakenMeanwhileGiveWayToTheNextNumber) {
  std::vector<PlaylistNode*> rows;
  for (const char* title : {"a", "b"}) {
    PlaylistNode* node = Item(std::string(title) + ".fak", fake::MakeAudioItem(8000, 1, 16, Signal16(500, 1)));
    std::strcpy(node->AudioTitle, title);
    rows.push_back(node);
  }
  player::SaveTemplate working;
  commands::SavingContext context;
  context.naming.multiSaveFileName = commands::kUseTemplate;
  context.naming.defaults = {".\\Saved\\", "<AFTitle>", "<Default>", 1};
  context.naming.working = &working;
  context.naming.programDir = out;
  const std::string saved = out + "Saved\\";
  const std::vector<uint8_t> theirs = {'t', 'h', 'e', 'i', 'r', 's'};
  const struct {
    void (*command)(const commands::SavingContext&, HWND, const std::vector<PlaylistNode*>&);
    const char* taken;
    std::vector<std::string> files;
  } cases[] = {
      {&commands::SaveFiles, "a.fak", {"a.fak", "a0001.fak", "b.fak"}},
      {&commands::ConvertFiles, "a.wav", {"a.wav", "a0001.wav", "b.wav"}},
  };
  for (const auto& c : cases) {
    // Runs after the name is chosen and before the item is written: it makes the directory and
    // writes the chosen name itself.
    saving::SetDirectoryQuestion([&](const std::string&) {
      saving::CreateDirectoryChain(saved);
      WriteFileBytes(saved + c.taken, theirs);
      return saving::DirectoryAnswer::kCreate;
    });
    c.command(context, nullptr, rows);
    EXPECT_EQ(FilesIn(saved), c.files);
    EXPECT_EQ(ReadFileBytes(saved + c.taken), theirs);
    // The item's file, now under the next number, is longer than the six bytes written meanwhile,
    // so it holds the item.
    EXPECT_GT(ReadFileBytes(saved + c.files[1]).size(), theirs.size());
    // Emptied and removed between cases so the next command finds no directory and asks again.
    for (const std::string& name : FilesIn(saved)) DeleteFileA((saved + name).c_str());
    RemoveDirectoryA(saved.c_str());
  }
  EXPECT_TRUE(host.Reports().Errors().empty());
}

// Answers the first visible dialog of this thread whose caption is
// `caption`, once, through `answer`.
struct DialogAnswer {
  std::string caption;
  std::function<void(HWND)> answer;
  bool answered = false;
};
// Timer callbacks carry no context, so the pending answer is reached through this global, set only
// while Answered runs.
DialogAnswer* g_dialog = nullptr;

BOOL CALLBACK FindCaptioned(HWND window, LPARAM found) {
  char text[128] = {};
  GetWindowTextA(window, text, sizeof text);
  // Only a visible window of this thread with exactly the caption matches.
  if (IsWindowVisible(window) && g_dialog->caption == text) {
    *reinterpret_cast<HWND*>(found) = window;
    // FALSE stops the enumeration at the first match.
    return FALSE;
  }
  return TRUE;
}

void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = nullptr;
  // The timer keeps firing until killed; once answered, later ticks do nothing.
  if (g_dialog == nullptr || g_dialog->answered) return;
  EnumThreadWindows(GetCurrentThreadId(), &FindCaptioned, reinterpret_cast<LPARAM>(&dialog));
  if (dialog == nullptr) return;
  // Set before the answer runs so a tick during the answer's own message handling does not answer
  // again.
  g_dialog->answered = true;
  g_dialog->answer(dialog);
}

BOOL CALLBACK FindControl(HWND window, LPARAM found) {
  auto* wanted = reinterpret_cast<std::pair<int, HWND>*>(found);
  // TRUE continues the enumeration; EnumChildWindows visits every descendant, so controls in
  // nested child dialogs are found too.
  if (GetDlgCtrlID(window) != wanted->first) return TRUE;
  wanted->second = window;
  return FALSE;
}

// A control anywhere below the dialog (the convert dialog's box sits in a
// child dialog of the common dialog).
HWND Control(HWND dialog, int id) {
  std::pair<int, HWND> wanted{id, nullptr};
  EnumChildWindows(dialog, &FindControl, reinterpret_cast<LPARAM>(&wanted));
  return wanted.second;
}

void SelectTag(HWND combo, uint32_t tag) {
  LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // Matches the item data, which holds the tag, not the display text; if several items match,
    // the last one stays selected.
    if (static_cast<uint32_t>(SendMessageA(combo, CB_GETITEMDATA, i, 0)) == tag) SendMessageA(combo, CB_SETCURSEL, i, 0);
  }
}

class SavingDialogTest : public SavingTest {
 protected:
  SavingDialogTest() {
    // kAskTemplate makes each multi-file run show the template dialog first.
    context.naming.multiSaveFileName = player::kAskTemplate;
    context.naming.working = &working;
    context.naming.programDir = out;
    // The dialog resources are looked up in the test executable's module.
    context.naming.resources = GetModuleHandleA(nullptr);
    for (const char* title : {"a", "b"}) {
      PlaylistNode* node = Item(std::string(title) + ".fak", fake::MakeAudioItem(8000, 1, 16, Signal16(500, 1)));
      std::strcpy(node->AudioTitle, title);
      rows.push_back(node);
    }
  }
  // Runs the command with the dialog answered; true when it was shown.
  bool Answered(const char* caption, std::function<void(HWND)> answer, std::function<void()> command) {
    DialogAnswer dialog{caption, std::move(answer)};
    g_dialog = &dialog;
    // A thread timer with no window calls AnswerDialog every 100 ms from the message loop the
    // command's modal dialog runs.
    UINT_PTR timer = SetTimer(nullptr, 0, 100, &AnswerDialog);
    command();
    KillTimer(nullptr, timer);
    g_dialog = nullptr;
    return dialog.answered;
  }

  player::SaveTemplate working;
  commands::SavingContext context;
  std::vector<PlaylistNode*> rows;
};

TEST_F(SavingDialogTest, TemplateDialogCancelEndsTheRunAndOkKeepsTheTemplate) {
  // Posting WM_COMMAND with a button id acts as that button once the dialog's loop handles it.
  auto press = [](int id) { return [id](HWND dialog) { PostMessageA(dialog, WM_COMMAND, id, 0); }; };
  ASSERT_TRUE(Answered("File Name Template For MultiConverting", press(IDCANCEL),
                       [&] { commands::ConvertFiles(context, nullptr, rows); }));
  EXPECT_TRUE(FilesIn(out).empty());
  // Cancel ends the run with no files and leaves the working template unchanged.
  EXPECT_EQ(working.fileTitle, "<AFTitle>");

  std::string preview;
  ASSERT_TRUE(Answered("File Name Template For MultiConverting",
                       [&](HWND dialog) {
                         SendMessageA(Control(dialog, 1094), BM_CLICK, 0, 0);
                         SetWindowTextA(Control(dialog, 1091), "take");
                         SendMessageA(Control(dialog, 1085), BM_CLICK, 0, 0);
                         SelectTag(Control(dialog, 1103), WAVE_FORMAT_MULAW);
                         char text[MAX_PATH] = {};
                         GetWindowTextA(Control(dialog, 1090), text, sizeof text);
                         preview = text;
                         PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                       },
                       [&] { commands::ConvertFiles(context, nullptr, rows); }));
  // The preview shows the template filled with number 0000 and the extension still as <Default>.
  EXPECT_EQ(preview, ".\\take0000<Default>");
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"take0001.wav", "take0002.wav"}));
  EXPECT_EQ(Le(ReadFileBytes(out + "take0002.wav"), 20, 2), WAVE_FORMAT_MULAW);
  // OK stores the dialog's fields into the working template, which later runs start from.
  EXPECT_EQ(working.dir, ".\\");
  EXPECT_EQ(working.fileTitle, "take");
  EXPECT_EQ(working.waveTag, static_cast<uint32_t>(WAVE_FORMAT_MULAW));

  // Saving uses the same working template: the first row again gets 0001, with the item's own
  // extension.
  ASSERT_TRUE(Answered("File Name Template For MultiSaving", press(IDOK),
                       [&] { commands::SaveFiles(context, nullptr, rows); }));
  EXPECT_TRUE(FileExists(out + "take0001.fak"));
}

TEST_F(SavingDialogTest, ConvertDialogOffersTheWaveFormats) {
  std::vector<PlaylistNode*> one(rows.begin(), rows.begin() + 1);
  std::string first;
  ASSERT_TRUE(Answered("Convert Audio File",
                       [&](HWND dialog) {
                         HWND combo = Control(dialog, 1103);
                         // Without the combo the dialog is cancelled so the run ends and the
                         // checks below fail, rather than the dialog staying open.
                         if (combo == nullptr) return PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0), void();
                         char text[64] = {};
                         SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
                         first = text;
                         SelectTag(combo, WAVE_FORMAT_ALAW);
                         PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                       },
                       [&] { commands::ConvertFiles(context, nullptr, one); }));
  // PCM is the first entry in the list of wave formats.
  EXPECT_EQ(first, "PCM");
  EXPECT_EQ(FilesIn(out), std::vector<std::string>{"a.wav"});
  EXPECT_EQ(working.waveTag, static_cast<uint32_t>(WAVE_FORMAT_ALAW));
  EXPECT_EQ(Le(ReadFileBytes(out + "a.wav"), 20, 2), WAVE_FORMAT_ALAW);
}

}  // namespace
}  // namespace kvl::test
