#include "tools/demo/demo_content.h"

#include <cstdio>
#include <optional>

#include "tools/demo/demo_archives.h"
#include "tools/demo/demo_clips.h"
#include "tools/testgen/bnk_file.h"
#include "tools/testgen/test_signal.h"

namespace kvl::demo {
namespace {

constexpr uint32_t kDataFileFiller = 320 * 1024;  // bytes of other data before each embedded clip

std::string Hex(uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "%lX", static_cast<unsigned long>(value));
  return text;
}

zpl::PlaylistLine WholeFileItem(const Clip& clip) {
  zpl::PlaylistLine line;
  line.title = clip.title;
  line.audioType = clip.audioType;
  line.resourceName = clip.name;
  line.resourceType = "PLAIN";
  line.start = 0;
  line.length = uint32_t(clip.bytes.size());
  return line;
}

testgen::BnkBank ThreeSoundBank(uint32_t seed) {
  auto sound = [](unsigned channels, uint32_t tune) {
    return testgen::PtSoundSpec{uint16_t(channels), 22050, 7, testgen::MakeMelody(22050 * 3, channels, 22050, tune)};
  };
  return testgen::MakeBank({sound(1, seed), std::nullopt, sound(2, seed + 1), sound(1, seed + 2)});
}

// The sounds of a bank that starts at `bank` in a file of `file_size`
// bytes, as scanning finds them: the item runs from the bank to the end of
// the file, its data string is the sound's header offset in the bank.
void AddBankSounds(DemoSet& demo, const std::string& file, const std::string& label, const testgen::BnkBank& bank,
                   uint32_t at, uint32_t file_size) {
  for (size_t i = 0; i < bank.headers.size(); ++i) {
    zpl::PlaylistLine line;
    line.title = label + " sound " + std::to_string(i + 1);
    line.audioType = "BNK";
    line.audioDataString = Hex(bank.headers[i]);
    line.resourceName = file;
    line.resourceType = "PLAIN";
    line.start = at;
    line.length = file_size - at;
    demo.items.push_back(line);
  }
}

void AddBanks(DemoSet& demo, const testgen::BnkBank& bank) {
  AddBankSounds(demo, "Sounds.bnk", "EA bank", bank, 0, uint32_t(bank.bytes.size()));
  demo.files.push_back({"Sounds.bnk", bank.bytes});

  testgen::BnkBank first = ThreeSoundBank(43), second = ThreeSoundBank(46);
  std::vector<testgen::HeldMember> held = {{0, first.bytes}, {0, second.bytes}};
  std::vector<uint8_t> viv = testgen::MakeBankHolder(held);
  AddBankSounds(demo, "Banks.viv", "EA holder bank 1", first, held[0].offset, uint32_t(viv.size()));
  AddBankSounds(demo, "Banks.viv", "EA holder bank 2", second, held[1].offset, uint32_t(viv.size()));
  demo.files.push_back({"Banks.viv", viv});
}

// Game data between the sounds: 32-byte records of a number, a name and
// small pseudo-random values (which packs well in the release archive).
void AppendRecords(std::vector<uint8_t>& out, uint32_t bytes, uint32_t seed) {
  std::vector<uint8_t> values = testgen::RandomBytes(bytes / 2, seed);
  for (uint32_t record = 0; record < bytes / 32; ++record) {
    char name[32];
    std::snprintf(name, sizeof name, "OB%02lu%04lu.DAT", static_cast<unsigned long>(seed % 100),
                  static_cast<unsigned long>(record % 10000));
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(record >> shift));
    out.insert(out.end(), name, name + 12);  // 12 characters, no zero
    for (uint32_t i = 0; i < 16; ++i) out.push_back(values[(record * 16 + i) % values.size()] & 0x03);
  }
}

// Other data with clips and a bank inside, each after a stretch of
// records.
DemoFile DataFile(const std::vector<std::vector<uint8_t>>& embedded) {
  DemoFile file{kDataFileName, {}};
  uint32_t seed = 1;
  for (const std::vector<uint8_t>& bytes : embedded) {
    AppendRecords(file.bytes, kDataFileFiller, seed++);
    file.bytes.insert(file.bytes.end(), bytes.begin(), bytes.end());
  }
  AppendRecords(file.bytes, kDataFileFiller, seed);
  return file;
}

}  // namespace

DemoSet BuildDemo() {
  DemoSet demo;
  std::vector<Clip> clips = WaveClips();
  std::vector<Clip> others = FormatClips();
  clips.insert(clips.end(), others.begin(), others.end());
  for (const Clip& clip : clips) {
    demo.items.push_back(WholeFileItem(clip));
    demo.files.push_back({clip.name, clip.bytes});
  }
  testgen::BnkBank bank = ThreeSoundBank(40);
  AddBanks(demo, bank);
  for (const DemoArchive& archive : DemoArchives()) {
    std::vector<zpl::PlaylistLine> members = ArchiveItems(archive);
    demo.items.insert(demo.items.end(), members.begin(), members.end());
    demo.files.push_back(archive.file);
  }
  // Scanning finds EA sounds only inside banks: the single sound is left out.
  std::vector<std::vector<uint8_t>> embedded = {bank.bytes};
  uint32_t tune = 60;
  for (const char* kind : {"voc", "xa", "wav8", "cmp", "apc"}) embedded.push_back(MemberClip(kind, "", tune++).bytes);
  for (const Clip& clip : others) {
    if (clip.audioType != "BNK") embedded.push_back(clip.bytes);
  }
  demo.files.push_back(DataFile(embedded));
  return demo;
}

std::string PlaylistText(const DemoSet& demo) {
  std::string text;
  for (const zpl::PlaylistLine& line : demo.items) text += zpl::FormatPlaylistLine(line, zpl::CdSettings{});
  return text;
}

}  // namespace kvl::demo
