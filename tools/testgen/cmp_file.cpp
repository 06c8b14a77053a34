/*
 * Assembles a CMP test file around coded bytes; EncodeCmpFile supplies those bytes from the IMA
 * encoder.
 */
#include "tools/testgen/cmp_file.h"

#include "plugins/common/little_endian.h"
#include "tools/testgen/ima_encoder.h"

namespace kvl::testgen {

std::vector<uint8_t> MakeCmpFile(const CmpFileSpec& wanted, std::span<const uint8_t> coded) {
  std::vector<uint8_t> file(kCmpFileDataStart);
  file[0] = 'F', file[1] = 'C', file[2] = 'M', file[3] = 'P';
  common::StoreLe32(&file[8], wanted.sample_rate);
  common::StoreLe16(&file[12], wanted.bits);
  for (uint32_t i = 14; i < kCmpFileDataStart; ++i) file[i] = uint8_t(0xA0 + i);  // after-header values
  file.insert(file.end(), coded.begin(), coded.end());
  for (uint8_t i = 0; i < 17; ++i) file.push_back(uint8_t(0x30 + i));
  // Written last because it counts every byte after the 14-byte header, tail included: with 100
  // coded bytes the file is 186 bytes and the field is 172.
  common::StoreLe32(&file[4], uint32_t(file.size() - 14));
  return file;
}

std::vector<uint8_t> EncodeCmpFile(const CmpFileSpec& wanted, std::span<const int16_t> samples) {
  return MakeCmpFile(wanted, EncodeImaMono(samples, true));
}

}  // namespace kvl::testgen
