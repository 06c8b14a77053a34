/*
 * Builds Cryo APC files. ApcHeaderBytes lays out the 32-byte header: the magic, up to 4 version
 * characters, samples per channel, the rate, two initial samples and a stereo flag. MakeApcFile
 * appends coded bytes the caller supplies. EncodeApcFile first IMA-encodes interleaved samples.
 */
#include "tools/testgen/apc_file.h"

#include <algorithm>
#include <cstring>

#include "plugins/common/little_endian.h"
#include "tools/testgen/ima_encoder.h"

namespace kvl::testgen {

std::vector<uint8_t> ApcHeaderBytes(const ApcFileSpec& wanted, uint32_t samples) {
  std::vector<uint8_t> header(32);
  std::memcpy(&header[0], "CRYO_APC", 8);
  // Unused version bytes stay zero.
  std::memcpy(&header[8], wanted.version, std::min<size_t>(4, std::strlen(wanted.version)));
  common::StoreLe32(&header[12], wanted.samples.value_or(samples));
  common::StoreLe32(&header[16], wanted.sample_rate);
  common::StoreLe32(&header[20], uint32_t(wanted.initial[0]));
  common::StoreLe32(&header[24], uint32_t(wanted.initial[1]));
  common::StoreLe32(&header[28], wanted.channels == 2 ? 1 : 0);
  return header;
}

std::vector<uint8_t> MakeApcFile(const ApcFileSpec& wanted, std::span<const uint8_t> coded) {
  // Mono packs two samples per byte and stereo one frame per byte, so 100 bytes count as 200 or
  // 100 samples.
  uint32_t samples = uint32_t(wanted.channels == 2 ? coded.size() : coded.size() * 2);
  std::vector<uint8_t> file = ApcHeaderBytes(wanted, samples);
  file.insert(file.end(), coded.begin(), coded.end());
  return file;
}

std::vector<uint8_t> EncodeApcFile(const ApcFileSpec& wanted, std::span<const int16_t> samples) {
  std::vector<uint8_t> coded = wanted.channels == 2
                                   ? EncodeImaStereoHighLeft(samples, wanted.initial[0], wanted.initial[1])
                                   : EncodeImaMono(samples, false, wanted.initial[0]);
  // Interleaved samples are divided by the channel count to give the per-channel figure.
  std::vector<uint8_t> file = ApcHeaderBytes(wanted, uint32_t(samples.size() / wanted.channels));
  file.insert(file.end(), coded.begin(), coded.end());
  return file;
}

}  // namespace kvl::testgen
