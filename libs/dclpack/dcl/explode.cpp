// Decompression: table-driven decoding of the fixed codes into a window that
// keeps the last 4096 bytes for matches and goes to the write callback in
// blocks of at least 4096 bytes.
#include <cstring>

#include "libs/dclpack/dcl/code_tables.h"
#include "libs/dclpack/dcl/dcl.h"
#include "libs/dclpack/dcl/work_area.h"

namespace kvl::dcl {
namespace {

using namespace tables;

// This is the largest dictionary: with dict_bits 6 the farthest distance is (63 << 6) + 63 + 1 =
// 4096.
constexpr unsigned kHistory = 4096;
// The window is flushed once out reaches 8192. Its 8710 bytes let a 518-byte match that starts at
// 8191 still fit.
constexpr unsigned kFlushAt = 2 * kHistory;
constexpr unsigned kInputSize = 2048;

struct ExplodeState {
  ReadFn read;
  WriteFn write;
  void* param;
  uint64_t bits;        // next input bits, first bit lowest
  unsigned count;       // valid bits in `bits`
  unsigned in_pos;
  unsigned in_end;
  bool in_eof;
  // out starts at kHistory, so [0, kHistory) always holds earlier output for matches.
  unsigned out;         // next free byte of window; [kHistory, out) not yet written
  // history caps distances, so no match can reach before the first byte produced.
  unsigned history;     // bytes produced, up to kHistory
  uint8_t window[kFlushAt + kMaxMatch];
  uint8_t input[kInputSize];
};
static_assert(FitsWorkArea<ExplodeState>(kExplodeWorkSize));

void Refill(ExplodeState& s) {
  // Stopping above 56 bits keeps at most 64 bits. The longest token is 30 bits (1 flag + 7 length
  // + 8 extra + 8 distance + 6 low), so a single refill per token is enough.
  while (s.count <= 56) {
    if (s.in_pos == s.in_end) {
      if (s.in_eof) return;
      unsigned size = kInputSize;
      unsigned got = s.read(reinterpret_cast<char*>(s.input), &size, s.param);
      if (got == 0) {
        s.in_eof = true;
        return;
      }
      s.in_pos = 0;
      // got is clamped in case the callback reports more than the buffer holds.
      s.in_end = got < kInputSize ? got : kInputSize;
    }
    s.bits |= uint64_t(s.input[s.in_pos++]) << s.count;
    s.count += 8;
  }
}

// Takes n raw bits; false when the input has ended.
bool Take(ExplodeState& s, unsigned n, unsigned& value) {
  if (s.count < n) return false;
  // n is at most 8 here. A count of 0 (no extra bits) gives a mask of 0 and a value of 0.
  value = unsigned(s.bits & ((1u << n) - 1));
  s.bits >>= n;
  s.count -= n;
  return true;
}

template <size_t N>
bool Decode(ExplodeState& s, const std::array<DecodeEntry, N>& table, unsigned& symbol) {
  // Codes shorter than the table's bits fill every entry that shares their low bits. An entry
  // longer than count means the input ended inside a code.
  DecodeEntry e = table[s.bits & (N - 1)];
  if (e.length > s.count) return false;
  symbol = e.symbol;
  s.bits >>= e.length;
  s.count -= e.length;
  return true;
}

void WritePending(ExplodeState& s) {
  if (s.out == kHistory) return;
  unsigned size = s.out - kHistory;
  s.write(reinterpret_cast<char*>(s.window + kHistory), &size, s.param);
}

// Writes out what is pending and keeps the last kHistory bytes.
void Flush(ExplodeState& s) {
  WritePending(s);
  // Example: with out at 8200, the bytes [4104, 8200) move to [0, 4096).
  std::memmove(s.window, s.window + s.out - kHistory, kHistory);
  s.out = kHistory;
}

void Produce(ExplodeState& s, unsigned length) {
  s.history = s.history + length < kHistory ? s.history + length : kHistory;
  // Flushing only at or past 8192 means each write, except the last one, is at least 4096 bytes.
  if (s.out >= kFlushAt) Flush(s);
}

unsigned ReadHeader(ExplodeState& s, unsigned& dict_bits, bool& ascii) {
  unsigned type = 0;
  Refill(s);
  // A stream shorter than its two header bytes is reported as kBadData.
  if (!Take(s, 8, type) || !Take(s, 8, dict_bits)) return kBadData;
  if (type != kBinary && type != kAscii) return kInvalidMode;
  if (dict_bits < 4 || dict_bits > 6) return kInvalidDictSize;
  ascii = type == kAscii;
  return kNoError;
}

unsigned DecodeLiteral(ExplodeState& s, bool ascii) {
  unsigned c = 0;
  bool ok = ascii ? Decode(s, kLiteralDecoder, c) : Take(s, 8, c);
  if (!ok) return kBadData;
  s.window[s.out++] = uint8_t(c);
  Produce(s, 1);
  return kNoError;
}

// kAbort here means the end-of-stream code.
unsigned DecodeMatch(ExplodeState& s, unsigned dict_bits) {
  unsigned sym = 0, extra = 0, dist_sym = 0, low = 0;
  if (!Decode(s, kLengthDecoder, sym) || !Take(s, kLengthExtra[sym], extra)) return kBadData;
  // Symbol 15 gives 264 plus 8 extra bits, up to 519, the end-of-stream length.
  unsigned length = kLengthBase[sym] + extra;
  if (length == kEndOfStream) return kAbort;
  // A match of length 2 takes only 2 low bits, so its distance is at most 64 << 2 = 256.
  unsigned low_bits = length == kMinMatch ? kShortMatchLowBits : dict_bits;
  if (!Decode(s, kDistanceDecoder, dist_sym) || !Take(s, low_bits, low)) return kBadData;
  // Example: dist_sym 3, low_bits 6 and low 5 give 3 * 64 + 5 + 1 = 198.
  unsigned distance = (dist_sym << low_bits) + low + 1;
  if (distance > s.history) return kBadData;
  const uint8_t* from = s.window + s.out - distance;
  uint8_t* to = s.window + s.out;
  if (distance >= length) {
    std::memcpy(to, from, length);
  } else {
    for (unsigned i = 0; i < length; ++i) to[i] = from[i];
  }
  s.out += length;
  Produce(s, length);
  return kNoError;
}

unsigned Decompress(ExplodeState& s) {
  unsigned dict_bits = 0;
  bool ascii = false;
  if (unsigned r = ReadHeader(s, dict_bits, ascii); r != kNoError) return r;
  for (;;) {
    Refill(s);
    unsigned flag = 0;
    if (!Take(s, 1, flag)) return kBadData;
    unsigned r = flag == 0 ? DecodeLiteral(s, ascii) : DecodeMatch(s, dict_bits);
    // The end-of-stream code ends decoding with success.
    if (r == kAbort) return kNoError;
    if (r != kNoError) return r;
  }
}

}  // namespace

unsigned int explode(ReadFn read_buf, WriteFn write_buf, char* work_buf, void* param) {
  ExplodeState& s = *PlaceState<ExplodeState>(work_buf);
  s.read = read_buf;
  s.write = write_buf;
  s.param = param;
  s.bits = 0;
  s.count = 0;
  s.in_pos = s.in_end = 0;
  s.in_eof = false;
  s.out = kHistory;
  s.history = 0;
  unsigned result = Decompress(s);
  // Output decoded before an error is still written, whatever the result.
  WritePending(s);
  return result;
}

}  // namespace kvl::dcl
