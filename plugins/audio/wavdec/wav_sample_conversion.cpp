/*
 * Converts stored 24- and 32-bit integer and 32- and 64-bit float samples to little-endian 16-bit
 * PCM. DecodeConvertedWav reads whole input frames into a scratch buffer through ReadUpTo.
 * ConvertWavSamples then picks a loader by coding, and ConvertEach writes each result through
 * RoundTo16Bits or FloatTo16Bits.
 */
#include "plugins/audio/wavdec/wav_sample_conversion.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "plugins/audio/wavdec/wav_timing.h"
#include "plugins/common/little_endian.h"

namespace kvl::wavdec {
namespace {

// The 24 bits are shifted to the top of a 32-bit word and shifted back arithmetically, which
// spreads bit 23: bytes 00 00 80 give -8388608.
int64_t LoadLe24Signed(const uint8_t* p) {
  return int32_t((uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16) << 8) >> 8;
}

double LoadLeFloat32(const uint8_t* p) { return std::bit_cast<float>(common::LoadLe32(p)); }

double LoadLeFloat64(const uint8_t* p) {
  return std::bit_cast<double>(uint64_t(common::LoadLe32(p)) | uint64_t(common::LoadLe32(p + 4)) << 32);
}

template <class ToSample>
void ConvertEach(const uint8_t* in, size_t count, uint32_t width, uint8_t* out, ToSample to_sample) {
  for (size_t i = 0; i < count; ++i) common::StoreLe16(out + 2 * i, uint16_t(to_sample(in + i * width)));
}

// Reads until `count` bytes are in or a read gives nothing: a source that
// hands over less than asked must not split a frame.
uint32_t ReadUpTo(audio::ByteSource& source, uint8_t* out, uint32_t count) {
  uint32_t got = 0;
  while (got < count) {
    uint32_t n = source.Read(out + got, count - got);
    if (n == 0) break;
    got += n;
  }
  return got;
}

}  // namespace

int16_t RoundTo16Bits(int64_t value, unsigned shift) {
  // Adding half a step before the flooring shift rounds halves upward: with shift 8, 384 (1.5
  // steps) gives 2 and -384 gives -1, while 8388607 gives 32768, which the clamp limits to 32767.
  int64_t rounded = (value + (int64_t(1) << (shift - 1))) >> shift;
  return int16_t(std::clamp<int64_t>(rounded, INT16_MIN, INT16_MAX));
}

int16_t FloatTo16Bits(double value) {
  if (std::isnan(value)) return 0;
  double scaled = value * 32768.0;  // exact: a power of two
  // The limits are checked before the int conversion, so that conversion never sees a value out of
  // range; 0.99999 scales to about 32767.67 and gives 32767.
  if (scaled >= INT16_MAX) return INT16_MAX;
  if (scaled <= INT16_MIN) return INT16_MIN;
  // Rounded by comparing the exact fraction with one half: adding 0.5 first
  // could itself round (0.49999999999999994 + 0.5 gives 1.0).
  double whole = std::floor(scaled);
  return int16_t(int(whole) + (scaled - whole >= 0.5 ? 1 : 0));
}

uint32_t WavSampleBytes(WavSampleCoding coding) {
  switch (coding) {
    case WavSampleCoding::kInt24: return 3;
    case WavSampleCoding::kInt32: return 4;
    case WavSampleCoding::kFloat32: return 4;
    case WavSampleCoding::kFloat64: return 8;
  }
  // An unknown coding gives width 0, which DecodeConvertedWav refuses.
  return 0;
}

void ConvertWavSamples(WavSampleCoding coding, const uint8_t* in, size_t count, uint8_t* out) {
  const uint32_t width = WavSampleBytes(coding);
  switch (coding) {
    case WavSampleCoding::kInt24:
      ConvertEach(in, count, width, out, [](const uint8_t* p) { return RoundTo16Bits(LoadLe24Signed(p), 8); });
      break;
    case WavSampleCoding::kInt32:
      ConvertEach(in, count, width, out,
                  [](const uint8_t* p) { return RoundTo16Bits(int32_t(common::LoadLe32(p)), 16); });
      break;
    case WavSampleCoding::kFloat32:
      ConvertEach(in, count, width, out, [](const uint8_t* p) { return FloatTo16Bits(LoadLeFloat32(p)); });
      break;
    case WavSampleCoding::kFloat64:
      ConvertEach(in, count, width, out, [](const uint8_t* p) { return FloatTo16Bits(LoadLeFloat64(p)); });
      break;
  }
}

uint32_t DecodeConvertedWav(const WavConversion& conversion, audio::ByteSource& source, uint32_t& remaining,
                            std::span<uint8_t> scratch, uint8_t* out, uint32_t size) {
  const uint32_t frame = WavSampleBytes(conversion.coding) * conversion.channels;
  const uint32_t out_frame = 2u * conversion.channels;
  // Nothing is written when the coding is unknown or when the scratch buffer cannot hold one input
  // frame.
  if (frame == 0 || scratch.size() < frame) return 0;
  const uint32_t room = uint32_t(std::min<size_t>(scratch.size(), UINT32_MAX));
  uint32_t produced = 0;
  while (size - produced >= out_frame) {
    // These are the input bytes for the whole output frames left: stereo 24-bit with 4096 bytes of
    // room wants 1024 frames of 6 bytes, 6144 bytes, before the scratch size caps it.
    uint64_t wanted = uint64_t((size - produced) / out_frame) * frame;
    uint32_t n = WavPcmReadAmount(uint32_t(std::min<uint64_t>(wanted, room)), remaining, frame);
    if (n == 0) break;
    uint32_t got = ReadUpTo(source, scratch.data(), n);
    remaining -= got;
    uint32_t frames = got / frame;
    ConvertWavSamples(conversion.coding, scratch.data(), size_t(frames) * conversion.channels, out + produced);
    produced += frames * out_frame;
    // ReadUpTo already retries short reads, so getting less than asked means a read gave nothing,
    // and the loop stops instead of asking again.
    if (got < n) break;
  }
  return produced;
}

}  // namespace kvl::wavdec
