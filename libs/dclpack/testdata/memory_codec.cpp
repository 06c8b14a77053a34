/*
 * Runs implode or explode between a span and a vector. A Streams record is passed as the routines'
 * opaque parameter and carries the input position, the options and the result, so Read and Write
 * share one state per call. WithWorkArea allocates the work block, starts the area misalign bytes
 * into it, builds Streams and stores the routine's return code in the result.
 */
#include "libs/dclpack/testdata/memory_codec.h"

#include <algorithm>
#include <memory>

#include "libs/dclpack/dcl/dcl.h"

namespace kvl::dcl::sample {
namespace {

struct Streams {
  std::span<const uint8_t> input;
  size_t read_pos = 0;
  const CodecOptions* options;
  CodecResult* out;
};

unsigned int Read(char* buf, unsigned int* size, void* param) {
  auto& s = *static_cast<Streams*>(param);
  // Hands out the smallest of the request, what is left and read_chunk. Asking for 4096 with 10
  // left and read_chunk 3 gives 3; once the input is used up it gives 0.
  size_t n = std::min({size_t(*size), s.input.size() - s.read_pos, s.options->read_chunk});
  std::copy_n(s.input.begin() + s.read_pos, n, buf);
  s.read_pos += n;
  *size = unsigned(n);
  return unsigned(n);
}

void Write(char* buf, unsigned int* size, void* param) {
  auto& s = *static_cast<Streams*>(param);
  // Bytes past capacity are dropped but still counted in offered. With capacity 10, 8 bytes kept
  // and a 5-byte block, it keeps 2 and adds 5.
  size_t room = s.options->capacity - std::min(s.options->capacity, s.out->bytes.size());
  size_t keep = std::min(size_t(*size), room);
  s.out->bytes.insert(s.out->bytes.end(), buf, buf + keep);
  s.out->offered += *size;
}

template <typename Run>
CodecResult WithWorkArea(size_t work_size, std::span<const uint8_t> input, const CodecOptions& options,
                         Run&& run) {
  // The misalign offset shifts the start of the area while its end stays at the end of the block.
  auto block = std::make_unique<char[]>(work_size + options.misalign);
  CodecResult out;
  Streams streams{input, 0, &options, &out};
  out.result = run(block.get() + options.misalign, &streams);
  return out;
}

}  // namespace

CodecResult ImplodeBuffer(std::span<const uint8_t> input, unsigned type, unsigned dict_size,
                          const CodecOptions& options) {
  return WithWorkArea(kImplodeWorkSize, input, options, [&](char* work, Streams* s) {
    return implode(Read, Write, work, s, &type, &dict_size);
  });
}

CodecResult ExplodeBuffer(std::span<const uint8_t> input, const CodecOptions& options) {
  return WithWorkArea(kExplodeWorkSize, input, options,
                      [&](char* work, Streams* s) { return explode(Read, Write, work, s); });
}

}  // namespace kvl::dcl::sample
