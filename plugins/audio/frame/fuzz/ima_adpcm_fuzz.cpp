// The IMA ADPCM layouts on arbitrary bytes from an arbitrary channel state:
// each must give the samples of the single step applied code by code. The
// first nine bytes pick the options and the starting sample and step index.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugins/audio/frame/ima_adpcm.h"
#include "plugins/common/little_endian.h"

using namespace kvl::audio;

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  ImaOptions options{bool(data[0] & 1), bool(data[0] & 2)};
  ImaChannel start{int32_t(data[0] >> 2) % (kImaMaxStepIndex + 1), int32_t(kvl::common::LoadLe32(data + 1))};
  ImaChannel right_start{int32_t(data[0] >> 3) % (kImaMaxStepIndex + 1), int32_t(kvl::common::LoadLe32(data + 5))};
  const uint8_t* codes = data + 9;
  size_t n = size - 9;
  std::vector<uint8_t> out(n * 4), out8(n * 2);

  ImaChannel a = start, b = start;
  DecodeImaMonoLowFirst16(a, codes, n, out.data(), options);
  for (size_t i = 0; i < n; ++i) {
    Check(kvl::common::LoadLe16(&out[4 * i]) == ImaPcm16(ImaStep(b, codes[i] & 15u, options)));
    Check(kvl::common::LoadLe16(&out[4 * i + 2]) == ImaPcm16(ImaStep(b, codes[i] >> 4, options)));
  }
  Check(a.sample == b.sample && a.step_index == b.step_index);

  a = start, b = start;
  DecodeImaMonoLowFirst8(a, codes, n, out8.data(), options);
  for (size_t i = 0; i < n; ++i) {
    Check(out8[2 * i] == ImaPcm8(ImaStep(b, codes[i] & 15u, options)));
    Check(out8[2 * i + 1] == ImaPcm8(ImaStep(b, codes[i] >> 4, options)));
  }

  a = start, b = start;
  DecodeImaMonoHighFirst16(a, codes, n, out.data(), options);
  for (size_t i = 0; i < n; ++i) {
    Check(kvl::common::LoadLe16(&out[4 * i]) == ImaPcm16(ImaStep(b, codes[i] >> 4, options)));
    Check(kvl::common::LoadLe16(&out[4 * i + 2]) == ImaPcm16(ImaStep(b, codes[i] & 15u, options)));
  }

  ImaChannel pair[2] = {start, right_start}, left = start, right = right_start;
  DecodeImaStereoHighLeft16(pair, codes, n, out.data(), options);
  for (size_t i = 0; i < n; ++i) {
    Check(kvl::common::LoadLe16(&out[4 * i]) == ImaPcm16(ImaStep(left, codes[i] >> 4, options)));
    Check(kvl::common::LoadLe16(&out[4 * i + 2]) == ImaPcm16(ImaStep(right, codes[i] & 15u, options)));
  }
  Check(pair[0].step_index >= 0 && pair[0].step_index <= kImaMaxStepIndex);
  return 0;
}
