// The DLL's three exports: caller-cleanup calls under undecorated names (the
// module definition file names them).
#include <cstdint>

#ifndef _WIN32
#define __cdecl  // the one convention there is
#endif

#include "libs/dclpack/dclpack.h"

extern "C" {

int __cdecl Compress(void* destination, uint32_t* compressed_length, const void* source, uint32_t source_length) {
  return kvl::dclpack::Compress(destination, compressed_length, source, source_length);
}

int __cdecl Uncompress(void* destination, uint32_t* length, const void* source, uint32_t source_length) {
  return kvl::dclpack::Uncompress(destination, length, source, source_length);
}

int __cdecl GetKey(char* buffer) { return kvl::dclpack::GetKey(buffer); }

}  // extern "C"
