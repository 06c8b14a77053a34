// The inner loops that look for candidate positions of the ID strings in a
// block, one per instruction set. Each tests many window positions per
// step against the same tables (CandidateTables) and reports every
// position whose window may start an ID string; the caller compares the
// strings there. Kept free of the standard library, because the SIMD loops
// are compiled for instruction sets the rest of the program must not use.
// Platform-free.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kvl::scan {

// Up to eight buckets of ID strings; each string is represented by a window
// of up to three of its bytes. Bit b of a table entry says that some string
// of bucket b allows that value in that window slot.
struct CandidateTables {
  static constexpr int kSlots = 3;
  uint8_t lowNibble[kSlots][16];   // by the low four bits of the byte
  uint8_t highNibble[kSlots][16];  // by the high four bits
  uint8_t byte[kSlots][256];       // lowNibble & highNibble for every byte
};

// Called with the window position and the buckets whose strings may have
// their window there (never 0).
using CandidateFound = void (*)(void* context, size_t position, unsigned buckets);

// Each loop tests window positions from 0 on while a whole step of them
// can be read (it reads kSlots - 1 bytes past the last position it tests)
// and returns the first position it left untested.
size_t FindCandidatesSsse3(const CandidateTables& tables, const uint8_t* data, size_t size,
                           CandidateFound found, void* context);
size_t FindCandidatesAvx2(const CandidateTables& tables, const uint8_t* data, size_t size,
                          CandidateFound found, void* context);

}  // namespace kvl::scan
