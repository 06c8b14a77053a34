/*
 * Builds FutureVision 2TSF test videos. MakeFstFile writes the header, table and frames exactly as
 * given, and MakeFstVideo cuts PCM bytes into FstFrameSpec entries for it.
 */
#include "tools/testgen/fst_file.h"

#include <algorithm>

#include "tools/testgen/le_bytes.h"

namespace kvl::testgen {

std::vector<uint8_t> MakeFstFile(const FstHeaderSpec& h, const std::vector<FstFrameSpec>& frames,
                                 std::optional<uint32_t> frames_field) {
  std::vector<uint8_t> b = {'2', 'T', 'S', 'F'};
  AppendLe32(b, h.width);
  AppendLe32(b, h.height);
  AppendLe32(b, h.unknown1);
  AppendLe32(b, frames_field.value_or(uint32_t(frames.size())));
  AppendLe32(b, h.frame_rate);
  AppendLe32(b, h.rate);
  AppendLe16(b, h.bits);
  AppendLe16(b, h.unknown2);
  for (const FstFrameSpec& f : frames) {
    AppendLe32(b, f.video_size);
    AppendLe16(b, uint16_t(f.audio.size()));
  }
  uint8_t filler = 0;
  for (const FstFrameSpec& f : frames) {
    // The filler counter runs on across frames, cycling from 0xA0 to 0xAF.
    for (uint32_t i = 0; i < f.video_size; ++i) b.push_back(uint8_t(0xA0 + (filler++ & 15)));
    b.insert(b.end(), f.audio.begin(), f.audio.end());
  }
  return b;
}

std::vector<uint8_t> MakeFstVideo(const FstHeaderSpec& header, std::span<const uint8_t> pcm, uint32_t lead_in) {
  // This counts bytes, not samples, per frame: 22050 / 10 * 2 = 4410.
  const size_t per_frame = size_t(header.rate / header.frame_rate) * (header.bits / 8);
  std::vector<FstFrameSpec> frames;
  size_t at = 0;
  for (uint32_t i = 0; at < pcm.size(); ++i) {
    // With 10000 PCM bytes and lead_in 1, frame 0 takes 8820 bytes and frame 1 the last 1180; one
    // filler frame of 4410 bytes of 0x5A then follows.
    size_t take = std::min(pcm.size() - at, i == 0 ? per_frame * (lead_in + 1) : per_frame);
    // Video sizes cycle over seven values, 1000, 1037, ... 1222.
    frames.push_back({1000u + 37u * (i % 7), std::vector<uint8_t>(pcm.begin() + at, pcm.begin() + at + take)});
    at += take;
  }
  // The frames whose audio the first frame carried still have video.
  for (uint32_t i = 0; i < lead_in; ++i) frames.push_back({800, std::vector<uint8_t>(per_frame, 0x5A)});
  return MakeFstFile(header, frames);
}

}  // namespace kvl::testgen
