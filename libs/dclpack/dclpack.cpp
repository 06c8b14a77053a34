/*
 * Wraps implode and explode for whole buffers. Each call allocates one heap work area that fits
 * both routines and describes source and destination in a Transfer. It hands that Transfer to the
 * shared ReadSource and WriteDestination callbacks, runs the routine, frees the area and reports
 * the bytes written. Compress always uses binary literals with the 1024-byte dictionary.
 */
#include "libs/dclpack/dclpack.h"

#include <cstdlib>
#include <cstring>

#include "libs/dclpack/dcl/dcl.h"
#include "libs/dclpack/transfer.h"

namespace kvl::dclpack {
namespace {

// One work-area size serves both routines, so both calls allocate the same block.
static_assert(kWorkAreaSize >= dcl::kImplodeWorkSize && kWorkAreaSize >= dcl::kExplodeWorkSize);

Transfer MakeTransfer(void* destination, const void* source, uint32_t source_length, uint32_t capacity) {
  return {static_cast<const uint8_t*>(source), static_cast<uint8_t*>(destination), 0, 0, source_length, 0,
          capacity};
}

}  // namespace

int Compress(void* destination, uint32_t* compressed_length, const void* source, uint32_t source_length) {
  char* work = static_cast<char*>(std::malloc(kWorkAreaSize));
  if (work == nullptr) return -1;
  // The capacity equals source_length, so output larger than its input does not fit, for example
  // 5000 random bytes.
  Transfer t = MakeTransfer(destination, source, source_length, source_length);
  unsigned int type = dcl::kBinary;
  unsigned int dict_size = 1024;
  dcl::implode(ReadSource, WriteDestination, work, &t, &type, &dict_size);
  std::free(work);
  *compressed_length = t.written;
  return 0;
}

int Uncompress(void* destination, uint32_t* length, const void* source, uint32_t source_length) {
  char* work = static_cast<char*>(std::malloc(kWorkAreaSize));
  if (work == nullptr) return -1;
  Transfer t = MakeTransfer(destination, source, source_length, *length);
  dcl::explode(ReadSource, WriteDestination, work, &t);
  std::free(work);
  *length = t.written;
  return 0;
}

int GetKey(char* buffer) {
  std::memcpy(buffer, kKey, sizeof kKey);
  return 1;
}

}  // namespace kvl::dclpack
