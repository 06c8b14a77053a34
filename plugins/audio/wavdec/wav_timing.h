// Times, item lengths and stream positions of RIFF WAVE items.
#pragma once

#include <cstdint>
#include <optional>

#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/wavdec/wav_header.h"

namespace kvl::wavdec {

// Samples whose "data" chunk is known (PCM and the samples the plug-in
// converts): the whole frames of the data body, as far as the item holds
// it, at the sample rate: exactly what Decode delivers, whatever other
// chunks the file holds or its byte rate says. -1 when a frame or the rate
// is 0.
uint32_t WavDataTimeMs(uint32_t data_bytes, uint32_t frame_bytes, uint32_t sample_rate);

// PCM without a "data" chunk: the stream size less 36 header bytes over
// rate x block align. -1 when that is 0.
uint32_t WavPcmTimeMs(uint32_t stream_size, const WavFormat& format);

// Compressed data: the "fact" frames over the sample rate; -1 without them.
uint32_t WavFactTimeMs(uint32_t fact_frames, uint32_t sample_rate);

// The whole playing-time computation on an item: -1 when the header is not
// accepted or the time cannot be told. Codec data is timed by its "fact"
// chunk.
uint32_t WavTimeMs(audio::ByteSource& source);

// Length of an item that begins with these 12 bytes: RIFF size + 8, as
// stated (not compared with the resource). nullopt when fewer than 12 bytes
// or the length does not fit 32 bits.
std::optional<uint32_t> WavRiffItemLength(const uint8_t* first_bytes, uint32_t count);

// Bytes of PCM data to read for a buffer of `size` bytes: whole blocks, at
// most what remains.
uint32_t WavPcmReadAmount(uint32_t size, uint32_t remaining, uint32_t block_align);

struct WavSeekTarget {
  uint32_t data_offset;  // from the start of the data body, whole blocks
  uint32_t remaining;    // bytes of data left from there
};

// Where playback resumes for a time in milliseconds. PCM: byte rate of the
// output; compressed (fact_frames given): the time's share of the frames,
// as a share of the data. Rounded down to a block start.
WavSeekTarget WavSeekPcm(uint32_t ms, uint32_t sample_rate, uint32_t block_align, uint32_t data_size);
WavSeekTarget WavSeekCompressed(uint32_t ms, uint32_t output_sample_rate, uint32_t fact_frames,
                                uint16_t block_align, uint32_t data_size);

}  // namespace kvl::wavdec
