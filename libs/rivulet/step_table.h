#pragma once

#include <cstdint>

namespace kvl::rivulet {

// The 65536 16-bit step values a block's fillers pick from, indexed
// -32768 ... 32767. Each block rewrites only the entries -2^p ... 2^p - 1;
// the others keep what earlier blocks left there (zero at first).
class StepTable {
 public:
  explicit StepTable(int16_t* storage) : middle_(storage + 32768) {}

  // table[i] = i * v truncated to 16 bits, for -2^p <= i < 2^p.
  void Build(int p, uint32_t v) {
    int32_t count = int32_t(1) << p;
    uint32_t up = 0;
    uint32_t down = 0;
    for (int32_t i = 0; i < count; ++i) {
      middle_[i] = int16_t(up);
      down -= v;
      middle_[-i - 1] = int16_t(down);
      up += v;
    }
  }

  const int16_t* middle() const { return middle_; }

 private:
  int16_t* middle_;
};

}  // namespace kvl::rivulet
