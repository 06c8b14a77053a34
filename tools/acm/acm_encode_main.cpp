// acm-encode IN.wav OUT.acm [LEVELS ROWS QUANTIZER]: the writer's lossy
// encoder as a program, for making ACM files by hand. IN.wav must be 16-bit
// PCM.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/acm/pcm_encoder.h"

namespace {

// Reads `bytes` bytes at `at` as a little-endian value; for example the bytes 0x44 0xAC 0x00 0x00
// give 44100. The caller keeps at + bytes within the buffer.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint32_t(b[at + size_t(i)]) << (8 * i);
  return v;
}

// Finds the format and the samples of a 16-bit PCM WAVE file.
bool ParseWave(const std::vector<uint8_t>& b, kvl::acm::EncoderOptions& options, std::vector<int16_t>& pcm) {
  // The RIFF header is "RIFF", a 4-byte size this parser ignores, and "WAVE", so chunks start at
  // offset 12.
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return false;
  bool have_format = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = Le(b, at + 4, 4);
    size_t body = at + 8;
    // A chunk whose declared size runs past the buffer is cut off at the buffer's end. Comparing
    // against b.size() - body avoids overflowing body + size.
    size_t end = size <= b.size() - body ? body + size : b.size();
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && end - body >= 16) {
      // Format tag 1 is PCM, and offset 14 holds bits per sample; any other format rejects the
      // whole file.
      if (Le(b, body, 2) != 1 || Le(b, body + 14, 2) != 16) return false;
      options.channels = uint16_t(Le(b, body + 2, 2));
      options.sample_rate = uint16_t(Le(b, body + 4, 4));
      have_format = true;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0 && have_format) {
      // Channels stay interleaved, and a trailing odd byte is dropped.
      for (size_t i = body; i + 1 < end; i += 2) pcm.push_back(int16_t(Le(b, i, 2)));
      return true;
    }
    // Chunk bodies are padded to an even length, so an odd size also skips one pad byte.
    at = end + (size & 1);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Either no tuning options or all three; anything else exits with status 2.
  if (argc != 3 && argc != 6) {
    std::fprintf(stderr, "usage: acm-encode IN.wav OUT.acm [LEVELS ROWS QUANTIZER]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  // An input file that cannot be opened reads as an empty vector, which ParseWave rejects.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  kvl::acm::EncoderOptions options;
  std::vector<int16_t> pcm;
  if (!ParseWave(bytes, options, pcm)) {
    std::fprintf(stderr, "%s is not a 16-bit PCM WAVE file\n", argv[1]);
    return 1;
  }
  if (argc == 6) {
    options.levels = std::atoi(argv[3]);
    options.rows = std::atoi(argv[4]);
    options.quantizer = uint32_t(std::atoi(argv[5]));
    // These ranges fit the header's 4-bit levels and 12-bit rows and the 16-bit block step. A
    // negative quantizer such as "-5" wraps to 4294967291 and fails the upper bound.
    if (options.levels < 0 || options.levels > 15 || options.rows < 1 || options.rows > 4095 ||
        options.quantizer < 1 || options.quantizer > 32767) {
      std::fprintf(stderr, "levels 0-15, rows 1-4095, quantizer 1-32767\n");
      return 2;
    }
  }
  std::vector<uint8_t> acm = kvl::acm::EncodePcm(pcm, options);
  std::ofstream out(argv[2], std::ios::binary);
  if (!out.write(reinterpret_cast<const char*>(acm.data()), std::streamsize(acm.size()))) {
    std::fprintf(stderr, "Cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
