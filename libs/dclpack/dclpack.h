// One-call buffer compression over implode/explode (binary literals, 1024-byte
// dictionary). The data carries no header of its own: it is the bare implode
// stream. Both calls end the process with exit status 1 when their output
// would not fit (see transfer.h).
#pragma once

#include <cstdint>

namespace kvl::dclpack {

inline constexpr unsigned kWorkAreaSize = 36312;
inline constexpr char kKey[] = "KVLDCL";
static_assert(sizeof kKey == 7);

// Compresses source into destination, whose capacity is source_length.
// Returns 0 with *compressed_length set, or -1 when out of memory.
int Compress(void* destination, uint32_t* compressed_length, const void* source, uint32_t source_length);

// *length: the destination's capacity on entry, the bytes produced on return.
// Returns 0, or -1 when out of memory (nothing stored). Corrupt input yields
// what could be decoded before the fault.
int Uncompress(void* destination, uint32_t* length, const void* source, uint32_t source_length);

// Copies the six-character identification text and its zero; returns 1.
int GetKey(char* buffer);

}  // namespace kvl::dclpack
