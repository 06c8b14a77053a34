#include "plugins/audio/bnkdec/bnk_decoder.h"

#include <algorithm>

#include "plugins/common/mul_div.h"

namespace kvl::bnkdec {
namespace {

constexpr uint32_t kFramesPerBlock = 28;

uint32_t BlockBytes(unsigned channels, uint32_t frames) { return channels == 1 ? 1 + frames / 2 : 2 + frames; }

// Frames a whole block of `frames` frames decodes to (mono: pairs only).
uint32_t BlockFrames(unsigned channels, uint32_t frames) { return channels == 1 ? frames / 2 * 2 : frames; }

struct Plan {
  uint32_t bytes = 0;    // to read for the planned blocks
  uint32_t blocks = 0;
};

// The blocks that fit into the host's space and the data buffer, as the
// block-by-block loop would take them: blocks of min(remaining, 28) frames
// while at least 2 frames remain and the block's frames fit.
Plan PlanBlocks(const BnkDecodeState& state, uint32_t space) {
  Plan plan;
  uint32_t remaining = state.frames_remaining;
  while (remaining >= 2) {
    uint32_t n = std::min(remaining, kFramesPerBlock);
    if (n * state.frame_size > space) break;
    uint32_t bytes = BlockBytes(state.channels, n);
    if (plan.bytes + bytes > kBnkDataBufferSize) break;
    uint32_t frames = BlockFrames(state.channels, n);
    plan.bytes += bytes;
    ++plan.blocks;
    remaining -= frames;
    space -= frames * state.frame_size;
  }
  return plan;
}

}  // namespace

bool IsBnkDecodable(const PtHeader& header) { return header.channels == 1 || header.channels == 2; }

void StartBnkDecode(BnkDecodeState& state, const PtHeader& header, uint8_t* data, audio::ByteSource& source) {
  state.channels = header.channels;
  state.bits = 16;
  state.frame_size = uint16_t(2 * header.channels);
  state.compression = header.compression;
  state.sample_rate = header.sample_rate;
  state.frames = header.frames;
  state.frames_remaining = header.frames;
  state.data_position = header.data_position;
  state.data = data;
  state.predictors[0] = {};
  state.predictors[1] = {};
  source.SeekTo(header.data_position);
}

uint32_t DecodeBnk(BnkDecodeState& state, audio::ByteSource& source, uint8_t* out, uint32_t size,
                   bool use_clipping) {
  if (state.frames_remaining == 0 || source.AtEnd()) return 0;
  audio::EaPairedOptions options{use_clipping, true};
  uint32_t produced = 0;
  while (state.frames_remaining != 0 && !source.AtEnd()) {
    if (state.frames_remaining < 2) {
      state.frames_remaining = 0;  // an odd last frame is not played
      break;
    }
    Plan plan = PlanBlocks(state, size - produced);
    if (plan.blocks == 0) break;
    uint32_t got = source.Read(state.data, plan.bytes);
    if (got == 0) break;
    uint32_t at = 0;
    for (uint32_t b = 0; b < plan.blocks && at < got; ++b) {
      uint32_t n = std::min(state.frames_remaining, kFramesPerBlock);
      uint32_t bytes = std::min(BlockBytes(state.channels, n), got - at);
      uint32_t d = audio::DecodeEaPairedBlock(state.predictors, state.channels, state.data + at, bytes,
                                              out + produced, options);
      state.frames_remaining -= d;
      produced += d * state.frame_size;
      at += bytes;
    }
    if (got < plan.bytes) break;  // the data ends here
  }
  return produced;
}

uint32_t BnkTimeMs(const PtHeader& header) { return common::MulDivRound(1000, header.frames, header.sample_rate); }

}  // namespace kvl::bnkdec
