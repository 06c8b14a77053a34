// The loop every decoder test runs: call a decoder with a buffer of one
// size until it returns 0, and keep what it produced.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kvl::test {

// One call of a decoder: fills `out` with at most `size` bytes and returns
// how many it wrote, 0 at the end of the item.
using DecodeCall = std::function<uint32_t(uint8_t* out, uint32_t size)>;

// Calls `decode` with a `block`-byte buffer until it returns 0 and returns
// everything it wrote. Every call must fit the buffer and hand over whole
// frames of `frameBytes`; a decoder that never ends fails the test after
// ten million calls.
std::vector<uint8_t> DecodeToEnd(uint32_t block, const DecodeCall& decode, uint32_t frameBytes = 1);

}  // namespace kvl::test
