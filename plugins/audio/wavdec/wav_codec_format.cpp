#include "plugins/audio/wavdec/wav_codec_format.h"

#include "plugins/audio/frame/ima_adpcm.h"
#include "plugins/audio/frame/ms_adpcm.h"
#include "plugins/audio/wavdec/gsm_wav49.h"
#include "plugins/common/little_endian.h"

namespace kvl::wavdec {
namespace {

// The fields of a wave format record; the samples per block follow the
// extra-size field in the ADPCM and GSM records (0 when it is absent).
struct Record {
  uint16_t tag, channels;
  uint32_t rate, byte_rate;
  uint16_t block_align, bits, extra_size;
  uint32_t samples_per_block;
};

Record Read(std::span<const uint8_t> r) {
  const uint8_t* p = r.data();
  uint16_t extra = common::LoadLe16(p + 16);
  uint32_t per_block = extra >= 2 && r.size() >= 20 ? common::LoadLe16(p + 18) : 0;
  return {common::LoadLe16(p), common::LoadLe16(p + 2), common::LoadLe32(p + 4), common::LoadLe32(p + 8),
          common::LoadLe16(p + 12), common::LoadLe16(p + 14), extra, per_block};
}

WavCodecCheck Refuse(WavCodecRefusal why) { return {{}, false, why}; }

WavCodecCheck Accept(const Record& r, uint32_t block_bytes, uint32_t frames_per_block) {
  return {{r.tag, r.channels, r.rate, block_bytes, frames_per_block}, true, {}};
}

bool OneOrTwoChannels(const Record& r) { return r.channels == 1 || r.channels == 2; }

bool StandardRate(uint32_t rate) { return rate == 8000 || rate == 11025 || rate == 22050 || rate == 44100; }

// The standard rates with any extra data, other rates with exactly the
// samples-per-block field. The block must hold its samples: codes in
// groups of four, and no more samples than the block has codes for.
WavCodecCheck CheckIma(const Record& r) {
  if (!OneOrTwoChannels(r) || r.bits != 4 || r.extra_size < 2) return Refuse(WavCodecRefusal::kNotSupported);
  if (!StandardRate(r.rate) && r.extra_size != 2) return Refuse(WavCodecRefusal::kNotSupported);
  uint32_t n = r.samples_per_block;
  bool grouped = n != 0 && ((n - 1) & 3) == 0;
  bool filled = ((n - 1) / 2 + 4) * r.channels >= r.block_align;
  if (!grouped || !filled || n > audio::ImaWavBlockCapacity(r.block_align, r.channels)) {
    return Refuse(WavCodecRefusal::kCannotOpen);
  }
  return Accept(r, r.block_align, n);
}

// The standard rates with any extra data, other rates with exactly the
// samples per block and seven coefficient pairs. The block must hold its
// samples.
WavCodecCheck CheckMsAdpcm(const Record& r) {
  if (!OneOrTwoChannels(r) || r.bits != 4) return Refuse(WavCodecRefusal::kNotSupported);
  if (!StandardRate(r.rate) && r.extra_size != 32) return Refuse(WavCodecRefusal::kNotSupported);
  uint32_t n = r.samples_per_block;
  if (n < 2 || n > audio::MsAdpcmBlockCapacity(r.block_align, r.channels)) {
    return Refuse(WavCodecRefusal::kCannotOpen);
  }
  return Accept(r, r.block_align, n);
}

// One byte per sample at the standard rates, whatever the block align
// (above 0) says; a record that states 16 bits is taken for a PCM
// conversion that cannot be opened.
WavCodecCheck CheckG711(const Record& r) {
  if (!OneOrTwoChannels(r) || !StandardRate(r.rate) || r.block_align == 0) {
    return Refuse(WavCodecRefusal::kNotSupported);
  }
  if (r.bits == 16) return Refuse(WavCodecRefusal::kCannotOpen);
  if (r.bits != 8) return Refuse(WavCodecRefusal::kNotSupported);
  return Accept(r, 1, 1);
}

// Mono 65-byte blocks of 320 samples, with the byte rate that follows
// from the sample rate.
WavCodecCheck CheckGsm(const Record& r) {
  bool ok = r.channels == 1 && r.bits == 0 && r.block_align == kGsmBlockBytes && r.extra_size >= 2 &&
            r.samples_per_block == kGsmBlockFrames &&
            r.byte_rate == uint32_t(uint64_t(r.rate) * kGsmBlockBytes / kGsmBlockFrames);
  if (!ok) return Refuse(WavCodecRefusal::kNotSupported);
  return Accept(r, kGsmBlockBytes, kGsmBlockFrames);
}

}  // namespace

bool NativeCodecAvailable(uint16_t tag) {
  switch (tag) {
    case kWaveMsAdpcmTag:
    case kWaveALawTag:
    case kWaveMuLawTag:
    case kWaveImaAdpcmTag:
    case kWaveGsm610Tag:
      return true;
    default:
      return false;
  }
}

WavCodecCheck CheckWavCodecFormat(std::span<const uint8_t> format_record) {
  if (format_record.size() < 18) return Refuse(WavCodecRefusal::kNotSupported);
  Record r = Read(format_record);
  switch (r.tag) {
    case kWaveImaAdpcmTag:
      return CheckIma(r);
    case kWaveMsAdpcmTag:
      return CheckMsAdpcm(r);
    case kWaveALawTag:
    case kWaveMuLawTag:
      return CheckG711(r);
    case kWaveGsm610Tag:
      return CheckGsm(r);
    default:
      return Refuse(WavCodecRefusal::kNotSupported);
  }
}

}  // namespace kvl::wavdec
