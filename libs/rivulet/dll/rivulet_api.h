// The Rivulet DLL's exports, for programs that load it. All four use the
// stdcall convention; in 32-bit builds they are exported as
// _RivuletGetInfo@24, _RivuletInit@8, _RivuletReadAndDecompress@12 and
// _RivuletShutdown@4 (the same names in 64-bit builds); elsewhere the
// library (Rivulet.so) exports them undecorated.
#pragma once

#include <stdint.h>

#include "plugin/kvl_types.h"

#ifndef _WIN32
typedef uintptr_t UINT_PTR;
typedef int16_t SHORT;
#endif

struct AcmDecoder;

// Places up to `wanted` bytes at `dest` and stores the count in *got; 0
// means the data has ended. The return value is ignored.
typedef void(WINAPI* RivuletReadCallback)(UINT_PTR user, void* dest, DWORD wanted, DWORD* got);

// Reads the 14-byte header through one callback call and reports the PCM
// format: rate, channels, 16 bits, and the PCM byte count.
typedef BOOL(WINAPI* RivuletGetInfoFn)(RivuletReadCallback callback, UINT_PTR user, DWORD* sample_rate,
                                       WORD* channels, WORD* bits_per_sample, DWORD* pcm_bytes);
// Reads the header again and creates a decoder; null on a null argument,
// a foreign header or exhausted memory.
typedef AcmDecoder*(WINAPI* RivuletInitFn)(RivuletReadCallback callback, UINT_PTR user);
// Fills the buffer with the next samples; returns the bytes written (even),
// 0 at the end.
typedef DWORD(WINAPI* RivuletReadAndDecompressFn)(AcmDecoder* decoder, SHORT* samples, DWORD byte_count);
typedef void(WINAPI* RivuletShutdownFn)(AcmDecoder* decoder);

#ifdef _WIN32
inline constexpr const char* kRivuletGetInfoName = "_RivuletGetInfo@24";
inline constexpr const char* kRivuletInitName = "_RivuletInit@8";
inline constexpr const char* kRivuletReadAndDecompressName = "_RivuletReadAndDecompress@12";
inline constexpr const char* kRivuletShutdownName = "_RivuletShutdown@4";

// GetProcAddress for one of the exports above, typed.
template <typename Fn>
Fn RivuletProc(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}
#else
inline constexpr const char* kRivuletGetInfoName = "RivuletGetInfo";
inline constexpr const char* kRivuletInitName = "RivuletInit";
inline constexpr const char* kRivuletReadAndDecompressName = "RivuletReadAndDecompress";
inline constexpr const char* kRivuletShutdownName = "RivuletShutdown";
#endif
