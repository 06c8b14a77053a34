/*
 * Builds MGI test files. Each section's ADPCM samples are encoded into a body, and its PCM samples
 * are appended after them. The bodies are laid out after the header, the filler and a table of
 * descriptors giving each body's offset, index and decoded size, closed by an end marker.
 * MakeMgiFromStereo cuts the input into one-second sections for MakeMgiFile.
 */
#include "tools/testgen/mgi_file.h"

#include <algorithm>

#include "plugins/common/little_endian.h"
#include "tools/testgen/ea_paired_encoder.h"

namespace kvl::testgen {
namespace {

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[4];
  common::StoreLe32(bytes, value);
  out.insert(out.end(), bytes, bytes + 4);
}

void PutSamples(std::vector<uint8_t>& out, const std::vector<int16_t>& samples) {
  for (int16_t s : samples) {
    out.push_back(uint8_t(uint16_t(s)));
    out.push_back(uint8_t(uint16_t(s) >> 8));
  }
}

}  // namespace

MgiFile MakeMgiFile(const MgiFileSpec& form) {
  MgiFile file;
  std::vector<std::vector<uint8_t>> bodies;
  std::vector<uint32_t> decoded;
  for (const MgiSectionSpec& section : form.sections) {
    std::vector<uint8_t> body = EncodeEaPaired(section.adpcm, 2, false);
    uint32_t blocks = uint32_t(body.size() / 30);
    PutSamples(body, section.pcm);
    // Decoded size in bytes is 112 per 30-byte block plus two per PCM sample. For example, 2
    // blocks and 200 PCM samples give 424.
    decoded.push_back(blocks * 112 + uint32_t(section.pcm.size() * 2));
    bodies.push_back(std::move(body));
  }
  std::vector<uint8_t>& out = file.bytes;
  out = {0x8F, 0xC2, 0x35, 0x3F};
  Put32(out, form.unknown1);
  Put32(out, form.bound_a);
  Put32(out, form.unknown2);
  Put32(out, form.bound_b);
  out.insert(out.end(), form.filler.begin(), form.filler.end());
  file.table_position = uint32_t(out.size());
  uint32_t count = uint32_t(form.sections.size() + 1);
  // Bodies start after the count word and a 12-byte entry for every section plus the end marker.
  // With the table at 20 and two sections, the first body starts at 20+4+36=60.
  uint32_t start = file.table_position + 4 + 12 * count;
  Put32(out, count);
  for (size_t i = 0; i < bodies.size(); ++i) {
    file.starts.push_back(start);
    Put32(out, start);
    Put32(out, form.sections[i].index);
    Put32(out, decoded[i]);
    start += uint32_t(bodies[i].size());
  }
  file.audio_end = start;
  Put32(out, start);
  Put32(out, form.last_index);
  Put32(out, form.last_size);
  for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
  out.insert(out.end(), form.trailer.begin(), form.trailer.end());
  return file;
}

std::vector<uint8_t> MakeMgiFromStereo(std::span<const int16_t> stereo) {
  MgiFileSpec form;
  const size_t second = 22050 * 2, tail = 100 * 2;
  for (size_t at = 0; at < stereo.size(); at += second) {
    size_t n = std::min(second, stereo.size() - at);
    // The ADPCM part is a whole multiple of 56 samples and leaves at least 200 samples as PCM. For
    // example, n=44100 gives 43900/56*56=43848 coded samples and 252 PCM. A slice of 200 samples
    // or fewer is all PCM.
    size_t coded = n > tail ? (n - tail) / 56 * 56 : 0;
    form.sections.push_back({std::vector<int16_t>(stereo.begin() + at, stereo.begin() + at + coded),
                             std::vector<int16_t>(stereo.begin() + at + coded, stereo.begin() + at + n),
                             uint32_t(form.sections.size())});
  }
  return MakeMgiFile(form).bytes;
}

}  // namespace kvl::testgen
