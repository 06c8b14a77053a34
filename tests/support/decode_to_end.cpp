/*
 * Calls the decoder repeatedly with one reused buffer, appending each call's output until a 0
 * return, and flags calls that overflow the buffer or split a frame.
 */
#include "tests/support/decode_to_end.h"

#include <gtest/gtest.h>

namespace kvl::test {

std::vector<uint8_t> DecodeToEnd(uint32_t block, const DecodeCall& decode, uint32_t frameBytes) {
  std::vector<uint8_t> all, out(block);
  for (int calls = 0; calls < 10000000; ++calls) {
    uint32_t n = decode(out.data(), block);
    if (n == 0) return all;
    if (n > block) {
      ADD_FAILURE() << "a call wrote " << n << " bytes into a buffer of " << block;
      return all;
    }
    // With 4-byte frames, a return of 6 fails this check but its bytes are still kept.
    EXPECT_EQ(n % frameBytes, 0u) << "a call wrote part of a frame";
    all.insert(all.end(), out.begin(), out.begin() + n);
  }
  ADD_FAILURE() << "the decoder did not end";
  return all;
}

}  // namespace kvl::test
