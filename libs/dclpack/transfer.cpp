/*
 * Adapters between caller-supplied buffers and a compression routine that pulls and pushes data
 * through callbacks. A Transfer record tracks both positions. ReadSource clamps each request to
 * what is left and returns 0 at the end. WriteDestination copies in each block of output.
 */
#include "libs/dclpack/transfer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kvl::dclpack {

unsigned int ReadSource(char* buf, unsigned int* size, void* transfer) {
  auto& t = *static_cast<Transfer*>(transfer);
  if (t.source_left == 0) return 0;
  if (*size > t.source_left) *size = t.source_left;
  std::memcpy(buf, t.source + t.read_offset, *size);
  t.read_offset += *size;
  t.source_left -= *size;
  return *size;
}

void WriteDestination(char* buf, unsigned int* size, void* transfer) {
  auto& t = *static_cast<Transfer*>(transfer);
  // Widening to 64 bits keeps written + size from wrapping past the capacity check.
  if (uint64_t(t.written) + *size > t.capacity) {
    std::puts(kOverflowMessage);
    std::exit(1);
  }
  std::memcpy(t.destination + t.write_offset, buf, *size);
  t.write_offset += *size;
  t.written += *size;
}

}  // namespace kvl::dclpack
