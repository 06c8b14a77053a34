// Which candidate loop the scanner uses. The fastest one the processor
// supports is chosen at run time; every one finds the same candidates, and
// the portable loop runs everywhere. Platform-free.
#pragma once

#include <vector>

namespace kvl::scan {

// Plain SSE2 has no byte shuffle; without one, a compare per ID string
// was slower than the portable table loop, so SSSE3 is the first SIMD loop.
enum class ScanKernel { kPortable, kSsse3, kAvx2 };

bool ScanKernelAvailable(ScanKernel kernel);
ScanKernel BestScanKernel();
std::vector<ScanKernel> AvailableScanKernels();
const char* ScanKernelName(ScanKernel kernel);

}  // namespace kvl::scan
