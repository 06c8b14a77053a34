// Texts shared by the information boxes of the audio plug-ins.
#pragma once

#include <cstdint>
#include <string>

namespace kvl::audio {

// "(mono)", "(stereo)", "(quadro)", or empty for any other count.
const char* ChannelWord(unsigned channels);

// "h:mm:ss" from one hour on, "m:ss" below, "N/A" for -1; fractions of a
// second are dropped.
std::string LengthText(uint32_t milliseconds);

// printf-style formatting of the format descriptions.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kvl::audio
