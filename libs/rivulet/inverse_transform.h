#pragma once

#include <cstddef>
#include <cstdint>

namespace kvl::rivulet {

// The inverse transform run over each decoded block, in chunks of rows,
// with the state that carries from chunk to chunk and block to block.
//
// The carried state is kept as separate first/second arrays per pass
// rather than interleaved pairs: pass 1 as two arrays of W/2 16-bit values
// (3W/2 - 2 words in all, as interleaved pairs would take), every later
// pass of width s as two arrays of s 32-bit values.
class InverseTransform {
 public:
  // Words of carried state plus scratch for `levels`; 0 when levels is 0.
  static size_t StorageWords(int levels);

  // `storage` holds StorageWords(levels) zeroed words, owned by the caller.
  InverseTransform(int levels, uint32_t* storage);

  // Transforms a block of `rows` rows of 2^levels values in place.
  void Run(int32_t* block, int rows);

  int chunk_rows() const { return chunk_rows_; }

 private:
  void RunChunk(int32_t* chunk, int rows);

  int levels_;
  int columns_;
  int chunk_rows_;
  int16_t* first_pass_r0_ = nullptr;   // W/2 values
  int16_t* first_pass_r1_ = nullptr;   // W/2 values
  int32_t* later_passes_ = nullptr;    // for s = W/4 ... 1: s r0 values, then s r1 values
  int32_t* scratch_ = nullptr;         // W values: pass 1's state widened
};

}  // namespace kvl::rivulet
