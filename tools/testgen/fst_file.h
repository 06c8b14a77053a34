// FutureVision "2TSF" videos for tests: the 32-byte header, the frame
// table and each frame's video bytes followed by its mono PCM.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kvl::testgen {

struct FstHeaderSpec {
  uint32_t width = 320;
  uint32_t height = 200;
  uint32_t unknown1 = 276480;
  uint32_t frame_rate = 10;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  uint16_t unknown2 = 0;
};

struct FstFrameSpec {
  uint32_t video_size;          // bytes of (filler) video data
  std::vector<uint8_t> audio;   // PCM bytes, stored as they are
};

// Header, table and frames as given; `frames_field` overrides N in the header.
std::vector<uint8_t> MakeFstFile(const FstHeaderSpec& header, const std::vector<FstFrameSpec>& frames,
                                 std::optional<uint32_t> frames_field = std::nullopt);

// A video of PCM cut into frames of rate / frame rate samples, with a first
// frame carrying `lead_in` frames of audio beyond its own (the audio of the
// last `lead_in` frames then lies past the end of the sound).
std::vector<uint8_t> MakeFstVideo(const FstHeaderSpec& header, std::span<const uint8_t> pcm, uint32_t lead_in);

}  // namespace kvl::testgen
