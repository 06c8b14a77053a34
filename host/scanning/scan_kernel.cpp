/*
 * Reports which candidate loops the running processor supports and picks the fastest one, trying
 * AVX2, then SSSE3, then the portable loop. Built without KVL_SCAN_SIMD, only the portable loop is
 * available. BestScanKernel checks once and keeps its answer for every later call.
 * AvailableScanKernels lists the supported loops from slowest to fastest, and ScanKernelName gives
 * the names that test messages print.
 */
#include "host/scanning/scan_kernel.h"

namespace kvl::scan {

bool ScanKernelAvailable(ScanKernel kernel) {
#if defined(KVL_SCAN_SIMD)
  // Fills the processor feature data that __builtin_cpu_supports reads, so the checks below work
  // even when they run before static initialisation has done it.
  __builtin_cpu_init();
  switch (kernel) {
    case ScanKernel::kPortable: return true;
    case ScanKernel::kSsse3: return __builtin_cpu_supports("ssse3");
    // Includes the check that the system saves the wide registers.
    case ScanKernel::kAvx2: return __builtin_cpu_supports("avx2");
  }
  // Reached only for a value outside the enumeration.
  return false;
#else
  return kernel == ScanKernel::kPortable;
#endif
}

ScanKernel BestScanKernel() {
  static const ScanKernel best = [] {
    for (ScanKernel k : {ScanKernel::kAvx2, ScanKernel::kSsse3}) {
      if (ScanKernelAvailable(k)) return k;
    }
    return ScanKernel::kPortable;
  }();
  return best;
}

std::vector<ScanKernel> AvailableScanKernels() {
  std::vector<ScanKernel> kernels;
  // The order here is slowest first, the reverse of BestScanKernel's search.
  for (ScanKernel k : {ScanKernel::kPortable, ScanKernel::kSsse3, ScanKernel::kAvx2}) {
    if (ScanKernelAvailable(k)) kernels.push_back(k);
  }
  return kernels;
}

const char* ScanKernelName(ScanKernel kernel) {
  switch (kernel) {
    case ScanKernel::kPortable: return "portable";
    case ScanKernel::kSsse3: return "SSSE3";
    case ScanKernel::kAvx2: return "AVX2";
  }
  // Reached only for a value outside the enumeration, like the "?" it returns.
  return "?";
}

}  // namespace kvl::scan
