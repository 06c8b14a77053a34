#include "host/plugins/reporting.h"
#include "host/saving/compressor.h"

namespace kvl::saving {

// This build carries no codec to compress with: every tag but PCM is
// refused by name.
std::unique_ptr<Compressor> OpenCompressor(const PcmFormat&, uint32_t tag) {
  host::CurrentReportSink().Show(
      host::Severity::Error,
      host::Format("Cannot convert to wave format tag %lu: this build writes PCM (tag 1) only.",
                   static_cast<unsigned long>(tag)));
  return nullptr;
}

}  // namespace kvl::saving
