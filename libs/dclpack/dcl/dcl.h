// The data compression library's implode and explode routines: one-pass LZ77
// compression with fixed prefix codes, driven by caller callbacks and a
// caller-supplied work area (no allocation, no state between calls).
//
// Stream: byte 0 is the literal mode (0 binary, 1 ASCII), byte 1 the
// dictionary size as a bit count (4, 5 or 6 for 1024, 2048, 4096 bytes), then
// an LSB-first bit stream of tokens ending with the end-of-stream length.
#pragma once

#include <cstddef>

namespace kvl::dcl {

// Fills buf with up to *size bytes (the callee may lower *size); returns the
// number of bytes stored, 0 at the end of the input.
using ReadFn = unsigned int (*)(char* buf, unsigned int* size, void* param);
// Takes *size bytes from buf.
using WriteFn = void (*)(char* buf, unsigned int* size, void* param);

inline constexpr unsigned int kBinary = 0;  // literals as 8 raw bits
inline constexpr unsigned int kAscii = 1;   // literals through the text code

inline constexpr size_t kImplodeWorkSize = 36312;
inline constexpr size_t kExplodeWorkSize = 12596;

enum Result : unsigned int {
  kNoError = 0,
  kInvalidDictSize = 1,
  kInvalidMode = 2,
  kBadData = 3,
  kAbort = 4,
};

// Compresses everything read_buf delivers. *type is kBinary or kAscii,
// *dsize 1024, 2048 or 4096. work_buf holds kImplodeWorkSize bytes.
unsigned int implode(ReadFn read_buf, WriteFn write_buf, char* work_buf, void* param,
                     unsigned int* type, unsigned int* dsize);

// Decompresses one stream. work_buf holds kExplodeWorkSize bytes. Output
// decoded before a fault in the data is still written; the fault is
// reported as kBadData (or kInvalidMode / kInvalidDictSize for the header).
unsigned int explode(ReadFn read_buf, WriteFn write_buf, char* work_buf, void* param);

}  // namespace kvl::dcl
