// The sound device as kvlcli plays through it: PCM written in blocks,
// played in order. Windows plays through KVL's player engine instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kvl::platform {

class PcmOutput {
 public:
  virtual ~PcmOutput() = default;
  // Blocks until the device took the bytes (whole frames); false when it
  // failed, with the reason in Error().
  virtual bool Write(const uint8_t* data, uint32_t size) = 0;
  // Waits until everything written has been played.
  virtual void Drain() = 0;
  virtual std::string Error() const = 0;
};

// The system's default sound device opened for the format; null with the
// reason in `error` when there is none or it refuses the format.
std::unique_ptr<PcmOutput> OpenPcmOutput(uint32_t rate, uint16_t channels, uint16_t bits, std::string& error);

}  // namespace kvl::platform
