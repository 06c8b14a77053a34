/*
 * Serializes the two WAV header layouts into byte buffers. Writer lays down fourcc tags and
 * little-endian 16- and 32-bit fields one after another into a buffer it does not bounds-check, so
 * each builder sizes its buffer exactly beforehand. PCM fills a fixed 46-byte array, and the
 * compressed header is sized from the codec's format record.
 */
#include "host/saving/wav_layout.h"

#include <cstring>

namespace kvl::saving {

namespace {

class Writer {
 public:
  explicit Writer(uint8_t* out) : out_(out) {}
  // The caller's buffer must hold every byte written; at_ is the next write offset.
  void Tag(const char* fourcc) { std::memcpy(out_ + at_, fourcc, 4), at_ += 4; }
  void U16(uint16_t v) { out_[at_++] = uint8_t(v), out_[at_++] = uint8_t(v >> 8); }
  void U32(uint32_t v) { U16(uint16_t(v)), U16(uint16_t(v >> 16)); }
  void Bytes(const std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) std::memcpy(out_ + at_, bytes.data(), bytes.size());
    at_ += bytes.size();
  }
  void PadToEven() {
    if (at_ & 1) out_[at_++] = 0;
  }

 private:
  uint8_t* out_;
  size_t at_ = 0;
};

// An odd size gains its pad byte: 1001 gives 1002.
uint32_t Padded(uint32_t size) { return size + (NeedsPadByte(size) ? 1 : 0); }

}  // namespace

bool WaveSizesFit(uint32_t headerSize, uint64_t dataSize) {
  // The arithmetic is done in 64 bits so that it cannot wrap. For example, header 46 and odd data
  // 0xFFFFFFFF-38 give 38 + data + 1 = 2^32, which fails.
  const uint64_t riffSize = uint64_t(headerSize) - 8 + dataSize + (dataSize & 1);
  return dataSize <= 0xFFFFFFFFu && riffSize <= 0xFFFFFFFFu;
}

std::array<uint8_t, kPcmHeaderSize> PcmWaveHeader(const PcmFormat& format, uint32_t dataSize) {
  std::array<uint8_t, kPcmHeaderSize> header{};
  Writer w(header.data());
  w.Tag("RIFF");
  // The RIFF size counts the pad byte, while the data size field at the end does not.
  w.U32(kPcmHeaderSize - 8 + Padded(dataSize));
  w.Tag("WAVE");
  w.Tag("fmt ");
  // A size of 18 includes the 2-byte extra-size field written as 0 at the end of the chunk.
  w.U32(18);
  w.U16(1);
  w.U16(format.channels);
  w.U32(format.samplesPerSec);
  // Rate times block align, e.g. 22050 × 4.
  w.U32(format.AvgBytesPerSec());
  w.U16(format.BlockAlign());
  w.U16(format.bitsPerSample);
  w.U16(0);
  w.Tag("data");
  w.U32(dataSize);
  return header;
}

std::vector<uint8_t> CompressedWaveHeader(const std::vector<uint8_t>& format, uint32_t frames,
                                          uint32_t dataSize) {
  const auto formatSize = static_cast<uint32_t>(format.size());
  // The pieces are 12 for RIFF/WAVE, 8 for the fmt chunk header, the padded format, 12 for fact
  // and 8 for the data header. A 20-byte format gives 60 and a 21-byte one gives 62.
  const uint32_t size = 12 + 8 + Padded(formatSize) + 12 + 8;
  std::vector<uint8_t> header(size);
  Writer w(header.data());
  w.Tag("RIFF");
  w.U32(size - 8 + Padded(dataSize));
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(formatSize);
  w.Bytes(format);
  // Keeps the fact chunk at an even offset when the format length is odd.
  w.PadToEven();
  w.Tag("fact");
  w.U32(4);
  w.U32(frames);
  w.Tag("data");
  w.U32(dataSize);
  return header;
}

}  // namespace kvl::saving
