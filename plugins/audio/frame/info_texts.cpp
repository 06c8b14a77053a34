/*
 * Formatting helpers for info texts: a word for the channel count, a length as clock time, and
 * printf-style formatting into a std::string.
 */
#include "plugins/audio/frame/info_texts.h"

#include <cstdarg>
#include <cstdio>

#include "plugins/common/mul_div.h"

namespace kvl::audio {

const char* ChannelWord(unsigned channels) {
  switch (channels) {
    case 1: return "(mono)";
    case 2: return "(stereo)";
    case 4: return "(quadro)";
    default: return "";
  }
}

std::string LengthText(uint32_t milliseconds) {
  if (milliseconds == common::kUnknown) return "N/A";
  // Example: 3725000 ms gives 1 hour, 2 minutes, 5 seconds, "1:02:05"; 125999 ms gives "2:05".
  unsigned long hours = milliseconds / 3600000;
  unsigned long minutes = (milliseconds / 60000) % 60;
  unsigned long seconds = (milliseconds / 1000) % 60;
  char text[32];
  if (hours != 0) {
    std::snprintf(text, sizeof text, "%lu:%02lu:%02lu", hours, minutes, seconds);
  } else {
    std::snprintf(text, sizeof text, "%lu:%02lu", minutes, seconds);
  }
  return text;
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char text[1024];
  // Output beyond 1023 characters is cut off; vsnprintf always terminates the buffer.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

}  // namespace kvl::audio
