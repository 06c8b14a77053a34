/*
 * Builds Electronic Arts test sounds. PtHeaderBytes writes the header, EncodePtData the paired
 * ADPCM, and MakeEasFile and MakeBank join the two. Both builders first call PtHeaderBytes with
 * zero frames and position only to learn its size, which depends on the spec but not on those two
 * values, then call it again with the real ones. MakeBankHolder places given blobs, such as banks,
 * in a larger file.
 */
#include "tools/testgen/bnk_file.h"

#include "plugins/common/little_endian.h"
#include "tools/testgen/ea_paired_encoder.h"

namespace kvl::testgen {
namespace {

// A sub-header field is six bytes: the tag, a length byte of 4, then the value big-endian.
void PutBe(std::vector<uint8_t>& out, uint8_t tag, uint32_t value) {
  out.insert(out.end(), {tag, 4, uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)});
}

void PutLe32(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[4];
  common::StoreLe32(bytes, value);
  out.insert(out.end(), bytes, bytes + 4);
}

// Only whole frames are counted; a trailing partial frame of interleaved samples is not.
uint32_t Frames(const PtSoundSpec& sound) { return uint32_t(sound.samples.size() / sound.channels); }

}  // namespace

std::vector<uint8_t> PtHeaderBytes(const PtSoundSpec& sound, uint32_t frames, uint32_t data_position) {
  std::vector<uint8_t> out = {'P', 'T', 0, 0};
  out.insert(out.end(), {0x06, 0x01, 0x65});  // a tag of another kind, skipped
  out.push_back(0xFD);
  PutBe(out, 0x82, sound.channels);
  PutBe(out, 0x83, sound.compression);
  if (sound.sample_rate != 22050) PutBe(out, 0x84, sound.sample_rate);
  PutBe(out, 0x85, frames);
  PutBe(out, 0x88, data_position);
  out.insert(out.end(), {0x8A, 0x01, 0x00});
  out.push_back(0xFF);
  return out;
}

std::vector<uint8_t> EncodePtData(const PtSoundSpec& sound) {
  return EncodeEaPaired(sound.samples, sound.channels, true);
}

std::vector<uint8_t> MakeEasFile(const PtSoundSpec& sound) {
  // The header is measured with placeholder values so the data position can point just past it; at
  // 22050 Hz the header is 36 bytes, so the data starts at 36.
  uint32_t header = uint32_t(PtHeaderBytes(sound, 0, 0).size());
  std::vector<uint8_t> out = PtHeaderBytes(sound, Frames(sound), header);
  std::vector<uint8_t> data = EncodePtData(sound);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

BnkBank MakeBank(const std::vector<std::optional<PtSoundSpec>>& slots) {
  BnkBank bank;
  std::vector<uint8_t>& out = bank.bytes;
  out = {'B', 'N', 'K', 'l', 0x04, 0x00};
  out.push_back(uint8_t(slots.size()));
  out.push_back(uint8_t(slots.size() >> 8));
  PutLe32(out, 0);
  uint32_t table = uint32_t(out.size());
  // For two present 22050 Hz slots the table is at 12, the headers at 20 and 56 (36 bytes each)
  // and the data at 92; the table entries are 20 - 12 = 8 and 56 - 16 = 40.
  uint32_t headers = table + 4 * uint32_t(slots.size());
  uint32_t data = headers;
  for (const auto& slot : slots) {
    if (slot) data += uint32_t(PtHeaderBytes(*slot, 0, 0).size());
  }
  std::vector<uint8_t> header_bytes, data_bytes;
  for (size_t i = 0; i < slots.size(); ++i) {
    // An empty slot writes entry 0 and adds no offset to bank.headers.
    if (!slots[i]) {
      PutLe32(out, 0);
      continue;
    }
    uint32_t at = headers + uint32_t(header_bytes.size());
    bank.headers.push_back(at);
    PutLe32(out, at - (table + 4 * uint32_t(i)));
    std::vector<uint8_t> sound_data = EncodePtData(*slots[i]);
    std::vector<uint8_t> header = PtHeaderBytes(*slots[i], Frames(*slots[i]), data + uint32_t(data_bytes.size()));
    header_bytes.insert(header_bytes.end(), header.begin(), header.end());
    data_bytes.insert(data_bytes.end(), sound_data.begin(), sound_data.end());
  }
  out.insert(out.end(), header_bytes.begin(), header_bytes.end());
  out.insert(out.end(), data_bytes.begin(), data_bytes.end());
  return bank;
}

std::vector<uint8_t> MakeBankHolder(std::vector<HeldMember>& members) {
  std::vector<uint8_t> out = {'A', 'R', 'C', 'V'};
  PutLe32(out, uint32_t(members.size()));
  size_t directory = out.size();
  out.resize(out.size() + 8 * members.size());
  for (size_t i = 0; i < members.size(); ++i) {
    // The filler is 37, 48, 59, ... bytes. With two members the directory ends at 24, so member 0
    // starts at 61, and member 1 starts 48 bytes after member 0 ends.
    out.insert(out.end(), 37 + 11 * i, uint8_t(0x5A));  // filler of uneven length
    members[i].offset = uint32_t(out.size());
    common::StoreLe32(&out[directory + 8 * i], members[i].offset);
    common::StoreLe32(&out[directory + 8 * i + 4], uint32_t(members[i].bytes.size()));
    out.insert(out.end(), members[i].bytes.begin(), members[i].bytes.end());
  }
  return out;
}

}  // namespace kvl::testgen
