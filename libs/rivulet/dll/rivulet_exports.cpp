// The Rivulet DLL: four stdcall exports around the portable decoder.
#include <memory>
#include <new>

#include "libs/rivulet/decoder.h"
#include "libs/rivulet/dll/rivulet_api.h"
#include "libs/rivulet/stream_header.h"

namespace {

using kvl::rivulet::ByteSource;
using kvl::rivulet::Decoder;

// Calls the caller's callback; a callback that claims more than it was
// asked for is held to what was asked.
struct CallerSource {
  RivuletReadCallback callback;
  UINT_PTR user;

  static uint32_t Read(void* context, uint8_t* dest, uint32_t wanted) {
    auto* self = static_cast<CallerSource*>(context);
    DWORD got = 0;
    self->callback(self->user, dest, wanted, &got);
    return got < wanted ? uint32_t(got) : wanted;
  }
};

}  // namespace

// What the callers' AcmDecoder pointer points at.
struct AcmDecoder {
  CallerSource source;
  std::unique_ptr<Decoder> decoder;
};

// No C++ exception leaves an export: each returns its failure value.
extern "C" {

BOOL WINAPI RivuletGetInfo(RivuletReadCallback callback, UINT_PTR user, DWORD* sample_rate, WORD* channels,
                           WORD* bits_per_sample, DWORD* pcm_bytes) try {
  CallerSource caller{callback, user};
  kvl::rivulet::PcmInfo info;
  if (callback == nullptr || !kvl::rivulet::ReadPcmInfo(ByteSource{&CallerSource::Read, &caller}, &info)) return FALSE;
  if (sample_rate) *sample_rate = info.sample_rate;
  if (channels) *channels = info.channels;
  if (bits_per_sample) *bits_per_sample = info.bits_per_sample;
  if (pcm_bytes) *pcm_bytes = info.byte_count;
  return TRUE;
} catch (...) {
  return FALSE;
}

AcmDecoder* WINAPI RivuletInit(RivuletReadCallback callback, UINT_PTR user) try {
  if (callback == nullptr || user == 0) return nullptr;
  std::unique_ptr<AcmDecoder> handle(new (std::nothrow) AcmDecoder{{callback, user}, nullptr});
  if (!handle) return nullptr;
  handle->decoder = Decoder::Create(ByteSource{&CallerSource::Read, &handle->source});
  if (!handle->decoder) return nullptr;
  return handle.release();
} catch (...) {
  return nullptr;
}

DWORD WINAPI RivuletReadAndDecompress(AcmDecoder* decoder, SHORT* samples, DWORD byte_count) try {
  if (decoder == nullptr || samples == nullptr) return 0;
  return decoder->decoder->Read(reinterpret_cast<uint8_t*>(samples), byte_count);
} catch (...) {
  return 0;
}

void WINAPI RivuletShutdown(AcmDecoder* decoder) { delete decoder; }

#ifdef _WIN32
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}
#endif

}  // extern "C"
