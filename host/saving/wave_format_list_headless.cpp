#include "host/saving/compressor.h"
#include "host/saving/wave_format_list.h"

namespace kvl::saving {

// No codecs here: PCM only.
std::vector<WaveFormatEntry> WaveFormatList() { return {{kPcmTag, "PCM"}}; }

}  // namespace kvl::saving
