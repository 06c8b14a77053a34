/*
 * Compresses PCM through the Audio Compression Manager. OpenCompressor turns a PcmFormat into a
 * PCM WAVEFORMATEX and calls Open. Open gets the tag's format size, asks for a suggested target
 * format, opens a non-realtime stream, sizes the codec block and both buffers, and prepares one
 * stream header over those buffers. The caller then writes PCM at FreeSpace, counts it with
 * AddPending, calls PadTail at the end of the item and calls Compress to convert; pending_,
 * padding_ and the header carry the state between these calls. Close, which the destructor runs,
 * unprepares the header before it closes the stream.
 */
#include "host/saving/acm_compressor.h"

#include <cstring>

#include "host/plugins/reporting.h"
#include "host/plugins/system_reports.h"

namespace kvl::saving {
namespace {

WAVEFORMATEX* AsFormat(std::vector<uint8_t>& bytes) { return reinterpret_cast<WAVEFORMATEX*>(bytes.data()); }

// Reports the message formatted with the tag and returns false, so each failing step in Open can
// end with a single return.
bool Failed(MMRESULT code, const char* text, uint32_t tag) {
  host::ReportWaveError(code, host::Format(text, tag));
  return false;
}

// The PCM bytes that make one block of the target format, as the manager
// sizes them; one source frame when it cannot say.
DWORD SourceBlockSize(HACMSTREAM stream, const WAVEFORMATEX& source, WORD targetBlockAlign) {
  DWORD size = 0;
  // Falls back to one source frame when the target has no block alignment, when the manager cannot
  // size it, or when the size comes out as 0 or larger than the source buffer. The final fallback
  // to 1 keeps the modulo in PadTail from dividing by zero.
  if (targetBlockAlign == 0 ||
      acmStreamSize(stream, targetBlockAlign, &size, ACM_STREAMSIZEF_DESTINATION) != MMSYSERR_NOERROR ||
      size == 0 || size > kConvertBlockSize) {
    size = source.nBlockAlign;
  }
  return size == 0 ? 1 : size;
}

WAVEFORMATEX SourceFormat(const PcmFormat& pcm) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = pcm.channels;
  format.nSamplesPerSec = pcm.samplesPerSec;
  format.nAvgBytesPerSec = pcm.AvgBytesPerSec();
  format.nBlockAlign = pcm.BlockAlign();
  format.wBitsPerSample = pcm.bitsPerSample;
  return format;
}

}  // namespace

std::unique_ptr<Compressor> OpenCompressor(const PcmFormat& source, uint32_t tag) {
  auto compressor = std::make_unique<AcmCompressor>();
  // Open has already reported any failure, so a null result needs no further message.
  if (!compressor->Open(SourceFormat(source), tag)) return nullptr;
  return compressor;
}

AcmCompressor::~AcmCompressor() { Close(); }

void AcmCompressor::Close() {
  if (prepared_) acmStreamUnprepareHeader(stream_, &header_, 0);
  prepared_ = false;
  if (stream_ != nullptr) acmStreamClose(stream_, 0);
  stream_ = nullptr;
}

bool AcmCompressor::Open(const WAVEFORMATEX& source, uint32_t tag) {
  ACMFORMATTAGDETAILSA details{};
  details.cbStruct = sizeof details;
  details.dwFormatTag = tag;
  MMRESULT code = acmFormatTagDetailsA(nullptr, &details, ACM_FORMATTAGDETAILSF_FORMATTAG);
  if (code != MMSYSERR_NOERROR) return Failed(code, "Failed to get details for wave format tag: 0x%X", tag);

  // At least a full WAVEFORMATEX is allocated, so setting wFormatTag and passing the buffer to the
  // manager stay inside it even when the reported format size is smaller.
  format_.assign(details.cbFormatSize < sizeof(WAVEFORMATEX) ? sizeof(WAVEFORMATEX) : details.cbFormatSize, 0);
  AsFormat(format_)->wFormatTag = static_cast<WORD>(tag);
  code = acmFormatSuggest(nullptr, const_cast<WAVEFORMATEX*>(&source), AsFormat(format_),
                          static_cast<DWORD>(format_.size()), ACM_FORMATSUGGESTF_WFORMATTAG);
  if (code != MMSYSERR_NOERROR) return Failed(code, "No format suggested for wave format tag: 0x%X", tag);

  code = acmStreamOpen(&stream_, nullptr, const_cast<WAVEFORMATEX*>(&source), AsFormat(format_), nullptr, 0, 0,
                       ACM_STREAMOPENF_NONREALTIME);
  if (code != MMSYSERR_NOERROR) {
    // The handle is cleared so that Close does not try to close a stream that never opened.
    stream_ = nullptr;
    return Failed(code, "Failed to open conversion stream for wave format tag: 0x%X", tag);
  }
  sourceBlock_ = SourceBlockSize(stream_, source, AsFormat(format_)->nBlockAlign);
  // 8-bit PCM is unsigned with 0x80 as its midpoint; wider samples are signed, so zero bytes are
  // silence.
  silence_ = source.wBitsPerSample == 8 ? 0x80 : 0;
  DWORD targetSize = 0;
  if (acmStreamSize(stream_, kConvertBlockSize, &targetSize, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR ||
      targetSize == 0) {
    // When the manager gives no size, the target buffer is made as large as the source buffer.
    targetSize = kConvertBlockSize;
  }
  source_.assign(kConvertBlockSize, 0);
  target_.assign(targetSize, 0);
  header_.cbStruct = sizeof header_;
  header_.pbSrc = source_.data();
  header_.cbSrcLength = kConvertBlockSize;
  header_.pbDst = target_.data();
  header_.cbDstLength = targetSize;
  // The header is prepared with the full lengths of both buffers, so later conversions can use any
  // length up to them.
  code = acmStreamPrepareHeader(stream_, &header_, 0);
  if (code != MMSYSERR_NOERROR) {
    Close();
    host::ReportWaveError(code, "Failed to prepare conversion stream header.");
    return false;
  }
  prepared_ = true;
  // Nothing is waiting yet; CompressBlocks sets the real length before each conversion.
  header_.cbSrcLength = 0;
  return true;
}

void AcmCompressor::PadTail() {
  DWORD partial = pending_ % sourceBlock_;
  if (partial == 0) return;
  DWORD fill = sourceBlock_ - partial;
  // For example, with 2048-byte blocks and 5000 bytes waiting, partial is 904, and 1144 bytes of
  // silence make 6144, which is three whole blocks. The fill is cut to whatever room is left in
  // the buffer.
  if (fill > FreeRoom()) fill = FreeRoom();
  std::memset(FreeSpace(), silence_, fill);
  pending_ += fill;
  padding_ += fill;
}

bool AcmCompressor::Compress() {
  MMRESULT code = CompressBlocks();
  if (code == MMSYSERR_NOERROR) return true;
  host::ReportWaveError(code, "Error during compression.");
  return false;
}

MMRESULT AcmCompressor::CompressBlocks() {
  used_ = 0;
  usedPcm_ = 0;
  // The first pass converts whole blocks only. When it consumes nothing, because less than one
  // block is waiting, a second pass without block alignment converts the rest. If neither pass
  // consumes anything, used_ stays 0 and the bytes stay pending.
  for (DWORD flags : {DWORD(ACM_STREAMCONVERTF_BLOCKALIGN), DWORD(0)}) {
    header_.cbSrcLength = pending_;
    header_.cbSrcLengthUsed = 0;
    header_.cbDstLength = static_cast<DWORD>(target_.size());
    header_.cbDstLengthUsed = 0;
    MMRESULT code = acmStreamConvert(stream_, &header_, flags);
    if (code != MMSYSERR_NOERROR) return code;
    if (header_.cbSrcLengthUsed > 0) break;
  }
  used_ = header_.cbSrcLengthUsed > pending_ ? pending_ : header_.cbSrcLengthUsed;
  const DWORD pcm = pending_ - padding_;
  // Silence sits at the end of the pending bytes, so consumed bytes count as PCM first. With 6144
  // bytes pending, 1144 of them padding: using 4096 counts all 4096 as PCM and keeps the padding,
  // while using all 6144 counts 5000 as PCM and clears the padding.
  usedPcm_ = used_ < pcm ? used_ : pcm;
  padding_ -= used_ - usedPcm_;
  if (header_.cbDstLengthUsed > target_.size()) header_.cbDstLengthUsed = static_cast<DWORD>(target_.size());
  // Unconsumed bytes move to the front, so the next PCM written at FreeSpace lands directly behind
  // them.
  std::memmove(source_.data(), source_.data() + used_, pending_ - used_);
  pending_ -= used_;
  return MMSYSERR_NOERROR;
}

}  // namespace kvl::saving
