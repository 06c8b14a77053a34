// Compression: hash-chain match search with one step of lazy evaluation;
// a match is coded only where it takes fewer bits than its literals.
#include "libs/dclpack/dcl/bit_writer.h"
#include "libs/dclpack/dcl/code_tables.h"
#include "libs/dclpack/dcl/dcl.h"
#include "libs/dclpack/dcl/match_window.h"
#include "libs/dclpack/dcl/work_area.h"

namespace kvl::dcl {
namespace {

using namespace tables;

constexpr unsigned kMaxChain = 64;
constexpr unsigned kGoodLength = 8;  // after a match this long, look less hard for a longer one
constexpr unsigned kLazyLimit = 32;  // a match this long is taken at once
constexpr unsigned kNiceLength = 64;  // a match this long ends the search

struct ImplodeState {
  ReadFn read;
  void* param;
  bool ascii;
  unsigned dict_bits;
  BitWriter out;
  MatchWindow window;
};
static_assert(FitsWorkArea<ImplodeState>(kImplodeWorkSize));

unsigned DictBits(unsigned dsize) {
  switch (dsize) {
    case 1024: return 4;
    case 2048: return 5;
    case 4096: return 6;
    default: return 0;
  }
}

unsigned LowBits(const ImplodeState& s, unsigned length) {
  return length == kMinMatch ? kShortMatchLowBits : s.dict_bits;
}

unsigned LiteralCost(const ImplodeState& s, uint8_t c) {
  return 1 + (s.ascii ? kLiteralLengths[c] : 8);
}

unsigned MatchCost(const ImplodeState& s, MatchWindow::Match m) {
  unsigned sym = kLengthSymbol[m.length];
  unsigned low = LowBits(s, m.length);
  return 1 + kLengthLengths[sym] + kLengthExtra[sym] + kDistanceLengths[(m.distance - 1) >> low] + low;
}

// Whether the match at p codes shorter than its bytes as literals. A match
// of 7 or more bytes always does (at most 30 bits against at least 5 a byte).
bool Worthwhile(const ImplodeState& s, unsigned p, MatchWindow::Match m) {
  if (m.length < kMinMatch) return false;
  if (m.length >= 7) return true;
  unsigned literals = 0;
  for (unsigned i = 0; i < m.length; ++i) literals += LiteralCost(s, s.window.At(p + i));
  return MatchCost(s, m) < literals;
}

void PutCode(BitWriter& out, Code c) { out.Put(c.bits, c.length); }

void EmitLiteral(ImplodeState& s, uint8_t c) {
  if (s.ascii) {
    s.out.Put(0, 1);
    PutCode(s.out, kLiteralCodes[c]);
  } else {
    s.out.Put(unsigned(c) << 1, 9);
  }
}

void EmitLength(ImplodeState& s, unsigned length) {
  unsigned sym = kLengthSymbol[length];
  s.out.Put(1, 1);
  PutCode(s.out, kLengthCodes[sym]);
  s.out.Put(length - kLengthBase[sym], kLengthExtra[sym]);
}

void EmitMatch(ImplodeState& s, MatchWindow::Match m) {
  EmitLength(s, m.length);
  unsigned low = LowBits(s, m.length);
  unsigned d = m.distance - 1;
  PutCode(s.out, kDistanceCodes[d >> low]);
  s.out.Put(d & ((1u << low) - 1), low);
}

// Codes the match starting at start, whose first `inserted` positions are
// already in the chains, and moves past it.
void TakeMatch(ImplodeState& s, unsigned start, unsigned inserted, MatchWindow::Match m) {
  EmitMatch(s, m);
  for (unsigned q = start + inserted; q < start + m.length; ++q) s.window.Insert(q);
  s.window.Advance(m.length - (s.window.pos() - start));
}

void Compress(ImplodeState& s) {
  auto read_more = [&s](uint8_t* buf, unsigned want) {
    unsigned size = want;
    unsigned got = s.read(reinterpret_cast<char*>(buf), &size, s.param);
    return got < want ? got : want;
  };
  MatchWindow& w = s.window;
  MatchWindow::Match pending;  // found at pos - 1, not yet coded
  bool has_pending = false;
  for (;;) {
    w.Refill(read_more);
    if (w.Available() == 0) break;
    unsigned p = w.pos();
    unsigned chain = has_pending && pending.length >= kGoodLength ? kMaxChain / 4 : kMaxChain;
    MatchWindow::Match here = w.Find(p, chain, kNiceLength);
    w.Insert(p);
    if (!Worthwhile(s, p, here)) here = {};
    if (has_pending && pending.length >= here.length && pending.length != 0) {
      has_pending = false;
      TakeMatch(s, p - 1, 2, pending);
      continue;
    }
    if (has_pending) EmitLiteral(s, w.At(p - 1));
    if (here.length >= kLazyLimit) {
      has_pending = false;
      TakeMatch(s, p, 1, here);
      continue;
    }
    has_pending = true;
    pending = here;
    w.Advance(1);
  }
  if (has_pending) EmitLiteral(s, w.At(w.pos() - 1));
  EmitLength(s, kEndOfStream);
}

}  // namespace

unsigned int implode(ReadFn read_buf, WriteFn write_buf, char* work_buf, void* param,
                     unsigned int* type, unsigned int* dsize) {
  if (dsize == nullptr || DictBits(*dsize) == 0) return kInvalidDictSize;
  if (type == nullptr || (*type != kBinary && *type != kAscii)) return kInvalidMode;
  ImplodeState& s = *PlaceState<ImplodeState>(work_buf);
  s.read = read_buf;
  s.param = param;
  s.ascii = *type == kAscii;
  s.dict_bits = DictBits(*dsize);
  s.out.Reset(write_buf, param);
  s.window.Reset(*dsize);
  s.out.Put(*type, 8);
  s.out.Put(s.dict_bits, 8);
  Compress(s);
  s.out.Finish();
  return kNoError;
}

}  // namespace kvl::dcl
