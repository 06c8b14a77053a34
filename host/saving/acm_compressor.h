// Compression of PCM blocks into a chosen wave format tag through the Audio
// Compression Manager, as the converter uses it: one conversion stream, a
// 64000-byte source buffer that collects PCM until whole codec blocks are
// ready, and a target buffer of the size the manager asks for.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <cstdint>
#include <vector>

#include "host/saving/compressor.h"

namespace kvl::saving {

class AcmCompressor final : public Compressor {
 public:
  AcmCompressor() = default;
  AcmCompressor(const AcmCompressor&) = delete;
  AcmCompressor& operator=(const AcmCompressor&) = delete;
  ~AcmCompressor() override;

  // Finds the tag's details, the suggested format for `source` and opens and
  // prepares the conversion stream; every failure is reported once in the
  // converter's words and leaves nothing open.
  bool Open(const WAVEFORMATEX& source, uint32_t tag);

  // The suggested target format, as many bytes as the tag's format size.
  const std::vector<uint8_t>& TargetFormat() const override { return format_; }

  // Where the next PCM goes (behind the bytes still waiting) and how much fits.
  uint8_t* FreeSpace() override { return source_.data() + pending_; }
  uint32_t FreeRoom() const override { return kConvertBlockSize - pending_; }
  void AddPending(uint32_t bytes) override { pending_ += bytes; }
  uint32_t Pending() const override { return pending_; }

  // At the end of the item: fills the waiting PCM with silence up to a
  // whole number of codec blocks, since a codec that works in blocks does
  // not take a shorter tail. The silence is not counted in UsedPcm().
  void PadTail() override;

  // Compresses the waiting PCM: whole blocks, or, when less than one block
  // waits, the rest without block alignment. Afterwards Target()/Produced()
  // hold the compressed bytes, Used() the PCM bytes consumed (the rest
  // moves to the front), UsedPcm() those of them that came from the item.
  // A manager error is reported ("Error during compression.").
  bool Compress() override;
  const uint8_t* Target() const override { return target_.data(); }
  uint32_t Produced() const override { return header_.cbDstLengthUsed; }
  uint32_t Used() const override { return used_; }
  uint32_t UsedPcm() const override { return usedPcm_; }

 private:
  void Close();
  // Compress() without the report: the manager's error.
  MMRESULT CompressBlocks();

  HACMSTREAM stream_ = nullptr;
  bool prepared_ = false;
  std::vector<uint8_t> format_;
  std::vector<uint8_t> source_;
  std::vector<uint8_t> target_;
  ACMSTREAMHEADER header_{};
  DWORD pending_ = 0;
  DWORD padding_ = 0;  // silence at the end of the pending bytes
  DWORD used_ = 0;
  DWORD usedPcm_ = 0;
  DWORD sourceBlock_ = 1;  // PCM bytes of one codec block
  BYTE silence_ = 0;
};

}  // namespace kvl::saving
