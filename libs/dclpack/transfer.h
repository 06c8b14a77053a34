// The record a Compress or Uncompress call hands to the compression routine
// as its user value, and the two callbacks that work on it.
#pragma once

#include <cstdint>

namespace kvl::dclpack {

struct Transfer {
  const uint8_t* source;
  uint8_t* destination;
  uint32_t read_offset;
  uint32_t write_offset;
  uint32_t source_left;
  uint32_t written;
  uint32_t capacity;
};

inline constexpr char kOverflowMessage[] = "Compressed data will overflow buffer. Increase size of buffer!";

// Hands out the next bytes of the source; 0 at its end.
unsigned int ReadSource(char* buf, unsigned int* size, void* transfer);

// Stores bytes into the destination. Output beyond the capacity prints the
// overflow message and ends the process with exit status 1: the caller
// promised a destination large enough, and the routine cannot be stopped.
void WriteDestination(char* buf, unsigned int* size, void* transfer);

}  // namespace kvl::dclpack
